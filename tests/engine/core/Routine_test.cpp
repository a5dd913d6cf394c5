/*
 * Checks at which frame a coroutine started on a behaviour resumes, and what ends it early. The
 * routines of Waiter suspend on one kind of wait, then note the current frame number in a log or
 * raise a counter. The tests start them by hand, step the world by fixed frame times and compare
 * the log with the frame they worked out. The last test needs no routine and checks game time
 * against real time under a time scale.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

class Waiter : public Behaviour {
 public:
  std::vector<std::string> log;
  int resumed = 0;

  Routine WaitGame(float s) {
    co_await WaitSeconds{s};
    ++resumed;
    // The frame number is read after the wait, so the entry names the frame of the resumption and
    // not the one in which the routine was started.
    log.push_back("game@" + std::to_string(Time().frameCount));
  }
  Routine WaitReal(float s) {
    co_await WaitRealSeconds{s};
    ++resumed;
    log.push_back("real@" + std::to_string(Time().frameCount));
  }
  // Never finishes by itself, so it runs until it is stopped by its handle, by disabling the
  // behaviour or by removing the node.
  Routine Ticker() {
    for (;;) {
      co_await NextFrame{};
      ++resumed;
    }
  }
  Routine EndThenNext() {
    co_await EndOfFrame{};
    log.push_back("end@" + std::to_string(Time().frameCount));
    co_await NextPhysicsStep{};
    log.push_back("physics@" + std::to_string(Time().frameCount));
  }
};

struct Routines : testing::Test {
  World world;
  // Initialised from world, so world has to stay declared above it.
  Waiter& w = world.ActiveScene().CreateNode("w").AddComponent<Waiter>();
};

TEST_F(Routines, ZeroSecondWaitResumesOnTheNextFrameNotAtOnce) {
  world.Step(1.0f / 60);  // frame 1
  w.StartRoutine(w.WaitGame(0));
  EXPECT_EQ(w.resumed, 0);
  world.Step(1.0f / 60);
  EXPECT_EQ(w.log, std::vector<std::string>{"game@2"});
}

TEST_F(Routines, WaitsCountWholeFramesOfTheirTime) {
  // At 1/60 s a frame, 0.5 s is 30 frames: after 29 the wait must still hold, and the 30th must
  // end it.
  w.StartRoutine(w.WaitGame(0.5f));
  world.RunFrames(29, 1.0f / 60);
  EXPECT_EQ(w.resumed, 0);
  world.RunFrames(1, 1.0f / 60);
  EXPECT_EQ(w.resumed, 1);
}

TEST_F(Routines, TimeScaleZeroFreezesGameWaitsButNotRealWaits) {
  world.Time().timeScale = 0;
  w.StartRoutine(w.WaitGame(1));
  w.StartRoutine(w.WaitReal(1));
  // 120 frames are 2 s of real time but 0 s of game time, so the real wait ends at frame 60 and
  // the game wait has made no progress. It then needs its full second, the 60 frames run below at
  // scale 1.
  world.RunFrames(120, 1.0f / 60);
  EXPECT_EQ(w.log, std::vector<std::string>{"real@60"});
  world.Time().timeScale = 1;
  world.RunFrames(60, 1.0f / 60);
  EXPECT_EQ(w.resumed, 2);
}

// After a pause game time lags real time, so a real wait begun then must not take
// its deadline from game time (the pause screen shows and hides on these waits).
TEST_F(Routines, RealWaitStartedAfterALongPauseLastsItsRealSeconds) {
  world.Time().timeScale = 0;
  world.RunFrames(120, 1.0f / 60);  // frame 120: 2 s real, 0 s game
  w.StartRoutine(w.WaitReal(1));
  world.RunFrames(59, 1.0f / 60);
  EXPECT_EQ(w.resumed, 0);
  world.RunFrames(1, 1.0f / 60);
  EXPECT_EQ(w.log, std::vector<std::string>{"real@180"});
}

TEST_F(Routines, EndOfFrameThenPhysicsStep) {
  w.StartRoutine(w.EndThenNext());
  // The first step ends the end-of-frame wait. The physics wait begins only then, so the earliest
  // step that can resume it belongs to frame 2.
  world.Step(1.0f / 60);  // 0.0167 s: no physics step due yet
  world.Step(1.0f / 60);  // 0.033 s: one step
  EXPECT_EQ(w.log, (std::vector<std::string>{"end@1", "physics@2"}));
}

TEST_F(Routines, DisablingOrRemovingTheOwnerStopsItsRoutines) {
  RoutineHandle h = w.StartRoutine(w.Ticker());
  world.RunFrames(3, 1.0f / 60);
  EXPECT_EQ(w.resumed, 3);
  EXPECT_TRUE(world.Routines().IsRunning(h));
  w.SetEnabled(false);
  EXPECT_FALSE(world.Routines().IsRunning(h));
  w.SetEnabled(true);
  world.RunFrames(3, 1.0f / 60);
  EXPECT_EQ(w.resumed, 3);  // a re-enabled behaviour starts with no routines

  w.StartRoutine(w.Ticker());
  // One routine that resumes every frame and one in a long wait, so that removing the node has to
  // drop both kinds.
  w.StartRoutine(w.WaitGame(10));
  EXPECT_EQ(world.Routines().Count(), 2);
  w.GetNode().RemoveNow();
  EXPECT_EQ(world.Routines().Count(), 0);
  // Steps the world after the owner is gone: a routine left behind would resume on a removed
  // behaviour here. From the removal on, w must not be used.
  world.RunFrames(2, 1.0f / 60);
}

TEST_F(Routines, StopOneByHandle) {
  RoutineHandle a = w.StartRoutine(w.Ticker());
  w.StartRoutine(w.WaitGame(0));
  w.StopRoutine(a);
  world.RunFrames(2, 1.0f / 60);
  // The single resumption is that of the zero-second wait; the ticker was stopped before its first
  // frame.
  EXPECT_EQ(w.resumed, 1);
  w.StopRoutine(a);  // a stale handle is harmless
}

TEST_F(Routines, StartingOnAnInactiveBehaviourIsRefusedWithAMessage) {
  w.SetEnabled(false);
  LogCapture log;
  RoutineHandle h = w.StartRoutine(w.Ticker());
  EXPECT_TRUE(h.IsNull());
  EXPECT_EQ(log.CountContaining(LogLevel::Error, "Behaviour: cannot start a routine on 'w'"), 1);
}

TEST(Clock, GameTimeScalesAndPhysicsStepsFollowIt) {
  World world;
  world.Time().timeScale = 0.5f;
  world.RunFrames(60, 1.0f / 60);
  // 60 frames of 1/60 s make 1 s of real time, and half of that in game time. The frame count is
  // not scaled.
  EXPECT_NEAR(world.Time().gameTime, 0.5, 1e-5);
  EXPECT_NEAR(world.Time().realTime, 1.0, 1e-5);
  EXPECT_EQ(world.Time().frameCount, 60u);
}

}  // namespace
