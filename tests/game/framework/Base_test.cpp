/*
 * Drives the tween sequences, delayed actions and position or opacity helpers that components get
 * from Base, through an empty subclass on a real node. Tests start a sequence, run a known number
 * of frames at 60 a second, then read the node to see where it stopped. They also pin which clock
 * a sequence follows and what killing, disabling or backgrounding does to it. Frame counts sit a
 * little past or short of the nominal duration, so changing the step length upsets them.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Layers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/Base.h"
#include "game/framework/Events.h"
#include "game/framework/TweenManager.h"

using namespace Vessik::Core;
using Engine::Vector3;

namespace {

class Mover : public Base {};

struct BaseFixture : testing::Test {
  Engine::World world;
  Mover& mover = world.ActiveScene().CreateNode("mover").AddComponent<Mover>();
  void Frames(int n) { world.RunFrames(n, 1.0f / 60); }
  float X() const { return mover.GetNode().Position().x; }
};

TEST_F(BaseFixture, AnIdIsContainedWhileItsSequenceRunsAndGoneAfter) {
  mover.Sequence({mover.MoveX(10, 0.5f)}).SetId("x");
  EXPECT_TRUE(mover.ContainsSequence("x"));
  EXPECT_FALSE(mover.ContainsSequence("X"));  // exact, case-sensitive
  // Half a second is 30 frames; the extra ten let the sequence finish and be dropped from the
  // list.
  Frames(40);
  EXPECT_FLOAT_EQ(X(), 10);
  EXPECT_FALSE(mover.ContainsSequence("x"));
  EXPECT_FALSE(mover.IsAnySequenceRunning());
}

TEST_F(BaseFixture, KillByIdStopsEverySequenceWithIt) {
  mover.Sequence({mover.MoveX(10, 1)}).SetId("x");
  mover.Sequence({mover.ScaleY(3, 1)}).SetId("x");
  mover.Sequence({mover.MoveY(5, 1)}).SetId("other");
  Frames(6);
  mover.KillSequence("x", false);
  // Both sequences sharing the id go, not just the first match; only "other" is left.
  EXPECT_EQ(mover.sequences.size(), 1u);
  float stoppedAt = X();
  Frames(10);
  EXPECT_EQ(X(), stoppedAt);
  EXPECT_TRUE(mover.ContainsSequence("other"));
}

TEST_F(BaseFixture, KillWithCompletionLeavesTheEndValue) {
  mover.Sequence({mover.MoveX(10, 1), mover.MoveX(-4, 1)}).SetId("x");
  Frames(3);
  mover.KillSequence("x", true);
  // Killed three frames into the first move, yet x lands on -4 and not 10: completion runs through
  // the steps still waiting as well.
  EXPECT_FLOAT_EQ(X(), -4);
}

TEST_F(BaseFixture, DisablingStopsSequencesWhereTheyStand) {
  mover.Sequence({mover.MoveX(10, 1)}).SetId("x");
  Frames(30);
  float mid = X();
  // After 30 of 60 frames x should be near halfway; a band is checked, not an exact value.
  EXPECT_GT(mid, 3);
  EXPECT_LT(mid, 7);
  mover.SetEnabled(false);
  EXPECT_FALSE(mover.IsAnySequenceRunning());
  Frames(60);
  EXPECT_EQ(X(), mid);
}

TEST_F(BaseFixture, UILayerSequencesRunOnRealTime) {
  Mover& ui = world.ActiveScene().CreateNode("ui").AddComponent<Mover>();
  ui.GetNode().layer = Engine::Layers::UI;
  ui.Sequence({ui.MoveX(10, 0.5f)});
  mover.Sequence({mover.MoveX(10, 0.5f)});
  // With game time stopped, only the node on the UI layer can still move.
  world.Time().timeScale = 0;
  Frames(40);
  EXPECT_FLOAT_EQ(ui.GetNode().Position().x, 10);
  EXPECT_EQ(X(), 0);
}

TEST_F(BaseFixture, DelayedActionsCountStrictlyPastTheirDelay) {
  int zero = 0, gameSecond = 0, realSecond = 0;
  Frames(1);  // as in the game, actions are asked for inside a frame
  mover.DelayAction(0, [&] { ++zero; }, false);
  EXPECT_EQ(zero, 0);
  Frames(1);
  EXPECT_EQ(zero, 1);

  world.Time().timeScale = 0;
  mover.DelayAction(1, [&] { ++gameSecond; }, false);
  mover.DelayAction(1, [&] { ++realSecond; }, true);
  // 59 frames fall just short of one second, and three more carry the real-time action past it.
  Frames(59);
  EXPECT_EQ(realSecond, 0);
  Frames(3);
  EXPECT_EQ(realSecond, 1);
  Frames(120);
  EXPECT_EQ(gameSecond, 0);
  world.Time().timeScale = 1;
  // The 182 frames spent at scale 0 counted for nothing, so the game-time action still needs its
  // whole second.
  Frames(62);
  EXPECT_EQ(gameSecond, 1);
}

TEST_F(BaseFixture, ComingBackFromTheBackgroundPlaysEveryTweenAgain) {
  TweenManager::Initialise();
  mover.Sequence({mover.MoveX(10, 1)}).SetId("a");
  mover.Sequence({mover.MoveY(10, 1)}).SetId("b");
  mover.PauseSequence("b");
  Events::ApplicationPaused.Call();
  Frames(10);
  // Ten frames passed without movement: the pause event froze the tweens themselves, as the time
  // scale was never changed.
  EXPECT_EQ(X(), 0);
  Events::ApplicationResumed.Call();
  Frames(70);
  EXPECT_FLOAT_EQ(X(), 10);
  EXPECT_FLOAT_EQ(mover.GetNode().Position().y, 10);  // the one paused by id too
}

TEST_F(BaseFixture, RectsMoveTheirAnchoredPositionAndRefuseZ) {
  Engine::Node& n = world.ActiveScene().CreateNode("panel");
  auto& rect = n.AddComponent<Engine::RectTransform>();
  Mover& panel = n.AddComponent<Mover>();
  panel.SetPosition(Vector3{30, 40, 99});
  EXPECT_EQ(rect.anchoredPosition, Engine::Vector2(30, 40));
  // Capture begins after SetPosition, so the two errors counted come from the Z setter and the Z
  // getter.
  Engine::LogCapture log;
  panel.SetPositionZ(5);
  EXPECT_EQ(panel.GetLocalPositionZ(), 0);
  EXPECT_EQ(log.CountContaining(Engine::LogLevel::Error, "RectTransfrom does not have anchoredPosition.z"), 2);
  panel.Sequence({panel.MoveY(100, 0.5f)});
  Frames(40);
  EXPECT_EQ(rect.anchoredPosition, Engine::Vector2(30, 100));
}

TEST_F(BaseFixture, OpacityAndColourActOnTheImageElseReport) {
  Engine::Node& n = world.ActiveScene().CreateNode("icon");
  auto& image = n.AddComponent<Engine::Image>();
  Mover& icon = n.AddComponent<Mover>();
  icon.SetFade(0.25f);
  EXPECT_FLOAT_EQ(image.color.a, 0.25f);
  icon.Sequence({icon.Fade(1, 0.5f)});
  Frames(40);
  EXPECT_FLOAT_EQ(icon.GetFade(), 1);
  Engine::LogCapture log;
  // This node was given no Image, so the setter has nothing to act on and logs one error.
  mover.SetFade(0.5f);
  EXPECT_EQ(log.CountAt(Engine::LogLevel::Error), 1);
}

}  // namespace
