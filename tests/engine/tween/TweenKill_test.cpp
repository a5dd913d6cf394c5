/*
 * Checks how tweens and sequences end: by being killed with or without completion, by kills from
 * their own callbacks, or by losing their target, and what their handles and pools do afterwards.
 * The suites are aliases of one fixture, whose Record callbacks append names to the shared events
 * list, so the order of strings is the order of callbacks. Frames(n) advances the world by n steps
 * of 1/8 s unless told otherwise, so a linear one-second tween from 0 to 1 stands at 0.25 after
 * two frames. Most tests act through a handle, step on, then compare value, events and the live
 * counts.
 */
#include <functional>
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

using namespace Engine;

namespace {

using TweenKill = TweenTesting::TweenFixture;
using TweenCallback = TweenTesting::TweenFixture;
using TweenTarget = TweenTesting::TweenFixture;
using TweenHandle = TweenTesting::TweenFixture;
using TweenPool = TweenTesting::TweenFixture;

TEST_F(TweenKill, WithCompletionEndsAtTheEndStateWithoutItStopsInPlace) {
  // One kill scenario: framesBefore steps are played, then Kill(complete) is called. The value and
  // events must hold right after the kill and again a second later.
  struct Case {
    const char* what;
    bool sequence;
    int framesBefore;
    bool complete;
    float value;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"tween stops", false, 2, false, 0.25f, {"kill"}},
      {"tween completes", false, 2, true, 1.0f, {"complete", "kill"}},
      {"tween completes before its first step", false, 0, true, 1.0f, {"complete", "kill"}},
      {"sequence stops", true, 2, false, 0.25f, {"kill"}},
      {"sequence completes", true, 2, true, 1.0f, {"after", "complete", "kill"}},
      {"sequence completes before its first step", true, 0, true, 1.0f, {"after", "complete", "kill"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    events.clear();
    float value = 0.0f;
    Tween t = tweens.Float(&value, 1.0f, 1.0f);
    // Reusing t makes the rest of the loop drive the sequence instead of the tween, so both kinds
    // share the same checks.
    if (c.sequence) t = tweens.CreateSequence().Append(t).AppendCallback(Record("after"));
    t.OnComplete(Record("complete")).OnKill(Record("kill"));
    Frames(c.framesBefore);
    t.Kill(c.complete);
    // Completing jumps to exactly 1.0 even with no frame played; stopping after two frames leaves
    // 0.25. Pending sequence callbacks run first, then complete, then kill.
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(events, c.events);
    EXPECT_FALSE(t.IsActive());
    // Eight frames are a full second, enough for the one-second tween to reach its end if the kill
    // had left it running.
    Frames(8);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(tweens.TweenCount() + tweens.SequenceCount(), 0);
  }
}

TEST_F(TweenKill, KillAllWithCompletionFinishesWhatIsAliveAndSparesWhatItsCallbacksStart) {
  float a = 0.0f, b = 0.0f, next = 0.0f;
  Tween follow;
  // An endless loop has no natural end, yet KillAll(true) brings it to its end value and runs its
  // on-complete. That callback starts a tween in the middle of the kill, which must survive it.
  tweens.Float(&a, 1.0f, 1.0f).SetLoops(-1).OnComplete([&] { follow = tweens.Float(&next, 1.0f, 0.5f); });
  tweens.CreateSequence().Append(tweens.Float(&b, 2.0f, 1.0f)).AppendCallback(Record("end"));
  Frames(3);
  tweens.KillAll(true);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 2.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"end"}));
  EXPECT_TRUE(follow.IsActive());
  // The one survivor is the follow tween. Two more frames are 0.25 s of its 0.5 s, so next reaches
  // 0.5.
  EXPECT_EQ(tweens.TweenCount() + tweens.SequenceCount(), 1);
  Frames(2);
  EXPECT_FLOAT_EQ(next, 0.5f);
}

// ---- kills from inside callbacks ----------------------------------------------------------------------

