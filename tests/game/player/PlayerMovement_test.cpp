/*
 * Checks how the player moves, jumps, crouches, makes noise, poses and sounds, measured on the
 * real rig as it is stepped frame by frame. Held input such as direction and run is written to the
 * static InputController, while single actions such as jump and crouch are raised as events.
 * Speeds are worked out from the change in position over a known number of frames, so they test
 * what physics really did and not a value the player reports. The last tests go beyond one player
 * under scripted control: a spawned copy with weapons of its own, and key presses that travel
 * through the input system.
 */
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Layers.h"
#include "game/input/DesktopInput.h"
#include "tests/game/player/PlayerFixture.h"

namespace PlayerTests {
namespace {

using Engine::Vector3;

TEST_F(PlayerFixture, StartsAsTheSceneInstanceStandingOnTheFloorWithItsStartWeaponDrawn) {
  Build();
  EXPECT_EQ(PlayerBehaviour::instance, player);
  EXPECT_TRUE(player->IsGrounded);
  EXPECT_NEAR(Position().y, 0, 0.1f);
  EXPECT_EQ(player->CurrentWeaponIndex, 0);
  EXPECT_EQ(player->CurrentWeaponBehaviour(), &Weapon(0));
  EXPECT_TRUE(Shown(0));
  EXPECT_FALSE(Shown(1));
  EXPECT_FALSE(player->IsUnarmedMode);
  EXPECT_FALSE(player->IsSwapingWeapon);
}

TEST_F(PlayerFixture, WithoutAStartWeaponItStartsUnarmedWithEveryWeaponHidden) {
  Build([](auto& o) { o.startWeapon = -1; });
  EXPECT_TRUE(player->IsUnarmedMode);
  EXPECT_EQ(player->CurrentWeaponIndex, -1);
  EXPECT_EQ(player->CurrentWeaponBehaviour(), nullptr);
  EXPECT_FALSE(Shown(0));
  EXPECT_FALSE(Shown(1));
  EXPECT_EQ(rig.animator->GetInt("WeaponMode"), -1);
}

TEST_F(PlayerFixture, ALayerOtherThanPlayerIsReportedOnceAndThePlayerStillWorks) {
  // The capture has to exist before Build, since the message is logged while the rig is set up and
  // run. A count of 1 also shows that it is not repeated in each of those frames.
  Engine::LogCapture log;
  Build([](auto& o) { o.configure = [](PlayerBehaviour& p) { p.GetNode().layer = Engine::Layers::Default; }; });
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "PlayerBehaviour: Player has to be layered as Player."), 1);
  InputController::VerticalMovement = 1;
  const Vector3 start = Position();
  Frames(30);
  // Half a second at 4 m/s is about 2 m; asking for more than 1 leaves room for the smoothed
  // start.
  EXPECT_GT(Position().z - start.z, 1.0f);
}

TEST_F(PlayerFixture, OnThePlayerLayerNothingIsLogged) {
  Engine::LogCapture log;
  Build();
  EXPECT_EQ(log.CountAt(Engine::LogLevel::Error), 0);
  EXPECT_EQ(log.CountAt(Engine::LogLevel::Warning), 0);
}

// Ground speed in metres per second over one second, after the smoothing has settled.
float GroundSpeed(PlayerScene& f, Vector3* direction = nullptr) {
  f.Frames(20);
  const Vector3 start = f.Position();
  // Sixty frames are exactly one second, so the distance covered is the speed itself.
  f.Frames(60);
  Vector3 d = f.Position() - start;
  d.y = 0;
  if (direction) *direction = d.Normalized();
  return d.Magnitude();
}

