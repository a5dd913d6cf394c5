// The match opening: the seat, the jump point, the free fall, the canopy, the
// steering, the touchdown, the zone and the plane's removal.
#include "SkyDropFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "game/camera/TPSCamera.h"
#include "game/framework/Events.h"
#include "game/match/DescentJoystick.h"
#include "game/match/airManager.h"
#include "game/player/PlayerBehaviour.h"
#include "game/scenes/SkyDropRigs.h"

using namespace SkyDropTest;
using Vessik::Core::Events;
using State = airManager::DropState;

namespace {
const auto* const g_env = testing::AddGlobalTestEnvironment(new SkyDropPreferences);

class PlaneRide : public SkyScene {
 protected:
  // The plane starts 50 m short of the jump point at 25 m/s, 40 m up: it passes
  // z = 200 two seconds in.
  void Build(Vector3 planeStart = {0, 40, 150}) {
    Ground({0, 0, 200}, 200);
    PlayerRigOptions o;
    o.position = {0, 0, 0};
    player = BuildPlayerRig(scene, o);
    PlaneDropOptions d;
    d.planeStart = planeStart;
    d.planeSpeed = 25;
    drop = BuildPlaneDrop(scene, player, d);
    drop.manager->logStateChanges = true;
  }
  airManager& M() { return *drop.manager; }
  Node& P() { return *player.node; }
  Node& CameraRig() { return player.camera->GetNode(); }
  Rigidbody* Body() { return P().GetComponent<Rigidbody>(); }
  bool RunUntilState(State s, float seconds) {
    return RunUntil([&] { return M().State() == s; }, seconds);
  }