TEST_F(TweenCallback, ASequenceMayKillItselfFromItsOwnSteps) {
  // A callback kills its sequence as the first step, either directly or from a nested sequence.
  // Stopping must skip the later steps; completing must still run them before the complete and
  // kill callbacks.
  struct Case {
    const char* what;
    bool complete;
    bool fromNestedStep;
    std::vector<std::string> events;
    float value;
  };
  const Case cases[] = {
      {"stop", false, false, {"kill"}, 0.0f},
      {"complete", true, false, {"later", "complete", "kill"}, 1.0f},
      {"stop from a nested step", false, true, {"kill"}, 0.0f},
      {"complete from a nested step", true, true, {"later", "complete", "kill"}, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    events.clear();
    float value = 0.0f;
    Sequence seq;
    // The lambda holds seq by reference because the sequence is assigned only afterwards. A copy
    // taken here would be an empty handle and kill nothing.
    auto killer = [&] { seq.Kill(c.complete); };
    Tween first;
    if (c.fromNestedStep) first = tweens.CreateSequence().AppendCallback(killer);
    seq = tweens.CreateSequence();
    if (c.fromNestedStep)
      seq.Append(first);
    else
      seq.AppendCallback(killer);
    seq.AppendCallback(Record("later"))
        .Append(tweens.Float(&value, 1.0f, 0.5f))
        .OnComplete(Record("complete"))
        .OnKill(Record("kill"));
    // One second is twice the sequence's 0.5 s, so steps that outlived the kill would show up in
    // events or value.
    Frames(8);
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(tweens.TweenCount() + tweens.SequenceCount(), 0);
  }
}

TEST_F(TweenCallback, CallbacksMayKillAndMakeOtherTweens) {
  float a = 0.0f, b = 0.0f, c = 0.0f;
  Tween tb, tc;
  // The first tween ends in frame 2 (0.25 s), and its callback runs before tb has been advanced in
  // that frame. So b keeps its frame 1 value, 0.125 of a second.
  tweens.Float(&a, 1.0f, 0.25f).OnComplete([&] {
    tb.Kill();                          // due later in this same step
    tc = tweens.Float(&c, 1.0f, 0.5f);  // made during the step: starts with the next one
  });
  tb = tweens.Float(&b, 1.0f, 1.0f);
  Frames(2);
  EXPECT_EQ(a, 1.0f);
  EXPECT_FLOAT_EQ(b, 0.125f);  // killed before its turn in frame 2
  EXPECT_FALSE(tb.IsActive());
  EXPECT_EQ(c, 0.0f);
  Frames(1);
  // One frame of 0.125 s out of 0.5 s gives 0.25. Had the new tween also been advanced in the step
  // that made it, c would already be further along.
  EXPECT_FLOAT_EQ(c, 0.25f);
  EXPECT_TRUE(tc.IsActive());
}

TEST_F(TweenCallback, OnKillMayKillAgainAndKillEverything) {
  int kills = 0;
  float a = 0.0f, b = 0.0f;
  Tween t;
  // The handler re-enters both Kill and KillAll while its own tween is dying. It must run once,
  // not recurse, while KillAll(true) still completes the other tween.
  t = tweens.Float(&a, 1.0f, 1.0f).OnKill([&] {
    ++kills;
    t.Kill();
    tweens.KillAll(true);
  });
  Tween other = tweens.Float(&b, 1.0f, 1.0f).OnComplete(Record("other complete"));
  Frames(1);
  t.Kill();
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"other complete"}));
  EXPECT_FALSE(other.IsActive());
}

// ---- removed targets --------------------------------------------------------------------------------

struct Dial : Component {
  float value = 0.0f;
};

TEST_F(TweenTarget, ARemovedNodeOrOwnerKillsItsTweenAtTheNextStep) {
  Node& node = world.ActiveScene().CreateNode("n");
  Dial& dial = node.AddComponent<Dial>();
  Tween move = tweens.Move(node, {5, 0, 0}, 1.0f).OnComplete(Record("complete")).OnKill(Record("move killed"));
  // A raw float pointer says nothing about the lifetime of what it points into. The Ref to the
  // component is what lets the step notice that the memory is gone.
  Tween turn = tweens.Float(&dial.value, 1.0f, 1.0f, Ref<Dial>(dial)).OnKill(Record("dial killed"));
  Frames(1);
  node.Remove();  // gone, memory and all, at the end of the next frame
  Frames(1);
  EXPECT_TRUE(events.empty());
  Frames(2);  // the memory is freed now; the step must not touch it (the asan preset checks)
  // A lost target counts as a plain kill: the kill callbacks run, and the move's "complete" is not
  // among the events.
  EXPECT_EQ(events, (std::vector<std::string>{"move killed", "dial killed"}));
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(turn.IsActive());
}

