// A virtual pad plays a short match on the real player rig, headless: plugged in
// mid-run, it walks, looks, aims and fires, drives, and is pulled out while the
// player runs forward firing.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "game/input/DesktopInput.h"
#include "game/input/GamepadInput.h"
#include "support/VirtualPad.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

using namespace PlayerTests;
using Brakka::DesktopInput;
using Brakka::GamepadInput;
using Engine::Vector3;

struct PadMatch : PlayerFixture {
  Engine::ScriptedInput keyboard;  // present and idle: the pad shares the controls with it
  GamepadInput* pad = nullptr;
  Engine::GamepadSystem* pads = nullptr;
  TestSupport::EventJournal journal{{&Events::FireRequested, &Events::JumpRequested, &Events::AimActivateRequested,
                                     &Events::PlayerFire, &Events::UseVehicleRequested}};

  void SetUp() override {
    PlayerFixture::SetUp();
    world.GetModule<Engine::InputSystem>().SetSource(&keyboard);
    pads = &world.GetModule<Engine::GamepadSystem>();
    ASSERT_TRUE(pads->Start());
    // The input sources come first in the scene, as the arena builds them.
    Engine::Node& input = scene.CreateNode("Input");
    input.AddComponent<DesktopInput>([](DesktopInput& d) { d.isCursorLocked = false; });
    pad = &input.AddComponent<GamepadInput>([](GamepadInput& g) { g.lookSensitivity = 180; });
    Build();
    pad->player = player;
  }
  void TearDown() override {
    world.GetModule<Engine::InputSystem>().SetSource(nullptr);
    PlayerFixture::TearDown();
  }
  float Travel(int frames) {
    const Vector3 start = Position();
    Frames(frames);
    Vector3 d = Position() - start;
    d.y = 0;
    return d.Magnitude();
  }
};

TEST_F(PadMatch, PlugMoveLookAimFireThenUnplugMidRun) {
  Engine::LogCapture log;
  TestSupport::VirtualPad stick;
  Frames(2);
  ASSERT_TRUE(pads->Connected());

  // Resting sticks and triggers do nothing: the player stands.
  EXPECT_LT(Travel(30), 0.01f);
  EXPECT_EQ(journal.CountOf("FireRequested"), 0);

  // A light push sits on the flat part of the curve; a full one walks at 4 m/s.
  stick.LeftStick(0, 0.6f);
  Frames(1);
  EXPECT_NEAR(InputController::VerticalMovement, 0.25f, 0.01f);
  stick.LeftStick(0, 1);
  Frames(20);
  EXPECT_NEAR(Travel(60), 4.0f, 0.4f);

  // The right stick turns at the saved speed: 180 degrees a second, 3 a frame.
  stick.LeftStick(0, 0);
  stick.RightStick(1, 0);
  Frames(1);
  EXPECT_NEAR(InputController::HorizontalRotation, 3.0f, 0.01f);
  stick.RightStick(0, 0);
  Frames(1);
  EXPECT_EQ(InputController::HorizontalRotation, 0);

  // The left trigger aims while pulled; the right one fires every frame it is held.
  journal.names.clear();
  stick.LeftTrigger(1);
  Frames(2);
  EXPECT_TRUE(player->IsAiming);
  stick.RightTrigger(1);
  Frames(30);
  EXPECT_EQ(journal.CountOf("FireRequested"), 30);
  EXPECT_GT(journal.CountOf("PlayerFire"), 0);
  stick.RightTrigger(0);
  stick.LeftTrigger(0);
  Frames(2);
  EXPECT_FALSE(player->IsAiming);
  EXPECT_EQ(journal.CountOf("AimActivateRequested"), 2);  // one to aim, one to stop

  // South jumps.
  journal.names.clear();
  stick.Button(SDL_CONTROLLER_BUTTON_A, true);
  Frames(1);
  stick.Button(SDL_CONTROLLER_BUTTON_A, false);
  Frames(40);
  EXPECT_EQ(journal.CountOf("JumpRequested"), 1);

  // Mid-match: running forward, aiming and firing, the cable comes out.
  stick.LeftStick(0, 1);
  stick.Button(SDL_CONTROLLER_BUTTON_LEFTSTICK, true);
  stick.LeftTrigger(1);
  stick.RightTrigger(1);
  Frames(30);
  ASSERT_TRUE(InputController::IsRun);
  ASSERT_TRUE(player->IsAiming);
  stick.Unplug();
  journal.names.clear();
  Frames(1);
  EXPECT_FALSE(pads->Connected());
  EXPECT_EQ(InputController::VerticalMovement, 0);
  EXPECT_FALSE(InputController::IsRun);
  EXPECT_FALSE(player->IsAiming);
  Frames(30);                     // the walk eases out
  EXPECT_LT(Travel(30), 0.01f);   // and the player stands
  EXPECT_EQ(journal.CountOf("FireRequested"), 0);
  EXPECT_TRUE(player->IsAlive);
  EXPECT_EQ(log.CountContaining(Engine::LogLevel::Info, "\" disconnected"), 1);
  EXPECT_EQ(log.CountAt(Engine::LogLevel::Error), 0);
}

