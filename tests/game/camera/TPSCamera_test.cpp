/*
 * Drives the third-person camera rig the way the game does, by raising global events and setting
 * static look input, then steps a world in fixed frames and reads back node transforms, field of
 * view, state names and running sequences. Most tests share a fixture holding a full player rig,
 * so an event reaches the fixture's camera as well as any further rig a test builds. Checks made
 * straight after an event cover what the rig does inside the call; checks after some frames cover
 * easing and tweens. Expected angles and times are worked out from the frame length, so frame
 * counts and tolerances belong together. The last tests cover copying, unsubscribing, settings
 * ranges and a rig with no nodes assigned.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/camera/TPSCamera.h"
#include "game/camera/TPSCameraRig.h"
#include "game/framework/CustomExtensions.h"
#include "game/framework/Events.h"
#include "game/input/InputController.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/weapon/PlayerWeapon.h"
#include "game/scenes/PlayerRig.h"
#include "support/AllocationCounterImpl.h"

using Brakka::InputController;
using Brakka::TPSCamera;
using Engine::Node;
using Engine::Vector3;
using Vessik::Core::Events;

namespace {

constexpr float Dt = 1.0f / 60;

// Pitch is local because the pivot tilts relative to the rig, while yaw is in world space so that
// rig, pivot and player can be compared. Both are wrapped so that an upward look reads as -30 and
// not 330.
float Pitch(const Node& n) { return Vessik::Core::CustomExtensions::WrapAngle(n.LocalEulerAngles().x); }
float Yaw(const Node& n) { return Vessik::Core::CustomExtensions::WrapAngle(n.EulerAngles().y); }

// The player rig (controller, animator, weapons, camera) standing on a floor.
struct CameraFixture : testing::Test {
  // Declaration order matters: the members below are initialised from top to bottom, each from the
  // ones above it, and the references point at nodes living in this world.
  Engine::World world;
  Node& floor = Brakka::BuildTestFloor(world.ActiveScene());
  Brakka::PlayerRig playerRig = Brakka::BuildPlayerRig(world.ActiveScene());
  Node& player = *playerRig.node;
  Brakka::PlayerBehaviour& behaviour = *playerRig.player;
  TPSCamera& rig = *playerRig.camera;
  Node& pivot = *rig.pivot;
  Node& container = *rig.cameraContainer;
  Engine::Camera& camera = *rig.cameraTransform->GetComponent<Engine::Camera>();

  // The look input is static and outlives a test, so it is cleared on both sides; a rotation left
  // set would turn the camera of the next test.
  CameraFixture() { InputController::Reset(); }
  ~CameraFixture() override { InputController::Reset(); }

  void Frames(int n) { world.RunFrames(n, Dt); }

  // The weapon in hand, tuned for plain numbers: a 0.5 s firing interval, a
  // 3 degree shake, an upward kick of `kickY` and a sideways one within +-`kickX`.
  Brakka::PlayerWeapon& TuneWeapon(float kickY = 2, float kickX = 0) {
    // Changes the weapon in hand itself, so the values stay in force for the rest of the test.
    Brakka::PlayerWeapon& w = *behaviour.CurrentWeaponBehaviour();
    w.ShootFrequency = 0.5f;
    w.CameraShakeForce = 3;
    // Equal bounds take the chance out of the upward kick: with kickY 2 each shot lowers the
    // target pitch by exactly 2 degrees.
    w.MinDeviationAlongY = w.MaxDeviationAlongY = kickY;
    w.DeviationAlongX = kickX;
    // Differs from the normal 60 so that a change of view caused by aiming can be measured.
    w.ScopeSettings.FieldOfView = 40;
    return w;
  }
  // The player draws its first weapon through the change clip; aim requests wait for it.
  void WaitUntilArmed() {
    // The cap of 300 frames, 5 s, makes a swap that never ends fail the assertion below instead of
    // hanging. A failed assertion leaves this helper only; the calling test carries on.
    for (int i = 0; i < 300 && behaviour.IsSwapingWeapon; ++i) Frames(1);
    ASSERT_FALSE(behaviour.IsSwapingWeapon);
  }
  // Also applies the default tuning, including the field of view of 40, so call it before aiming
  // starts.
  Vector3 ScopeOffset() { return TuneWeapon().ScopeSettings.CameraPosition->LocalPosition(); }
  int Shakes() const {
    int n = 0;
    // The comparison adds 1 for each running fire shake; other sequences, such as a crouch, add 0.
    for (const auto& s : rig.sequences) n += s.Id() == TPSCamera::FireShakeSequenceID;
    return n;
  }
  // The shake rolls the camera's own transform, so the roll is read there and not on the pivot or
  // container.
  float Roll() const { return Vessik::Core::CustomExtensions::WrapAngle(rig.cameraTransform->LocalEulerAngles().z); }
  float TargetPitch() const {
    // Reads the pitch held by the on-foot state, so a kick shows before any frame has run. The
    // cast is to a reference and throws if the rig is in a state of another type.
    return dynamic_cast<const Brakka::CameraOnFootState&>(rig.CurrentState()).pivotCurrentLocalRotation.x;
  }
};

// --- states ------------------------------------------------------------------------------

struct StateCase {
  const char* name;
  // Raised in this order on a new rig; the pointers refer to the global events and own nothing.
  std::vector<Vessik::Core::Event<>*> events;
  const char* expected;
};

TEST_F(CameraFixture, EventsSwitchStatesAndDeathIsFinal) {
  const std::vector<StateCase> cases = {
      {"start", {}, "CameraPlayerState"},
      {"aim", {&Events::PlayerAimActivated}, "CameraPlayerAimingState"},
      {"aim and back", {&Events::PlayerAimActivated, &Events::PlayerAimDeactivated}, "CameraPlayerState"},
      {"drive", {&Events::PlayerGetInVehicle}, "CameraVehicleState"},
      {"drive and out", {&Events::PlayerGetInVehicle, &Events::PlayerGetOutVehicle}, "CameraPlayerState"},
      // The source state is not checked: aiming requested while driving switches.
      {"aim while driving", {&Events::PlayerGetInVehicle, &Events::PlayerAimActivated}, "CameraPlayerAimingState"},
      {"die", {&Events::PlayerDied}, "NoMovementState"},
      {"die while driving", {&Events::PlayerGetInVehicle, &Events::PlayerDied}, "NoMovementState"},
      {"nothing after death",
       {&Events::PlayerDied, &Events::PlayerAimActivated, &Events::PlayerDied, &Events::PlayerGetInVehicle,
        &Events::PlayerGetOutVehicle, &Events::PlayerAimDeactivated},
       "NoMovementState"},
  };
  Node& car = world.ActiveScene().CreateNode("Car");
  // Gives the vehicle cases a node to follow.
  behaviour.DrivingVehicle = &car;
  for (const StateCase& c : cases) {
    // Each case needs its own rig because death is final: a rig that has seen PlayerDied would
    // fail every later case that expects another state.
    TPSCamera& fresh = Brakka::BuildTPSCameraRig(world.ActiveScene(), player);
    for (auto* e : c.events) e->Call();
    EXPECT_STREQ(fresh.CurrentState().Name(), c.expected) << c.name;
    // Removed at once so that it does not react to the events of the next case.
    fresh.GetNode().RemoveNow();
  }
}

TEST_F(CameraFixture, TheStateSwitchLogsOnlyTheRigsThatAskForIt) {
  Engine::LogCapture log;
  // The callback sets the flag before the rig enters its first state, which is why the "none ->
  // CameraPlayerState" line is expected too.
  Brakka::BuildTPSCameraRig(world.ActiveScene(), player, {}, [](TPSCamera& r) {
    r.logStateChanges = true;
    r.GetNode().name = "Loud";
  });
  Events::PlayerAimActivated.Call();
  Events::PlayerDied.Call();
  Events::PlayerAimDeactivated.Call();  // refused: no line
  // Counts all Info lines: the fixture's own rig goes through the same switches, and must add
  // none.
  EXPECT_EQ(log.CountAt(Engine::LogLevel::Info), 3);
  EXPECT_EQ(log.Count(Engine::LogLevel::Info, "TPSCamera: 'Loud' none -> CameraPlayerState"), 1);
  EXPECT_EQ(log.Count(Engine::LogLevel::Info, "TPSCamera: 'Loud' CameraPlayerState -> CameraPlayerAimingState"), 1);
  EXPECT_EQ(log.Count(Engine::LogLevel::Info, "TPSCamera: 'Loud' CameraPlayerAimingState -> NoMovementState"), 1);
}

TEST_F(CameraFixture, AfterDeathTheRigNoLongerFollowsOrTurnsThePlayer) {
  Frames(1);
  // Goes through the player instead of raising the event, so the path from the player's death to
  // the camera is covered as well.
  behaviour.Die();
  ASSERT_STREQ(rig.CurrentState().Name(), "NoMovementState");
  const Vector3 rigAt = rig.GetNode().Position();
  const float pitch = Pitch(pivot);
  // From here the player is elsewhere and look input is on, so a rig that still followed or turned
  // would show it within ten frames.
  player.SetPosition({5, 0, 5});
  InputController::HorizontalRotation = 10;
  InputController::VerticalRotation = 10;
  Frames(10);
  EXPECT_EQ(rig.GetNode().Position(), rigAt);
  EXPECT_FLOAT_EQ(Pitch(pivot), pitch);
  EXPECT_NEAR(Yaw(player), 0, 1e-3f);
}

// --- on foot ------------------------------------------------------------------------------

TEST_F(CameraFixture, TheRigFollowsThePlayerAndThePlayersYawFollowsTheRig) {
  player.SetPosition({3, 0, -2});
  InputController::HorizontalRotation = 2;  // degrees per frame
  Frames(20);
  EXPECT_NEAR(Vector3::Distance(rig.GetNode().Position(), {3, 0, -2}), 0, 1e-4f);
  // 20 frames at 2 degrees each give 40.
  EXPECT_NEAR(Yaw(rig.GetNode()), 40, 1e-2f);
  EXPECT_NEAR(Yaw(player), 40, 1e-2f);
  // The player keeps its own pitch and roll; only the yaw is taken.
  EXPECT_NEAR(Vessik::Core::CustomExtensions::WrapAngle(player.EulerAngles().x), 0, 1e-3f);
}

TEST_F(CameraFixture, PitchStaysWithinTheStandOrCrouchLimits) {
  struct Case {
    bool crouching;
    float look;  // degrees per frame; positive looks up (the pitch falls)
    float pitch;
  };
  // 30 degrees a frame for 90 frames runs far past either limit, so the pitch must end on it:
  // looking down stops at 70 standing and 55 crouching, looking up at -30 in both.
  for (Case c : {Case{false, -30, 70}, Case{false, 30, -30}, Case{true, -30, 55}, Case{true, 30, -30}}) {
    // The request toggles the posture, so it is raised only when the posture has to change.
    if (behaviour.IsCrouching != c.crouching) Events::CrouchRequested.Call();
    ASSERT_EQ(behaviour.IsCrouching, c.crouching);
    InputController::VerticalRotation = c.look;
    Frames(90);
    EXPECT_NEAR(Pitch(pivot), c.pitch, 0.05f) << c.crouching << " " << c.look;
  }
}

TEST_F(CameraFixture, CrouchingAtALowLookClampsThePitchSmoothly) {
  InputController::VerticalRotation = -30;
  Frames(90);
  ASSERT_NEAR(Pitch(pivot), 70, 0.05f);
  // With no look input left, only the new crouch limit can move the pitch.
  InputController::VerticalRotation = 0;
  Events::CrouchRequested.Call();
  ASSERT_TRUE(behaviour.IsCrouching);
  Frames(1);
  // The limit drops to 55 at once but the pivot eases towards it: one frame covers 14/60 of the 15
  // degrees, so 70 becomes 66.5. A hard clamp would already read 55.
  EXPECT_NEAR(Pitch(pivot), 70 + (55 - 70) * (Dt * 14), 0.05f);
  Frames(60);
  EXPECT_NEAR(Pitch(pivot), 55, 0.05f);
}

TEST_F(CameraFixture, TheFieldOfViewEasesBackToNormalOnFoot) {
  camera.fieldOfView = 30;
  Frames(1);
  // One frame closes 12/60, a fifth, of the gap of 30, so 30 becomes 36.
  EXPECT_NEAR(camera.fieldOfView, 30 + 30 * (Dt * 12), 1e-3f);
  Frames(120);
  EXPECT_NEAR(camera.fieldOfView, 60, 1e-2f);
}

// --- walls ---------------------------------------------------------------------------------

TEST_F(CameraFixture, AWallBehindThePlayerPullsTheCameraInFrontOfIt) {
  struct Case {
    const char* name;
    int layer;
    bool pulled;
  };
  for (Case c : {Case{"wall layer", 0, true}, Case{"other layer", 8, false}}) {
    // Each case has its own world, so the first wall and the fixture's player cannot affect the
    // result.
    Engine::World w;
    Node& p = w.ActiveScene().CreateNode("Player");
    TPSCamera& r = Brakka::BuildTPSCameraRig(w.ActiveScene(), p);
    // A thin wall 1 m behind the player, across the camera's line.
    Node& wall = w.ActiveScene().CreateNode("Wall");
    wall.layer = c.layer;
    wall.SetPosition({0, 1.5f, -1});
    // 0.2 m thick and centred on z = -1, the wall has its faces at -0.9 and -1.1, and it is wide
    // enough that the camera's line cannot miss it.
    wall.AddComponent<Engine::BoxCollider>([](Engine::BoxCollider& b) { b.size = {10, 10, 0.2f}; });
    w.RunFrames(3, Dt);
    const float cameraZ = r.cameraContainer->Position().z;
    if (c.pulled) {
      EXPECT_GT(cameraZ, -0.9f) << c.name;  // in front of the wall's face at z = -0.9
      EXPECT_LT(cameraZ, 0) << c.name;
    } else {
      // The camera keeps its full offset, behind a wall whose layer does not block it.
      EXPECT_NEAR(cameraZ, -2.2f, 1e-3f) << c.name;
    }
    // Once the wall is gone the camera eases back to its offset.
    wall.RemoveNow();
    w.RunFrames(30, Dt);
    EXPECT_NEAR(r.cameraContainer->LocalPosition().z, -2.2f, 1e-3f) << c.name;
  }
}

TEST_F(CameraFixture, ARunningFrameAllocatesNothing) {
  Node& wall = world.ActiveScene().CreateNode("Wall");
  wall.SetPosition({0, 1.5f, -1});
  wall.AddComponent<Engine::BoxCollider>([](Engine::BoxCollider& b) { b.size = {10, 10, 0.2f}; });
  // The wall and the look input keep the collision and turning work busy, so the count covers more
  // than an idle frame.
  InputController::HorizontalRotation = 1;
  InputController::VerticalRotation = 1;
  // Warm-up frames come before the counter, so one-off allocations of the first frames are not
  // counted.
  Frames(5);
  TestSupport::AllocationCounter counter;
  Frames(10);
  EXPECT_EQ(counter.Count(), 0u);
}

// --- crouch and stand -----------------------------------------------------------------------

TEST_F(CameraFixture, CrouchAndStandMoveThePivotAndAStandCutsACrouchShort) {
  const float standY = pivot.LocalPosition().y;
  Events::PlayerCrouch.Call();
  Frames(40);  // past 0.6 s
  EXPECT_NEAR(pivot.LocalPosition().y, standY - 0.4f, 1e-4f);

  Events::PlayerStand.Call();
  Frames(18);  // 0.3 s: half way in time, less than half way in height (ease in)
  const float midY = pivot.LocalPosition().y;
  EXPECT_GT(midY, standY - 0.4f);
  EXPECT_LT(midY, standY - 0.2f);
  Events::PlayerCrouch.Call();  // the stand tween stops where it is; the crouch starts there
  Frames(1);
  EXPECT_NEAR(pivot.LocalPosition().y, midY, 0.01f);
  // A single sequence shows that the crouch replaced the stand; two running together would both
  // write the pivot's height.
  EXPECT_EQ(rig.sequences.size(), 1u);
  Frames(40);
  EXPECT_NEAR(pivot.LocalPosition().y, standY - 0.4f, 1e-4f);
}

// --- firing ---------------------------------------------------------------------------------

TEST(TPSCameraShake, RollsRightAboveFiftyAndLeftOtherwise) {
  struct Case {
    int r;
    float roll;
  };
  // The cases sit on both sides of the boundary: 50 itself still rolls left (-3), and 51 is the
  // first to roll right.
  for (Case c : {Case{0, -3}, Case{50, -3}, Case{51, 3}, Case{99, 3}})
    EXPECT_EQ(TPSCamera::ShakeRoll(c.r, 3), c.roll) << c.r;
}

TEST_F(CameraFixture, AShotDuringAShakeAddsNoShakeButKicksAgain) {
  TuneWeapon();
  Frames(1);
  // Raises the camera's event directly, without a shot from the weapon, so the second one below
  // can arrive in the middle of the shake.
  Events::PlayerFire.Call();
  EXPECT_EQ(Shakes(), 1);
  EXPECT_FLOAT_EQ(TargetPitch(), -2);
  Frames(15);  // 0.25 s: the roll is at its peak
  // The side is random, so only the size of the roll is compared.
  EXPECT_NEAR(std::fabs(Roll()), 3, 0.01f);
  Events::PlayerFire.Call();
  EXPECT_EQ(Shakes(), 1);
  // Kicks add up even when the shake is skipped: -2 and another -2 give -4.
  EXPECT_FLOAT_EQ(TargetPitch(), -4);
  // 15 + 16 frames are about 0.517 s. The finished shake has to leave the list, or the next shot
  // could not start a new one.
  Frames(16);  // past the 0.5 s firing interval: the shake is over and level again
  EXPECT_EQ(Shakes(), 0);
  EXPECT_NEAR(Roll(), 0, 1e-3f);
  Events::PlayerFire.Call();
  EXPECT_EQ(Shakes(), 1);
}

TEST_F(CameraFixture, ASidewaysKickTurnsThePlayerWithTheCamera) {
  TuneWeapon(0, 5);
  // A fixed seed makes the sideways kick the same on every run; the check for a yaw other than 0
  // relies on that.
  rig.SeedRandom(7);
  Frames(1);
  const int bullets = behaviour.CurrentWeaponBehaviour()->BulletsInMag;
  Events::FireRequested.Call();  // the player shoots and tells the camera
  // Proves that a bullet really left, so the yaw checked next comes from a shot and not from a
  // refused request.
  ASSERT_EQ(behaviour.CurrentWeaponBehaviour()->BulletsInMag, bullets - 1);
  const float yaw = Yaw(rig.GetNode());
  EXPECT_NE(yaw, 0);
  EXPECT_LE(std::fabs(yaw), 5);
  // No frame has run since the shot: the kick must turn rig and player in the same call.
  EXPECT_NEAR(Yaw(player), yaw, 1e-3f);
}

TEST_F(CameraFixture, AShotWhileDrivingShakesButDoesNotKick) {
  TuneWeapon(2, 5);
  Node& car = world.ActiveScene().CreateNode("Car");
  // Sets by hand what the player holds while driving, then raises the event that switches the
  // camera.
  behaviour.IsDrivingVehicle = true;
  behaviour.DrivingVehicle = &car;
  Events::PlayerGetInVehicle.Call();
  Frames(1);
  // Taken after a frame in the vehicle state, so the change caused by getting in is not mistaken
  // for a kick.
  const auto before = pivot.LocalRotation();
  const float playerYaw = Yaw(player);
  Events::PlayerFire.Call();
  EXPECT_EQ(Shakes(), 1);
  EXPECT_EQ(pivot.LocalRotation(), before);
  EXPECT_EQ(Yaw(player), playerYaw);
}

// --- aiming ---------------------------------------------------------------------------------

TEST_F(CameraFixture, AimingMovesToTheScopeAndBackOnFoot) {
  // Must come before the aim request, since it also sets the scope's field of view to the 40
  // expected below.
  const Vector3 scope = ScopeOffset();
  const Vector3 offset = container.LocalPosition();
  WaitUntilArmed();
  Events::AimActivateRequested.Call();  // the player starts aiming and tells the camera
  ASSERT_TRUE(behaviour.IsAiming);
  Frames(12);  // past 0.1 s
  EXPECT_NEAR(Vector3::Distance(container.LocalPosition(), scope), 0, 1e-3f);
  EXPECT_NEAR(camera.fieldOfView, 40, 1e-3f);
  Frames(30);  // the field of view stays where the tween left it
  EXPECT_NEAR(camera.fieldOfView, 40, 1e-3f);

  Events::AimActivateRequested.Call();  // and stops
  ASSERT_FALSE(behaviour.IsAiming);
  Frames(60);
  EXPECT_NEAR(Vector3::Distance(container.LocalPosition(), offset), 0, 1e-3f);
  EXPECT_NEAR(camera.fieldOfView, 60, 0.01f);
}

TEST_F(CameraFixture, LeavingAimEarlyStopsTheAimTweensWhereTheyAre) {
  TuneWeapon();
  Events::PlayerAimActivated.Call();
  // 0.05 s is half of the 0.1 s aim tween, so the field of view is caught between 60 and 40.
  Frames(3);
  EXPECT_TRUE(rig.ContainsSequence("aimS"));
  Events::PlayerAimDeactivated.Call();
  // The tween has to go within the event itself; left running, it would pull against the on-foot
  // easing.
  EXPECT_FALSE(rig.ContainsSequence("aimS"));
  const float fov = camera.fieldOfView;
  EXPECT_GT(fov, 40);
  EXPECT_LT(fov, 60);
  Frames(1);  // the on-foot state now eases it back up, nothing pulls it down
  EXPECT_GT(camera.fieldOfView, fov);
}

// --- driving ---------------------------------------------------------------------------------

struct DrivingFixture : CameraFixture {
  Node& car = world.ActiveScene().CreateNode("Car");
  DrivingFixture() {
    // Off the origin and turned by 90 degrees, so a rig that ignored the car's position or heading
    // would fail.
    car.SetPosition({10, 0, 20});
    car.SetEulerAngles({0, 90, 0});
    behaviour.IsDrivingVehicle = true;
    behaviour.DrivingVehicle = &car;
    // Gives the view a pitch that differs from the vehicle's normal 15, so that keeping it and
    // later leaving it can both be seen.
    InputController::VerticalRotation = -10;  // look down a little first
    Frames(3);
    InputController::VerticalRotation = 0;
  }
  // Where the camera settles: 8 m behind the pivot along its view.
  Vector3 BehindPivot() const { return pivot.Position() - pivot.Forward() * 8; }
};

TEST_F(DrivingFixture, GettingInKeepsTheViewThenEasesBehindTheVehicle) {
  // Saved in world space: on getting in, the rig jumps to the car and the pivot to its origin, yet
  // the picture must not jump.
  const Vector3 cameraAt = container.Position();
  const auto pivotTurn = pivot.Rotation();
  Events::PlayerGetInVehicle.Call();
  EXPECT_NEAR(Vector3::Distance(container.Position(), cameraAt), 0, 1e-4f);
  EXPECT_NEAR(Engine::Quaternion::Angle(pivot.Rotation(), pivotTurn), 0, 0.01f);
  EXPECT_NEAR(Vector3::Distance(rig.GetNode().Position(), car.Position()), 0, 1e-4f);
  EXPECT_EQ(pivot.LocalPosition(), Vector3::Zero());

  // No look input: the camera swings back behind the car at the normal pitch.
  Frames(180);
  EXPECT_NEAR(Pitch(pivot), 15, 0.05f);
  EXPECT_NEAR(Yaw(pivot), 90, 0.05f);
  EXPECT_NEAR(Vector3::Distance(container.Position(), BehindPivot()), 0, 0.01f);
  EXPECT_NEAR(camera.fieldOfView, 60, 0.01f);

  // The rig rides with the car.
  car.SetPosition({-5, 2, 0});
  car.SetEulerAngles({0, 180, 0});
  // One frame is enough because the pivot already rests at local yaw 0, so its world yaw follows
  // the car's directly.
  Frames(1);
  EXPECT_NEAR(Vector3::Distance(rig.GetNode().Position(), car.Position()), 0, 1e-4f);
  EXPECT_NEAR(std::fabs(Yaw(pivot)), 180, 0.05f);  // 180 may read back as -180
}

TEST_F(DrivingFixture, LookInputTurnsTheCameraUntilItHasRestedForMinTouchTime) {
  Events::PlayerGetInVehicle.Call();
  // 3 s without input let the camera settle behind the car, at local yaw 0 and pitch 15.
  Frames(180);
  InputController::HorizontalRotation = 30;
  InputController::VerticalRotation = 100;  // far up: clamped to the lowest pitch
  // Input lasts a single frame and acts without easing: yaw goes from 0 to 30, while pitch 15 -
  // 100 = -85 is held at -15.
  Frames(1);
  InputController::HorizontalRotation = InputController::VerticalRotation = 0;
  EXPECT_NEAR(Vessik::Core::CustomExtensions::WrapAngle(pivot.LocalEulerAngles().y), 30, 0.05f);
  EXPECT_NEAR(Pitch(pivot), -15, 0.05f);

  Frames(80);  // 1.33 s without input: still where the player left it
  EXPECT_NEAR(Vessik::Core::CustomExtensions::WrapAngle(pivot.LocalEulerAngles().y), 30, 0.05f);
  // 200 frames have now passed since the input, about 3.33 s, which leaves some 1.8 s for the
  // swing back after the wait.
  Frames(120);  // past 1.5 s: back behind the car
  EXPECT_NEAR(Vessik::Core::CustomExtensions::WrapAngle(pivot.LocalEulerAngles().y), 0, 0.05f);
  EXPECT_NEAR(Pitch(pivot), 15, 0.05f);
}

TEST_F(DrivingFixture, GettingOutPutsThePivotBackAndLevelsTheRig) {
  // Saved before getting in, because that sets the pivot's local position to zero.
  const Vector3 pivotAt = pivot.LocalPosition();
  car.SetEulerAngles({10, 90, 5});  // a car on a slope
  Events::PlayerGetInVehicle.Call();
  Frames(5);
  Events::PlayerGetOutVehicle.Call();
  EXPECT_EQ(pivot.LocalPosition(), pivotAt);
  // Read before another frame runs: the car's tilt of 10 and 5 degrees must be dropped by the
  // event itself.
  const Vector3 e = rig.GetNode().EulerAngles();
  EXPECT_NEAR(Vessik::Core::CustomExtensions::WrapAngle(e.x), 0, 1e-3f);
  EXPECT_NEAR(Vessik::Core::CustomExtensions::WrapAngle(e.z), 0, 1e-3f);
  Frames(2);
  EXPECT_NEAR(Vector3::Distance(rig.GetNode().Position(), player.Position()), 0, 1e-4f);
}

// --- set-up ---------------------------------------------------------------------------------

TEST_F(CameraFixture, ASpawnedCopyRunsOnItsOwnNodes) {
  Node& copyRoot = world.ActiveScene().Spawn(rig.GetNode());
  TPSCamera& copy = *copyRoot.GetComponent<TPSCamera>();
  // References inside the copied tree must point into the copy, while the target, which lies
  // outside it, stays the same player.
  ASSERT_TRUE(copy.pivot->IsChildOf(copyRoot));
  EXPECT_EQ(copy.target.Get(), &player);
  // With the original gone, the copy can pass only if it uses its own nodes; it also leaves one
  // rig turning the player.
  rig.GetNode().RemoveNow();
  player.SetPosition({2, 0, 2});
  InputController::HorizontalRotation = 3;
  Frames(10);
  EXPECT_NEAR(Vector3::Distance(copyRoot.Position(), player.Position()), 0, 1e-3f);
  EXPECT_NEAR(Yaw(copyRoot), 30, 0.01f);
  Events::PlayerDied.Call();
  EXPECT_STREQ(copy.CurrentState().Name(), "NoMovementState");
}

// A listener left behind by a removed camera would be called on freed memory at the
// next death: a replay must leave each of the camera's events as many subscribers
// as it found, and going home must leave none of the location's.
TEST(TPSCameraSetUp, AReplayLeavesNoSubscriptionBehind) {
  Engine::World world;
  world.Scenes().SetBuildList({{"Menu", [](Engine::Scene& s) { s.CreateNode("MenuRoot"); }},
                               {"Arena", [](Engine::Scene& s) {
                                  Brakka::BuildTestFloor(s);
                                  Brakka::BuildPlayerRig(s);
                                }}});
  const std::vector<Vessik::Core::Event<>*> events = {
      &Events::PlayerAimActivated, &Events::PlayerAimDeactivated, &Events::PlayerGetInVehicle,
      &Events::PlayerGetOutVehicle, &Events::PlayerCrouch, &Events::PlayerStand, &Events::PlayerFire,
      &Events::PlayerDied};
  auto counts = [&] {
    std::vector<int> n;
    // Counts every subscriber and not just the camera's, so the numbers mean something only when
    // compared with an earlier count.
    for (auto* e : events) n.push_back(e->SubscriberCount());
    return n;
  };
  // The baseline, taken before any scene is loaded.
  const std::vector<int> home = counts();
  world.Scenes().LoadScene(1);
  world.RunFrames(2, Dt);
  const std::vector<int> playing = counts();
  // Guards the checks below: if the arena subscribed nothing, equal counts would prove nothing.
  ASSERT_NE(playing, home);
  world.Scenes().LoadScene(1);  // what a replay does
  world.RunFrames(2, Dt);
  EXPECT_EQ(counts(), playing);
  world.Scenes().LoadScene(0);
  world.RunFrames(2, Dt);
  EXPECT_EQ(counts(), home);
}

TEST(TPSCameraSetUp, EditedSettingsAreBroughtIntoRange) {
  Brakka::PlayerCameraSettings p;
  p.normalFieldOfView = 200;
  p.standMaxAngle = 120;
  p.standMinAngle = 100;  // above the corrected max
  p.crouchMaxAngle = -100;
  p.crouchMinAngle = -120;
  // The maximum is corrected first and the minimum is then held to it: 120 becomes 90, and 100
  // comes down to that 90. The crouch pair, both below -90, ends with both at -90.
  p.Validate();
  EXPECT_EQ(p.normalFieldOfView, 179);
  EXPECT_EQ(p.standMaxAngle, 90);
  EXPECT_EQ(p.standMinAngle, 90);
  EXPECT_EQ(p.crouchMaxAngle, -90);
  EXPECT_EQ(p.crouchMinAngle, -90);

  Brakka::VehicleCameraSettings v;
  v.distanceToVehicle = -1;
  v.minTouchTime = -2;
  // x is the lower limit and y the upper. When they cross, the lower one gives way, so {50, 40}
  // becomes {40, 40}, and the normal pitch of 60 is then held to 40.
  v.vehiclePitchMinMax = {50, 40};
  v.normalVehiclePitch = 60;
  v.Validate();
  EXPECT_EQ(v.distanceToVehicle, 0);
  EXPECT_EQ(v.minTouchTime, 0);
  EXPECT_EQ(v.vehiclePitchMinMax.x, 40);
  EXPECT_EQ(v.vehiclePitchMinMax.y, 40);
  EXPECT_EQ(v.normalVehiclePitch, 40);
}

TEST(TPSCameraSetUp, AMissingNodeIsLoggedAndNothingBreaks) {
  Engine::World world;
  Engine::LogCapture log;
  // No node is assigned, so adding the component has to log the error once, before any frame runs.
  TPSCamera& rig = world.ActiveScene().CreateNode("Rig").AddComponent<TPSCamera>();
  EXPECT_EQ(log.CountContaining(Engine::LogLevel::Error, "TPSCamera: target, pivot"), 1);
  // These events and frames lead through crouching, driving and aiming with nothing to move; the
  // state must still switch as usual at the end.
  Events::PlayerCrouch.Call();
  Events::PlayerGetInVehicle.Call();
  world.RunFrames(3, Dt);
  Events::PlayerAimActivated.Call();
  world.RunFrames(3, Dt);
  EXPECT_STREQ(rig.CurrentState().Name(), "CameraPlayerAimingState");
}

}  // namespace