  PlayerRig player;
  Brakka::PlaneDrop drop;
};

TEST_F(PlaneRide, TheOpeningFromSeatToGround) {
  Build();
  LogCapture log;
  Frames(1);
  EXPECT_EQ(M().State(), State::InPlane);
  EXPECT_FALSE(drop.canopy->ActiveSelf());
  EXPECT_LT(Vector3::Distance(P().Position(), drop.seat->Position()), 1e-3f);

  Seconds(0.5f);
  EXPECT_FALSE(CameraRig().ActiveSelf()) << "the rig hides while the player rides the plane";
  EXPECT_FALSE(drop.inputUI->ActiveSelf());
  EXPECT_LT(Vector3::Distance(P().Position(), drop.seat->Position()), 1e-3f) << "the seat carries the player along";
  EXPECT_GT(P().Position().z, 150.0f);

  // The jump point.
  ASSERT_TRUE(RunUntilState(State::FreeFall, 3));
  const double jumpedAt = Now();
  EXPECT_GT(drop.plane->Position().z, 200.0f);
  EXPECT_NEAR(jumpedAt, 2.0, 0.05);
  EXPECT_TRUE(drop.stick->GetNode().ActiveSelf());
  EXPECT_FALSE(drop.joyStickMain->ActiveSelf());
  EXPECT_TRUE(CameraRig().ActiveSelf());
  EXPECT_TRUE(drop.inputUI->ActiveSelf());
  EXPECT_FALSE(drop.airUI->ActiveSelf());
  EXPECT_FALSE(drop.planeCamera->ActiveSelf());
  EXPECT_TRUE(drop.canopy->ActiveSelf());
  EXPECT_FALSE(player.controller->IsEnabled());
  ASSERT_NE(Body(), nullptr);
  EXPECT_FALSE(Body()->isKinematic);
  EXPECT_FLOAT_EQ(Body()->drag, 0.6f);

  // Free fall: gravity pulls, the stick does nothing yet.
  const Vector3 atJump = P().Position();
  drop.stick->SetValue(1, 0);
  Seconds(1);
  EXPECT_LT(P().Position().y, atJump.y - 3) << "a second of free fall";
  EXPECT_NEAR(P().Position().x, atJump.x, 0.01f) << "no steering before the canopy opens";
  EXPECT_FALSE(M().plane);

  // The canopy opens 2.5 s after the jump.
  ASSERT_TRUE(RunUntilState(State::UnderCanopy, 2));
  EXPECT_NEAR(Now() - jumpedAt, 2.5, 0.05);
  EXPECT_TRUE(drop.canopyAnimator->GetBool("open"));
  EXPECT_FLOAT_EQ(Body()->drag, 1.0f);

  // Steering: full right is 0.5 m of x a frame, full forward 0.2 m of z a frame,
  // in world axes; the movement keys steer when the stick rests.
  struct Steer {
    const char* name;
    float stickX, stickY, keysX, keysY;
    Vector3 perFrame;
  } steers[] = {
      {"stick right", 1, 0, 0, 0, {0.5f, 0, 0}},
      {"stick forward", 0, 1, 0, 0, {0, 0, 0.2f}},
      {"stick beyond the disc", 3, 4, 0, 0, {0.3f, 0, 0.16f}},
      {"keys left", 0, 0, -1, 0, {-0.5f, 0, 0}},
      {"stick wins over keys", 0, 1, -1, 0, {0, 0, 0.2f}},
  };
  for (const Steer& s : steers) {
    SCOPED_TRACE(s.name);
    drop.stick->SetValue(s.stickX, s.stickY);
    InputController::HorizontalMovement = s.keysX;
    InputController::VerticalMovement = s.keysY;
    const Vector3 before = P().Position();
    Frames(10);
    EXPECT_NEAR(P().Position().x - before.x, s.perFrame.x * 10, 0.02f);
    EXPECT_NEAR(P().Position().z - before.z, s.perFrame.z * 10, 0.02f);
  }
  drop.stick->SetValue(0, 0);
  InputController::Reset();

  // Touchdown.
  ASSERT_TRUE(RunUntilState(State::Landed, 30));
  EXPECT_LT(P().Position().y, 0.5f);
  EXPECT_TRUE(drop.zone->ActiveSelf()) << "the zone switches on at touchdown";
  EXPECT_TRUE(player.controller->IsEnabled());
  EXPECT_FALSE(drop.canopy->ActiveSelf());
  EXPECT_FALSE(drop.stick->GetNode().ActiveSelf());
  EXPECT_TRUE(drop.joyStickMain->ActiveSelf());
  EXPECT_FALSE(M().plane);
  Frames(1);
  EXPECT_EQ(Body(), nullptr) << "the body goes at the end of the touchdown frame";
  EXPECT_FALSE(drop.fallCollider->ActiveSelf());

  // After touchdown the stick steers nothing, and the player stands on the floor.
  drop.stick->SetValue(1, 0);
  const Vector3 landed = P().Position();
  Seconds(0.5f);
  EXPECT_NEAR(P().Position().x, landed.x, 0.01f);
  EXPECT_TRUE(player.player->IsGrounded);

  // The plane goes 10 s after the jump point, once; ECT shows 1.598 s later.
  const double planeGoesAt = jumpedAt + 10;
  ASSERT_LT(Now(), planeGoesAt + 1.5) << "the descent took longer than this test allows";
  RunUntil([&] { return Now() >= planeGoesAt + 2; }, 20);
  EXPECT_FALSE(drop.plane->ActiveSelf());
  EXPECT_TRUE(drop.ect->ActiveSelf());
  EXPECT_EQ(log.Count(LogLevel::Info, "Destroy"), 1);
  Seconds(2);
  EXPECT_EQ(log.Count(LogLevel::Info, "Destroy"), 1) << "one removal, not one a frame";
  EXPECT_EQ(log.Count(LogLevel::Info, "airManager: FreeFall -> UnderCanopy"), 1);
}

// The player may leave before the jump point: Space in the plane. The camera rig
// and the controls must then stay, and the jump point later changes nothing.
TEST_F(PlaneRide, AnEarlyJumpKeepsTheCameraAndControls) {
  Build();
  Frames(6);  // 0.1 s: before the rig and the controls hide
  Events::JumpRequested.Call();
  EXPECT_EQ(M().State(), State::FreeFall);
  EXPECT_LT(drop.plane->Position().z, 200.0f);
  Seconds(1);
  EXPECT_TRUE(CameraRig().ActiveSelf());
  EXPECT_TRUE(drop.inputUI->ActiveSelf());
  Events::JumpRequested.Call();  // a second request in the air is the player's, not the plane's
  EXPECT_EQ(M().State(), State::FreeFall);
  ASSERT_TRUE(RunUntilState(State::UnderCanopy, 2));
  EXPECT_NEAR(Now(), 0.1 + 1 / 60.0 + 2.5, 0.05);
}

TEST_F(PlaneRide, APlaneAlreadyPastTheJumpPointDropsThePlayerOnTheFirstFrame) {
  Build({0, 40, 210});
  Frames(1);
  EXPECT_EQ(M().State(), State::FreeFall);
  EXPECT_FALSE(player.controller->IsEnabled());
}

// Pausing in the air freezes the fall, the drift and the canopy's timer.
TEST_F(PlaneRide, PausingInTheAirFreezesTheDescent) {
  Build();
  ASSERT_TRUE(RunUntilState(State::FreeFall, 3));
  Seconds(1);
  Events::GamePauseRequested.Call();
  ASSERT_TRUE(GameManager::IsGamePaused);
  Seconds(5);
  EXPECT_EQ(M().State(), State::FreeFall) << "the canopy's timer waits in game time";
  Events::GameResumeRequested.Call();
  ASSERT_TRUE(RunUntilState(State::UnderCanopy, 2));

  drop.stick->SetValue(1, 1);
  InputController::HorizontalMovement = 1;
  Events::GamePauseRequested.Call();
  const Vector3 paused = P().Position();
  Events::JumpRequested.Call();
  Seconds(1);
  EXPECT_LT(Vector3::Distance(P().Position(), paused), 1e-4f) << "no drift while paused";
  Events::GameResumeRequested.Call();
  Frames(2);
  EXPECT_NEAR(P().Position().x - paused.x, 2 * 0.5f * std::sqrt(0.5f), 0.01f) << "two frames of the stick at 45 degrees";
}

}  // namespace