TEST_F(PadMatch, TheLeftShoulderHoldsTheWheelOpenAndTheRightStickPointsAtASlot) {
  TestSupport::EventJournal wheel{{&Events::WeaponChooseStartRequest, &Events::WeaponChooseFinishRequest}};
  Engine::InputSystem& input = world.GetModule<Engine::InputSystem>();
  TestSupport::VirtualPad stick;
  Frames(2);
  input.LockCursor();
  stick.Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
  Frames(2);
  EXPECT_EQ(wheel.names, std::vector<std::string>{"WeaponChooseStartRequest"});
  EXPECT_FALSE(input.IsCursorLocked());
  // Pointing right puts the cursor on the wheel's right-hand slot; the view stays put.
  stick.RightStick(1, 0);
  Frames(2);
  const Engine::Vector2 screen = input.ScreenSize();
  EXPECT_NEAR(input.MousePosition().x, screen.x / 2 + pad->wheelRadius * screen.y, 1);
  EXPECT_NEAR(input.MousePosition().y, screen.y / 2, 1);
  EXPECT_EQ(InputController::HorizontalRotation, 0);  // the moved cursor is no mouse look either
  // Let go with the stick still pointing: the last cursor move does not turn the view as it arrives.
  stick.Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
  Frames(1);
  EXPECT_EQ(wheel.CountOf("WeaponChooseFinishRequest"), 1);
  EXPECT_TRUE(input.IsCursorLocked());
  EXPECT_NEAR(InputController::HorizontalRotation, 3.0f, 0.01f);  // the stick's own look, nothing of the jump
}

TEST_F(PadMatch, InACarTheTriggersDriveAndTheStickSteers) {
  TestSupport::VirtualPad stick;
  Frames(2);
  // What the player's side of getting in sets; the car itself is not needed for the controls.
  player->IsDrivingVehicle = true;
  struct Case {
    const char* what;
    float right, left, steer;
    bool brake;
    float vertical, horizontal;
  } cases[] = {
      {"full throttle", 1, 0, 0, false, 1, 0},
      {"reverse", 0, 1, 0, false, -1, 0},
      {"both triggers cancel", 1, 1, 0, false, 0, 0},
      {"steer right at full lock", 0.5f, 0, 1, false, 0.457f, 1},
      {"hand brake on South", 0, 0, 0, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    journal.names.clear();
    stick.RightTrigger(c.right);
    stick.LeftTrigger(c.left);
    stick.LeftStick(c.steer, 0);
    stick.Button(SDL_CONTROLLER_BUTTON_A, c.brake);
    Frames(1);
    EXPECT_NEAR(InputController::VerticalMovement, c.vertical, 0.01f);
    EXPECT_NEAR(InputController::HorizontalMovement, c.horizontal, 0.01f);
    EXPECT_EQ(InputController::IsBrakePressed, c.brake);
    EXPECT_EQ(journal.CountOf("FireRequested") + journal.CountOf("JumpRequested"), 0);  // nor fire nor jump
  }
  // Unplugged at the wheel: the car gets no more throttle and the brake lets go.
  stick.RightTrigger(1);
  stick.Button(SDL_CONTROLLER_BUTTON_A, true);
  Frames(1);
  stick.Unplug();
  Frames(1);
  EXPECT_EQ(InputController::VerticalMovement, 0);
  EXPECT_FALSE(InputController::IsBrakePressed);
  player->IsDrivingVehicle = false;
}

}  // namespace