TEST_F(TweenTarget, ASequencePlaysOnPastAStepWhoseNodeWasRemoved) {
  Node& node = world.ActiveScene().CreateNode("n");
  Sequence seq = tweens.CreateSequence()
                     .Append(tweens.MoveLocal(node, {1, 0, 0}, 0.5f))
                     .Append(tweens.Scale(node, {2, 2, 2}, 0.5f))
                     .AppendCallback(Record("after"))
                     .AppendInterval(1.0f);
  Frames(2);
  node.Remove();
  Frames(6);  // 1 s: the callback keeps its time
  EXPECT_EQ(events, (std::vector<std::string>{"after"}));
  seq.Kill(true);  // jumping to the end writes nothing to the removed node
  EXPECT_FALSE(seq.IsActive());
}

// ---- handles ----------------------------------------------------------------------------------------

TEST_F(TweenHandle, AStaleHandleCannotReachTheNextTweenInItsSlot) {
  LogCapture log;
  float a = 0.0f, b = 0.0f;
  Tween old = tweens.Float(&a, 1.0f, 1.0f).SetId("old");
  Sequence oldSequence = tweens.CreateSequence();
  old.Kill();
  oldSequence.Kill();
  // Killed slots are free again at once; the next tweens take them.
  Tween next = tweens.Float(&b, 1.0f, 1.0f).SetId("next");
  Sequence nextSequence = tweens.CreateSequence().AppendInterval(1.0f);
  // If these reached the slot's new owner, next would be paused and on another curve. IsPlaying
  // and the value at half time below would show it.
  old.SetEase(Ease::OutBack).SetLoops(5).Pause();
  old.Kill();
  oldSequence.Kill();
  oldSequence.AppendCallback(Record("stale append"));
  EXPECT_FALSE(old.IsActive());
  EXPECT_EQ(old.Id(), "");
  EXPECT_EQ(next.Id(), "next");
  EXPECT_TRUE(next.IsPlaying());
  EXPECT_TRUE(nextSequence.IsPlaying());
  Frames(4);
  // OutBack would already be past 1 at half time, so 0.5 also proves that the stale SetEase had no
  // effect.
  EXPECT_FLOAT_EQ(b, 0.5f);  // still linear
  Frames(4);
  // By now nextSequence has played its full second, so a callback wrongly appended to it would
  // have been recorded.
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(log.CountContaining(LogLevel::Error, "AppendCallback on a sequence that is no longer active"), 1);
  EXPECT_FALSE(Tween().IsActive());
}

// ---- settings and pools --------------------------------------------------------------------------

TEST_F(TweenPool, SettingsOutOfRangeAreCorrectedAndLogged) {
  LogCapture log;
  TweenSettings fine;
  EXPECT_TRUE(fine.Validate());
  TweenSettings bad{.tweenCapacity = 0, .sequenceCapacity = -3, .defaultEase = static_cast<Ease>(99)};
  // Validate returns false and also repairs the settings in place, logging one error per bad
  // field, three here.
  EXPECT_FALSE(bad.Validate());
  EXPECT_EQ(bad.tweenCapacity, 1);
  EXPECT_EQ(bad.sequenceCapacity, 1);
  EXPECT_EQ(bad.defaultEase, Ease::Linear);
  EXPECT_EQ(log.Count(LogLevel::Error, "TweenSettings: tweenCapacity must be at least 1 (got 0); using 1."), 1);
  EXPECT_EQ(log.CountAt(LogLevel::Error), 3);
}

TEST_F(TweenPool, MoreThanTheCapacityStillPlaysAndWarns) {
  LogCapture log;
  // Sized once up front because the tweens write through pointers to the elements; growing the
  // vector later would move them.
  std::vector<float> values(tweens.Settings().tweenCapacity + 10, 0.0f);
  for (float& v : values) tweens.Float(&v, 1.0f, 0.5f);
  int done = 0;
  for (int i = 0; i < tweens.Settings().sequenceCapacity + 5; ++i)
    tweens.CreateSequence().AppendInterval(0.25f).AppendCallback([&] { ++done; });
  // Ten tweens and five sequences go over their capacities, but each pool warns once rather than
  // for every extra one.
  EXPECT_EQ(log.CountContaining(LogLevel::Warning, "Raise tweenCapacity"), 1);
  EXPECT_EQ(log.CountContaining(LogLevel::Warning, "Raise sequenceCapacity"), 1);
  Frames(4);
  for (float v : values) EXPECT_EQ(v, 1.0f);
  EXPECT_EQ(done, tweens.Settings().sequenceCapacity + 5);
}

}  // namespace
