/*
 * Checks two visuals that move a first-person view node while the player aims: one shifts it
 * against the look input, the other bobs it with movement. Both start from the node's local
 * position, read the static InputController values and the player's IsAiming flag, and are
 * compared with start after stepped frames.
 */
#include <cmath>

#include "WeaponTestScene.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/weapon/HeadBob.h"
#include "game/player/weapon/WeaponSway.h"

using namespace WeaponTest;
using Brakka::InputController;

namespace {

// A bare player (it logs what it lacks) and a first-person view node carrying the visual.
template <class Visual>
class WeaponVisual : public Fixture {
 protected:
  // Declared before the player so that it catches the messages logged while the player is made.
  Engine::LogCapture log;
  Node& playerNode = Make("Player");
  Brakka::PlayerBehaviour& player = playerNode.AddComponent<Brakka::PlayerBehaviour>();
  Node& view = Make("View", {0, 1.5f, 0}, &playerNode);
  Visual& visual = view.AddComponent<Visual>();
  const Vector3 start{0, 1.5f, 0};
};

using WeaponSwayTest = WeaponVisual<Brakka::WeaponSway>;
using WeaponHeadBob = WeaponVisual<Brakka::HeadBob>;

TEST_F(WeaponSwayTest, LagsTheLookInputWithinItsLimitAndSnapsBackWhenAimingEnds) {
  player.IsAiming = true;
  InputController::HorizontalRotation = 2;     // 2 × 0.005 = 0.01 to the left
  InputController::VerticalRotation = -100;    // far past the 0.03 limit, upward
  Frames(1);
  const Vector3 first = view.LocalPosition();
  EXPECT_LT(first.x, start.x);
  EXPECT_GT(first.x, start.x - 0.01f) << "eased, not jumped";
  Frames(120);
  // The offset opposes the input: 2 × 0.005 gives -0.01 in x, while -100 × 0.005 = -0.5 is cut to
  // the limit and gives +0.03 in y.
  ExpectNear(view.LocalPosition(), start + Vector3(-0.01f, 0.03f, 0), 1e-4f);

  player.IsAiming = false;
  Frames(1);
  ExpectNear(view.LocalPosition(), start, 1e-6f);
  EXPECT_TRUE(visual.onceSet);
  view.SetLocalPosition({5, 5, 5});  // the snap is once per aiming spell
  Frames(1);
  ExpectNear(view.LocalPosition(), {5, 5, 5}, 1e-6f);
}

TEST_F(WeaponHeadBob, BobsByAtMostAmountTimesFrameTimeWhileMovingAndAiming) {
  player.IsAiming = true;
  InputController::VerticalMovement = 1;
  InputController::HorizontalMovement = 1;  // |H| + |V| is clamped to 1
  float highest = 0, lowest = 0;
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    const float offset = view.LocalPosition().y - start.y;
    highest = std::max(highest, offset);
    lowest = std::min(lowest, offset);
    // The wave's timer wraps after a full turn and does not grow without end.
    EXPECT_LE(visual._timer, 2 * Engine::Pi + 1e-5f);
  }
  // Two full inputs would double this height if their sum were not limited to 1. The tolerance
  // allows for frames that fall beside the wave's peak.
  EXPECT_NEAR(highest, 0.1f * Dt, 2e-5f);
  EXPECT_NEAR(lowest, -0.1f * Dt, 2e-5f);

  // Standing still rests at the start height and restarts the wave.
  InputController::VerticalMovement = InputController::HorizontalMovement = 0;
  Frames(1);
  EXPECT_FLOAT_EQ(view.LocalPosition().y, start.y);
  EXPECT_EQ(visual._timer, 0);
}

TEST_F(WeaponHeadBob, DoesNothingWhenNotAimingOrPaused) {
  InputController::VerticalMovement = 1;
  view.SetLocalPosition({0, 7, 0});
  Frames(5);
  EXPECT_EQ(view.LocalPosition().y, 7);

  player.IsAiming = true;
  // Aiming and movement are both on now, so the stopped time scale is what holds the view still.
  world.Time().timeScale = 0;
  Frames(5);
  EXPECT_EQ(view.LocalPosition().y, 7);
  EXPECT_EQ(visual._timer, 0);
}

}  // namespace