TEST_F(PlayerFixture, GroundSpeedsFollowTheStanceNotTheStickDeflection) {
  struct Case {
    const char* name;
    float forward, strafe;
    bool run, unarmed, crouch;
    float speed;
    Vector3 direction;
  } cases[] = {
      {"10% forward walks at full speed", 0.1f, 0, false, false, false, 4, {0, 0, 1}},
      {"full left strafe", 0, -1, false, false, false, 4, {-1, 0, 0}},
      {"diagonal is no faster", 1, 1, false, false, false, 4, {0.7071f, 0, 0.7071f}},
      {"armed sprint forward", 1, 0, true, false, false, 7, {0, 0, 1}},
      {"armed run backwards only walks", -1, 0, true, false, false, 4, {0, 0, -1}},
      {"unarmed run backwards sprints", -1, 0, true, true, false, 7, {0, 0, -1}},
      {"crouched forward", 1, 0, false, false, true, 2.5f, {0, 0, 1}},
      {"crouched run stays crouched speed", 1, 0, true, false, true, 2.5f, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerScene f;  // a fresh world per case
    f.Build([&](auto& o) { o.startWeapon = c.unarmed ? -1 : 0; });
    if (c.crouch) Events::CrouchRequested.Call();
    InputController::VerticalMovement = c.forward;
    InputController::HorizontalMovement = c.strafe;
    InputController::IsRun = c.run;
    Vector3 dir;
    EXPECT_NEAR(GroundSpeed(f, &dir), c.speed, 0.05f);
    EXPECT_NEAR(Vector3::Distance(dir, c.direction), 0, 0.01f);
    // 7 occurs in the table just for the sprinting cases, so the speed doubles as the expected
    // value of IsRunning.
    EXPECT_EQ(f.player->IsRunning, c.speed == 7);
    InputController::Reset();
  }
}

TEST_F(PlayerFixture, MovesAlongItsOwnAxesWhateverItsYaw) {
  Build([](auto& o) {
    o.yaw = 90;
    o.withCamera = false;
  });  // no camera to turn it back
  // The input is plain forward, so any movement along +X must come from the turned body.
  InputController::VerticalMovement = 1;
  Vector3 dir;
  EXPECT_NEAR(GroundSpeed(*this, &dir), 4, 0.05f);
  EXPECT_NEAR(dir.x, 1, 0.01f);  // forward turned 90 degrees is +X
}

TEST_F(PlayerFixture, AJumpRisesAtJumpSpeedForJumpTimeThenFallsFromTheResetSpeedGrowingWithGravity) {
  Build();
  std::vector<float> speeds;  // vertical speed of each frame, metres per second
  Events::JumpRequested.Call();
  float lastY = Position().y;
  for (int i = 0; i < 90; ++i) {
    Frames(1);
    speeds.push_back((Position().y - lastY) / kDt);
    lastY = Position().y;
  }
  // Counts the leading frames that rise at 8 m/s. A jump time of 0.25 s is 15 frames, and the
  // check allows one frame more or less.
  size_t rising = 0;
  while (rising < speeds.size() && std::fabs(speeds[rising] - 8) < 1e-2f) ++rising;
  EXPECT_NEAR(static_cast<float>(rising) * kDt, 0.25f, kDt + 1e-4f);
  // The fall speed started at 1.2 when the ground was left (during the rise) and
  // has grown by 9.81 per second ever since; it then keeps growing by 9.81 * dt a frame.
  const float first = -speeds[rising];
  // Works back from the first falling speed to the number of frames gravity has been adding 9.81 /
  // 60, about 0.16 each. After 15 frames, for example, the speed is 1.2 + 2.45 = 3.65 m/s.
  const float airborneFrames = (first - 1.2f) / (9.81f * kDt);
  // Gravity is added once per frame, so the result must be a whole number; a fraction would mean a
  // different starting speed or step.
  EXPECT_NEAR(airborneFrames, std::round(airborneFrames), 0.05f);
  EXPECT_GT(airborneFrames, 0);
  // Gravity cannot have been counting for longer than the player has been off the ground.
  EXPECT_LE(airborneFrames, static_cast<float>(rising) + 1);
  // These frames are still well above the floor: the rise gains about 2 m and the first ten
  // falling frames use up roughly 0.7 m of it.
  for (size_t i = rising + 1; i < rising + 10; ++i) EXPECT_NEAR(-speeds[i] - -speeds[i - 1], 9.81f * kDt, 1e-2f);
  // It comes back down and lands.
  Frames(60);
  EXPECT_TRUE(player->IsGrounded);
  EXPECT_NEAR(Position().y, 0, 0.1f);
}

TEST_F(PlayerFixture, TheJumpClipMarksTheJumpAndTheLandingPlaysItsSound) {
  Build();
  Events::JumpRequested.Call();
  EXPECT_EQ(rig.audio->clip, player->sounds.JumpSound);
  EXPECT_EQ(player->Noise(), 7);
  bool sawJumping = false;
  // Waits for IsJumping to be seen and then to end. Testing only for its end could stop at once,
  // because the flag follows the clip and may not be set in the first frame. The limit of 120
  // frames keeps a failure from looping forever.
  for (int i = 0; i < 120 && !(sawJumping && !player->IsJumping); ++i) {
    Frames(1);
    sawJumping |= player->IsJumping;
    if (player->IsJumping) {
      EXPECT_FALSE(player->IsRunning);
    }
  }
  EXPECT_TRUE(sawJumping);
  EXPECT_FALSE(player->IsJumping);
  EXPECT_EQ(rig.audio->clip, player->sounds.LandSound);
}

TEST_F(PlayerFixture, JumpRequestsThatDoNotJump) {
  Build();
  // Airborne: a second request during the jump is ignored.
  Events::JumpRequested.Call();
  Frames(10);
  const float y = Position().y;
  Events::JumpRequested.Call();
  Frames(30);
  EXPECT_LT(Position().y, y + 8 * 0.25f);  // no second rise
  // Long enough to land, so the crouching half starts from the floor.
  Frames(90);

  // Crouched: the request only stands the player up.
  Events::CrouchRequested.Call();
  ASSERT_TRUE(player->IsCrouching);
  Events::JumpRequested.Call();
  EXPECT_FALSE(player->IsCrouching);
  // A real jump would be about 0.67 m up after five frames, far outside the tolerance below.
  Frames(5);
  EXPECT_NEAR(Position().y, 0, 0.1f);
}

TEST_F(PlayerFixture, AJumpRequestWhileAimingInTheAirEndsAimingWithoutJumping) {
  TestSupport::EventJournal journal{{&Events::PlayerAimDeactivated}};
  Build();
  Events::JumpRequested.Call();
  // Twelve frames are 0.2 s, still within the 0.25 s rise, so the aim request is made in the air.
  Frames(12);
  ASSERT_FALSE(player->IsGrounded);
  Events::AimActivateRequested.Call();
  ASSERT_TRUE(player->IsAiming);
  Frames(20);  // the rise is over, still in the air
  ASSERT_FALSE(player->IsGrounded);
  const float y = Position().y;
  Events::JumpRequested.Call();
  EXPECT_FALSE(player->IsAiming);
  EXPECT_EQ(journal.CountOf("PlayerAimDeactivated"), 1);
  Frames(1);
  // A new jump would have lifted the player by about 0.13 m in this frame; being lower shows that
  // the request was spent on ending the aim.
  EXPECT_LT(Position().y, y);
}

TEST_F(PlayerFixture, CrouchLowersTheCapsuleAndStandingRestoresIt) {
  TestSupport::EventJournal journal{{&Events::PlayerCrouch, &Events::PlayerStand}};
  Build();
  Engine::CharacterController& cc = *rig.controller;
  const float height = cc.height;
  const Vector3 center = cc.center;
  Events::CrouchRequested.Call();
  EXPECT_TRUE(player->IsCrouching);
  EXPECT_TRUE(rig.animator->GetBool("IsCrouch"));
  EXPECT_EQ(cc.height, 1.2f);
  // The centre sits at half of the 1.2 height, which keeps the bottom of the capsule at the feet.
  // Any other centre would lift the player or push the capsule into the floor.
  EXPECT_EQ(cc.center, Vector3(0, 0.6f, 0));
  Frames(10);
  EXPECT_TRUE(player->IsGrounded);
  EXPECT_NEAR(Position().y, 0, 0.1f);
  Events::CrouchRequested.Call();
  EXPECT_FALSE(player->IsCrouching);
  EXPECT_FALSE(rig.animator->GetBool("IsCrouch"));
  EXPECT_EQ(cc.height, height);
  EXPECT_EQ(cc.center, center);
  EXPECT_EQ(journal.names, (std::vector<std::string>{"PlayerCrouch", "PlayerStand"}));
}

TEST_F(PlayerFixture, WhileDrivingTheMovementStepsAndTheirAnimatorWritesStandStill) {
  Build();
  InputController::VerticalMovement = 1;
  Frames(10);
  const float forward = rig.animator->GetFloat("Forward");
  player->IsDrivingVehicle = true;
  const Vector3 start = Position();
  // The input is reversed, so a movement step that still ran would change both the position and
  // the animator's Forward value.
  InputController::VerticalMovement = -1;
  Events::CrouchRequested.Call();
  Events::JumpRequested.Call();
  Frames(30);
  EXPECT_EQ(Position(), start);
  EXPECT_EQ(rig.animator->GetFloat("Forward"), forward);
  EXPECT_FALSE(player->IsCrouching);
  EXPECT_EQ(player->Noise(), 30);
}

// The order of the rules shows where two apply: crouching while moving gives 3 and not 5, and
// firing overrides both with 30.
TEST_F(PlayerFixture, NoiseFollowsTheFirstRuleThatApplies) {
  Build();
  EXPECT_EQ(player->Noise(), 0);
  InputController::VerticalMovement = 1;
  Frames(5);
  EXPECT_EQ(player->Noise(), 5);
  Events::CrouchRequested.Call();
  EXPECT_EQ(player->Noise(), 3);
  Events::FireRequested.Call();
  EXPECT_EQ(player->Noise(), 30);
  InputController::VerticalMovement = 0;
  // The firing flag lasts two frames, so ten are enough to lose it. The player is still crouched
  // here, and the 0 shows that crouching makes noise only when moving.
  Frames(10);
  EXPECT_EQ(player->Noise(), 0);
  Weapon(0).BulletsInMag = 10;
  Events::ReloadRequested.Call();
  // With no movement input, this 3 comes from the reload and not from the crouched walk.
  EXPECT_EQ(player->Noise(), 3);
}

TEST_F(PlayerFixture, AnUnsetClipIsLoggedAndPlaysNothing) {
  Build([](auto& o) { o.configure = [](PlayerBehaviour& p) { p.sounds.JumpSound = nullptr; }; });
  // Started after Build, so messages from setting up the rig are not counted.
  Engine::LogCapture log;
  Events::JumpRequested.Call();
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "PlayerBehaviour: AudioClip is not settuped."), 1);
  EXPECT_FALSE(rig.audio->IsPlaying());
  Frames(5);
  // Five frames at 8 m/s are about 0.67 m, so the height proves that a missing sound does not
  // cancel the jump.
  EXPECT_GT(Position().y, 0.3f);  // the jump itself happens
}

