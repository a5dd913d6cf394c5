/*
 * Checks how a sequence runs its steps: their order and timing, nesting, taking over, loops,
 * clocks and pausing. Callbacks made by At write a name and the frame number into the shared
 * events list, so an expected entry such as "A@4" fixes both order and time. With the default step
 * of 1/8 s, frame 4 is 0.5 s and frame 8 is 1 s. A step belongs to its sequence once appended: it
 * follows that sequence's clock and pause state and dies with it.
 */
#include <functional>
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Log.h"

using namespace Engine;

namespace {

// The derived fixture adds frame stamps to recorded events. The aliases below give the same
// fixture to several suites.
class TweenSequence : public TweenTesting::TweenFixture {
 protected:
  /// Records `what` with the frame it happened in.
  std::function<void()> At(std::string what) {
    // The name is copied into the callback because it runs long after At has returned. The frame
    // count is read when the callback runs, not when it is made.
    return [this, what] { events.push_back(what + "@" + std::to_string(world.Time().frameCount)); };
  }
};
using TweenLoop = TweenSequence;
using TweenTime = TweenSequence;
using TweenControl = TweenSequence;

TEST_F(TweenSequence, PlaysItsStepsInOrderAtTheirTimes) {
  float value = 0.0f;
  // Stand-alone "wait" and "call" sequences used as steps, as the game builds them.
  Sequence wait = tweens.CreateSequence().AppendInterval(0.25f);
  Sequence finish = tweens.CreateSequence().AppendCallback(At("C"));
  // The timeline is a wait to 0.5 s, A, the tween to 1 s, B, the nested wait to 1.25 s, then C.
  // That puts A in frame 4, B in frame 8 and C in frame 10.
  Sequence seq = tweens.CreateSequence()
                     .AppendInterval(0.5f)
                     .AppendCallback(At("A"))
                     .Append(tweens.Float(&value, 1.0f, 0.5f).OnComplete(At("tween")))
                     .AppendCallback(At("B"))
                     .Append(wait)
                     .Append(finish)
                     .OnComplete(At("complete"))
                     .OnKill(At("kill"));
  Frames(6);  // 0.75 s: halfway through the tween
  EXPECT_EQ(events, (std::vector<std::string>{"A@4"}));
  EXPECT_FLOAT_EQ(value, 0.5f);
  EXPECT_TRUE(wait.IsActive());
  Frames(4);
  // Within one frame the order still holds: the tween's own on-complete comes before B, and the
  // sequence's complete comes before its kill.
  EXPECT_EQ(events, (std::vector<std::string>{"A@4", "tween@8", "B@8", "C@10", "complete@10", "kill@10"}));
  EXPECT_EQ(value, 1.0f);
  EXPECT_FALSE(seq.IsActive());
  EXPECT_FALSE(wait.IsActive());  // steps die with their sequence
  EXPECT_EQ(tweens.TweenCount(), 0);
  EXPECT_EQ(tweens.SequenceCount(), 0);
}

TEST_F(TweenSequence, TakingOverPlainWaitsAndCallsKeepsTheirTimesWithOneSequence) {
  // The same steps twice: nested as stand-alone sequences, and taken over. The
  // waits are not whole frames, so the time left over after each carries on.
  const auto build = [&](bool takeOver, const std::string& tag) {
    std::vector<Tween> pieces{tweens.CreateSequence().AppendInterval(0.3f),
                             tweens.CreateSequence().AppendCallback(At(tag + "1")),
                             tweens.CreateSequence().AppendInterval(0.2f),
                             tweens.CreateSequence().AppendCallback(At(tag + "2"))};
    Sequence seq = tweens.CreateSequence();
    for (Tween t : pieces) takeOver ? seq.AppendStepsOf(t) : seq.Append(t);
    seq.OnComplete(At(tag + "end"));
    return pieces;
  };
  build(false, "nested");
  // Nesting keeps all four pieces alive beside their parent, which makes five. Taking over adds
  // just the parent, hence six below.
  ASSERT_EQ(tweens.SequenceCount(), 5);
  const std::vector<Tween> taken = build(true, "flat");
  EXPECT_EQ(tweens.SequenceCount(), 6) << "the taken-over pieces are gone at once";
  for (Tween t : taken) EXPECT_FALSE(t.IsActive());
  Frames(6);
  // The 0.3 s wait ends in frame 3 (0.375 s) with 0.075 s to spare. Carried into the 0.2 s wait,
  // it ends at 0.5 s, frame 4; dropping it would give 0.575 s and frame 5.
  EXPECT_EQ(events, (std::vector<std::string>{"nested1@3", "flat1@3", "nested2@4", "nestedend@4", "flat2@4",
                                              "flatend@4"}));
  EXPECT_EQ(tweens.SequenceCount(), 0);
}

// Each piece has something that would be lost if its steps were merely copied out: an id, a loop
// count, a callback or a tween. AppendStepsOf then nests it as Append does, so the piece stays
// active.
TEST_F(TweenSequence, OnlyPlainWaitsAndCallsAreTakenOverTheRestIsAppended) {
  float value = 0.0f;
  const struct {
    const char* what;
    std::function<Sequence(TweenSystem&)> make;
  } cases[] = {
      {"with an id", [](TweenSystem& t) { return t.CreateSequence().AppendInterval(0.25f).SetId("wait"); }},
      {"looping", [](TweenSystem& t) { return t.CreateSequence().AppendInterval(0.25f).SetLoops(2); }},
      {"with its own completion",
       [](TweenSystem& t) { return t.CreateSequence().AppendInterval(0.25f).OnComplete([] {}); }},
      {"holding a tween", [&](TweenSystem& t) { return t.CreateSequence().Append(t.Float(&value, 1.0f, 0.25f)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Sequence piece = c.make(tweens);
    tweens.CreateSequence().AppendStepsOf(piece);
    EXPECT_TRUE(piece.IsActive());
    EXPECT_EQ(tweens.SequenceCount(), 2);
    // Clears both sequences so that the count of 2 starts afresh for the next case.
    tweens.KillAll();
  }
}

TEST_F(TweenSequence, EachTweenStartsFromWhereTheOneBeforeLeftIt) {
  float roll = 0.0f;  // a shake: out, then back
  // Both tweens are made while roll is 0. The second must read its start when its turn comes; read
  // at creation, it would run from 0 to 0 and the shake would snap back.
  tweens.CreateSequence().Append(tweens.Float(&roll, 4.0f, 0.5f)).Append(tweens.Float(&roll, 0.0f, 0.5f));
  Frames(6);
  EXPECT_FLOAT_EQ(roll, 2.0f);  // halfway back from 4
  Frames(2);
  EXPECT_EQ(roll, 0.0f);
}

TEST_F(TweenSequence, RefusesAppendsThatWouldBreakIt) {
  // Each case makes one forbidden append, and message is a part of the error it must log.
  struct Case {
    const char* what;
    std::function<void(TweenSystem&)> act;
    const char* message;
  };
  float value = 0.0f;
  const Case cases[] = {
      {"to a started sequence",
       [&](TweenSystem& s) {
         Sequence seq = s.CreateSequence().AppendInterval(1.0f);
         // One step is enough to start the sequence; from then on its list of steps is closed to
         // appends.
         world.Step(0.1f);
         seq.AppendCallback([] {});
       },
       "has started playing"},
      {"a killed tween",
       [&](TweenSystem& s) {
         Tween t = s.Float(&value, 1.0f, 1.0f);
         t.Kill();
         s.CreateSequence().Append(t);
       },
       "not active"},
      {"a tween of another sequence",
       [&](TweenSystem& s) {
         Tween t = s.Float(&value, 1.0f, 1.0f);
         s.CreateSequence().Append(t);
         s.CreateSequence().Append(t);
       },
       "already belongs to a sequence"},
      {"a sequence into itself",
       [&](TweenSystem& s) {
         Sequence seq = s.CreateSequence();
         seq.Append(seq);
       },
       "inside itself"},
      {"a sequence into one of its own steps",
       [&](TweenSystem& s) {
         Sequence inner = s.CreateSequence();
         Sequence outer = s.CreateSequence().Append(inner);
         // The append would close a cycle, since outer already contains inner. The check must
         // therefore look up through parents, not just compare the two handles.
         inner.Append(outer);
       },
       "inside itself"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    c.act(tweens);
    // Exactly one error in total, and it is the expected one, so a refusal does not set off
    // further errors. The capture is made anew for every case.
    EXPECT_EQ(log.CountAt(LogLevel::Error), 1);
    EXPECT_EQ(log.CountContaining(LogLevel::Error, c.message), 1);
    tweens.KillAll();
  }
}

// ---- loops ------------------------------------------------------------------------------------------

TEST_F(TweenLoop, EndlessLoopRestartsEveryPassUntilKilled) {
  int calls = 0;
  // The strafe pattern: flip direction, then hold it for a while, forever.
  Sequence seq = tweens.CreateSequence()
                     .AppendCallback([&] { ++calls; })
                     .AppendInterval(0.75f)
                     .SetLoops(-1)
                     .OnComplete(At("complete"));
  Frames(1);
  EXPECT_EQ(calls, 1);  // the call opens the first pass
  Frames(4);
  EXPECT_EQ(calls, 1);
  Frames(1);  // 0.75 s
  // The pass ends at 0.75 s, frame 6, and the next one opens within the same step, so its call is
  // already counted.
  EXPECT_EQ(calls, 2);
  Frames(42);  // 6 s
  // 48 frames are 6 s, or eight finished passes of 0.75 s, plus the call that opens the ninth.
  EXPECT_EQ(calls, 9);
  seq.Kill();
  Frames(12);
  EXPECT_EQ(calls, 9);
  // An endless loop does not reach its completion, and Kill without completion does not run it
  // either.
  EXPECT_TRUE(events.empty());
}

TEST_F(TweenLoop, LoopedTweenRestartsFromItsStartValue) {
  struct Case {
    const char* what;
    bool inSequence;
  };
  for (const Case c : {Case{"tween", false}, Case{"sequence", true}}) {
    SCOPED_TRACE(c.what);
    int completed = 0, stepEnds = 0;
    float value = 0.0f;
    Tween t = tweens.Float(&value, 1.0f, 0.5f);
    if (c.inSequence) {
      t.OnComplete([&] { ++stepEnds; });  // a step's on-complete runs on every pass
      t = tweens.CreateSequence().Append(t);
    }
    // SetLoops(3) means three passes in all, not three repeats after the first: 3 x 0.5 s ends at
    // 1.5 s, frame 12.
    t.SetLoops(3).OnComplete([&] { ++completed; });
    Frames(5);  // 0.625 s: a quarter into the second pass
    // 0.125 s into the second pass is a quarter of 0.5 s. The value is 0.25 because each pass
    // starts again from 0, not from where the last one ended.
    EXPECT_FLOAT_EQ(value, 0.25f);
    Frames(6);
    EXPECT_TRUE(t.IsActive());
    Frames(1);  // 1.5 s
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completed, 1);
    // A step's on-complete counts passes, while the on-complete of the looped tween or sequence
    // itself runs once, after the last pass.
    EXPECT_EQ(stepEnds, c.inSequence ? 3 : 0);
  }
}

// A pass of zero length uses up no time, so carrying the leftover into further passes would never
// finish the step. One pass per frame keeps it bounded.
TEST_F(TweenLoop, EndlessLoopThatTakesNoTimeRunsOncePerFrame) {
  int calls = 0;
  tweens.CreateSequence().AppendCallback([&] { ++calls; }).SetLoops(-1);
  Frames(3);
  EXPECT_EQ(calls, 3);
}

// ---- clocks --------------------------------------------------------------------------------------------

TEST_F(TweenTime, RealTimeKeepsRunningAtTimeScaleZeroWhileGameTimeFreezes) {
  world.Time().timeScale = 0.0f;  // the game is paused
  float gameValue = 0.0f;
  tweens.Float(&gameValue, 1.0f, 1.0f);
  // The clock is set on the sequence after its steps were added and still governs them.
  tweens.CreateSequence().AppendInterval(0.5f).AppendCallback(At("real")).SetUpdate(TweenUpdate::RealTime);
  tweens.CreateSequence().AppendInterval(0.5f).AppendCallback(At("game"));
  Frames(20);
  // Frames keep being counted at time scale 0, so the real-time wait ends in frame 4 while the
  // game-time ones have not moved.
  EXPECT_EQ(events, (std::vector<std::string>{"real@4"}));
  EXPECT_EQ(gameValue, 0.0f);
  world.Time().timeScale = 1.0f;
  Frames(4);
  // Game time starts moving after frame 20, so its 0.5 s wait ends four frames later, in frame 24.
  EXPECT_EQ(events, (std::vector<std::string>{"real@4", "game@24"}));
  EXPECT_FLOAT_EQ(gameValue, 0.5f);
}

// ---- pause and play -------------------------------------------------------------------------------------

TEST_F(TweenControl, PauseHoldsAndPlayGoesOnFromThere) {
  float value = 0.0f;
  Tween t = tweens.Float(&value, 1.0f, 1.0f);
  Frames(2);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_TRUE(t.IsActive());
  Frames(8);
  // The second spent paused is not made up: play resumes from 0.25 and reaches 0.5 two frames
  // later.
  EXPECT_FLOAT_EQ(value, 0.25f);
  t.Play();
  EXPECT_TRUE(t.IsPlaying());
  Frames(2);
  EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenControl, PlayAllResumesEverythingEvenWhatWasPausedAlone) {
  float a = 0.0f, b = 0.0f;
  Tween ta = tweens.Float(&a, 1.0f, 1.0f);
  Sequence sb = tweens.CreateSequence().Append(tweens.Float(&b, 1.0f, 1.0f));
  ta.Pause();  // a caller paused this one by itself
  tweens.PauseAll();
  Frames(4);
  EXPECT_EQ(a, 0.0f);
  EXPECT_EQ(b, 0.0f);
  // PlayAll does not remember who paused what, so a tween paused on its own before PauseAll
  // resumes too.
  tweens.PlayAll();
  Frames(4);
  EXPECT_FLOAT_EQ(a, 0.5f);
  EXPECT_FLOAT_EQ(b, 0.5f);
  EXPECT_TRUE(ta.IsPlaying());
  EXPECT_TRUE(sb.IsPlaying());
}

TEST_F(TweenControl, AStepFollowsItsSequenceAndIgnoresControlOfItsOwn) {
  LogCapture log;
  float value = 0.0f;
  Tween step = tweens.Float(&value, 1.0f, 1.0f);
  Sequence seq = tweens.CreateSequence().Append(step);
  seq.Pause();
  // A step reports the state of its sequence, though it was not paused itself.
  EXPECT_FALSE(step.IsPlaying());
  step.Play();
  step.Kill();
  // Play and Kill on the step each log one warning and change nothing. The tween then still runs
  // its normal course, reaching 0.5 after four frames.
  EXPECT_EQ(log.CountContaining(LogLevel::Warning, "inside a sequence does nothing"), 2);
  EXPECT_TRUE(step.IsActive());
  seq.Play();
  EXPECT_TRUE(step.IsPlaying());
  Frames(4);
  EXPECT_FLOAT_EQ(value, 0.5f);
}

}  // namespace