TEST_F(PlayerFixture, TheWeaponRaisedPoseTurnsTheSpineTowardTheLookAtPoint) {
  Build([](auto& o) { o.withCamera = false; });
  Frames(1);
  // Nobody requested aiming: the animator's IsAiming stands for the raised weapon pose and is not
  // the same as the player's own IsAiming.
  EXPECT_TRUE(rig.animator->GetBool("IsAiming"));
  const Vector3 toTarget = (rig.lookAt->Position() - rig.spine->Position()).Normalized();
  // A dot product above 0.999 means the two directions are less than about 3 degrees apart.
  EXPECT_GT(Vector3::Dot(rig.spine->Forward(), toTarget), 0.999f);
  // Sprinting lowers the weapon: no pose and the spine back at rest.
  InputController::VerticalMovement = 1;
  InputController::IsRun = true;
  Frames(5);
  ASSERT_TRUE(player->IsRunning);
  EXPECT_FALSE(rig.animator->GetBool("IsAiming"));
  EXPECT_EQ(rig.spine->LocalRotation(), Engine::Quaternion::Identity());
}

TEST_F(PlayerFixture, TheLeftHandHoldsTheForeGripOnlyWhileAWeaponIsReady) {
  Build();
  Frames(1);
  const Engine::Node& grip = *Weapon(0).LeftHandIk;
  EXPECT_EQ(rig.animator->IKPositionWeight(Engine::IKGoal::LeftHand), 1);
  EXPECT_NEAR(Vector3::Distance(rig.leftHand->Position(), grip.Position()), 0, 1e-3f);
  // Room in the magazine is needed for the reload to be accepted, and the reload is what makes the
  // hand let go of the grip.
  Weapon(0).BulletsInMag = 10;
  Events::ReloadRequested.Call();
  Frames(1);
  EXPECT_EQ(rig.animator->IKPositionWeight(Engine::IKGoal::LeftHand), 0);
}

TEST_F(PlayerFixture, ASpawnedCopyIsAPlayerOfItsOwnWithItsOwnWeapons) {
  Build([](auto& o) { o.withCamera = false; });
  Engine::Node& copyNode = scene.Spawn(*rig.node, Vector3(5, 0, 0), Engine::Quaternion::Identity());
  PlayerBehaviour* copy = copyNode.GetComponent<PlayerBehaviour>();
  ASSERT_NE(copy, nullptr);
  // The instance pointer follows the newest player, so after a spawn it no longer names the
  // original.
  EXPECT_EQ(PlayerBehaviour::instance, copy);
  PlayerWeapon* copyRifle = copy->weaponSettings.AllWeapons[0].Get();
  ASSERT_NE(copyRifle, nullptr);
  // The slots of the copy must point to the weapons under its own node. If they still referred to
  // the original's rifle, both players would fire from one magazine.
  EXPECT_NE(copyRifle, &Weapon(0));
  EXPECT_TRUE(copyRifle->GetNode().IsChildOf(copyNode));
  EXPECT_EQ(copy->Controller(), copyNode.GetComponent<Engine::CharacterController>());
  // The same 45 frames that Build uses, giving the copy time to finish drawing its start weapon.
  Frames(45);
  EXPECT_EQ(copy->CurrentWeaponBehaviour(), copyRifle);
  EXPECT_EQ(player->CurrentWeaponBehaviour(), &Weapon(0));
  // A request reaches both players; each fires its own weapon.
  Events::FireRequested.Call();
  EXPECT_EQ(copyRifle->BulletsInMag, 29);
  EXPECT_EQ(Weapon(0).BulletsInMag, 29);
}

TEST_F(PlayerFixture, KeyboardInputWalksAndJumpsThePlayer) {
  Engine::ScriptedInput script;
  world.GetModule<Engine::InputSystem>().SetSource(&script);
  scene.CreateNode("Input").AddComponent<Brakka::DesktopInput>([](Brakka::DesktopInput& d) {
    d.isCursorLocked = false;
  });
  Build();
  const Vector3 start = Position();
  // Taken after Build, because the script goes by absolute frame numbers and Build has already
  // used up some of them.
  const uint64_t next = world.Time().frameCount + 1;
  script.At(next).Press(Engine::Key::W);
  script.At(next + 60).Press(Engine::Key::Space);
  // Walks for 60 frames, about 4 m, and leaves roughly ten for the jump, which is then still
  // rising and more than 1 m up.
  Frames(70);
  EXPECT_GT(Position().z - start.z, 2.0f);
  EXPECT_GT(Position().y, 0.5f);
  // The script is a local while the world belongs to the fixture and outlives it, so the input
  // system must let go of it before the test returns.
  world.GetModule<Engine::InputSystem>().SetSource(nullptr);
}

}  // namespace
}  // namespace PlayerTests
