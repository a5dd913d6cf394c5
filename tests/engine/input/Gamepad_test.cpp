/*
 * Checks how raw stick and trigger values are shaped, and how the gamepad system follows
 * controllers being plugged in and pulled. The shaping tests are plain function calls. The others
 * use virtual pads: a test sets a pad's state, steps the world one frame and then reads axes,
 * buttons and the connection flags, which change only with a frame. The system reads nothing until
 * it is started.
 */
#include "engine/input/Gamepad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/VirtualPad.h"

using namespace Engine;

namespace {

// The length of the stick vector is shaped, not each axis. What lies past the dead zone is
// rescaled to 0..1 and raised to the exponent: for 0.6 with a zone of 0.2 that is 0.4 / 0.8 = 0.5,
// squared 0.25. Lengths above 1 are capped, so (1, 1) comes out with length 1.
TEST(ShapeStick, DeadZoneThenCurveKeepingTheDirection) {
  struct Case {
    const char* what;
    Vector2 raw;
    float deadZone, exponent;
    Vector2 shaped;
  } cases[] = {
      {"resting drift reads centred", {0.1f, -0.12f}, 0.2f, 2, {0, 0}},
      {"the dead zone's rim is still zero", {0.2f, 0}, 0.2f, 2, {0, 0}},
      {"full travel is full", {0, 1}, 0.2f, 2, {0, 1}},
      {"halfway past the zone, squared", {0, -0.6f}, 0.2f, 2, {0, -0.25f}},
      {"linear curve", {0.6f, 0}, 0.2f, 1, {0.5f, 0}},
      {"a diagonal at the rim goes no faster than straight", {1, 1}, 0.2f, 2, {0.7071f, 0.7071f}},
      {"a diagonal's small axis is not cut off on its own", {0.9f, 0.15f}, 0.2f, 1, {0.8784f, 0.1464f}},
      {"no dead zone", {0.05f, 0}, 0, 1, {0.05f, 0}},
      {"garbage reads centred", {std::numeric_limits<float>::quiet_NaN(), 0}, 0.2f, 2, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vector2 s = ShapeStick(c.raw, c.deadZone, c.exponent);
    EXPECT_NEAR(s.x, c.shaped.x, 1e-3f);
    EXPECT_NEAR(s.y, c.shaped.y, 1e-3f);
  }
  EXPECT_EQ(ShapeTrigger(0.05f, 0.1f), 0);
  // (0.55 - 0.1) / 0.9 = 0.5: the trigger's travel past its dead zone is stretched to the full
  // range.
  EXPECT_NEAR(ShapeTrigger(0.55f, 0.1f), 0.5f, 1e-5f);
  EXPECT_EQ(ShapeTrigger(1, 0.1f), 1);
}

struct Pads : testing::Test {
  // Held by pointer so that a test can destroy the world before its end. The reference below
  // points into it and must not be used after that.
  std::unique_ptr<World> world = std::make_unique<World>();
  GamepadSystem& pads = world->GetModule<GamepadSystem>();
  void Frame() { world->Step(1.0f / 60); }
};

TEST_F(Pads, UntilStartedNothingIsRead) {
  Frame();
  EXPECT_FALSE(pads.Started());
  EXPECT_FALSE(pads.Connected());
  EXPECT_EQ(pads.Axis(GamepadAxis::LeftX), 0);
}

TEST_F(Pads, HotPlugWithoutAWindow) {
  ASSERT_TRUE(pads.Start());
  LogCapture log;
  auto first = std::make_unique<TestSupport::VirtualPad>();
  Frame();
  ASSERT_TRUE(pads.Connected());
  EXPECT_TRUE(pads.ConnectedThisFrame());
  EXPECT_EQ(log.CountContaining(LogLevel::Info, "\" connected"), 1);

  first->LeftStick(0.5f, 1);
  first->LeftTrigger(1);
  first->Button(SDL_CONTROLLER_BUTTON_A, true);
  Frame();
  EXPECT_NEAR(pads.Axis(GamepadAxis::LeftX), 0.5f, 1e-3f);
  EXPECT_NEAR(pads.Axis(GamepadAxis::LeftY), 1, 1e-3f);  // up reads positive
  EXPECT_NEAR(pads.Axis(GamepadAxis::LeftTrigger), 1, 1e-3f);
  EXPECT_TRUE(pads.ButtonPressed(GamepadButton::South));
  // The pad's state has not changed since the last frame, so the press edge is gone while the
  // button still reads as held.
  Frame();
  EXPECT_TRUE(pads.ButtonHeld(GamepadButton::South));
  EXPECT_FALSE(pads.ButtonPressed(GamepadButton::South));

  // A second pad waits while the first is in use.
  TestSupport::VirtualPad second;
  // The trigger is pulled before the second pad is taken on, so this axis tells which pad is being
  // read: 0 while the first is in use, 1 once the second has taken over.
  second.RightTrigger(1);
  Frame();
  EXPECT_EQ(pads.Axis(GamepadAxis::RightTrigger), 0);

  // Pulled with the button held and the stick pushed: everything lets go in that frame.
  first->Unplug();
  Frame();
  EXPECT_TRUE(pads.DisconnectedThisFrame());
  EXPECT_TRUE(pads.ButtonReleased(GamepadButton::South));
  EXPECT_FALSE(pads.ButtonHeld(GamepadButton::South));
  EXPECT_EQ(pads.Axis(GamepadAxis::LeftY), 0);
  EXPECT_EQ(log.CountContaining(LogLevel::Info, "\" disconnected"), 1);
  // The same frame takes the other pad on.
  EXPECT_TRUE(pads.Connected());
  EXPECT_NEAR(pads.Axis(GamepadAxis::RightTrigger), 1, 1e-3f);

  second.Unplug();
  Frame();
  EXPECT_FALSE(pads.Connected());
  // The second pad was lost in the frame before; one more frame must clear the flag.
  Frame();
  EXPECT_FALSE(pads.DisconnectedThisFrame());
  first.reset();
  world.reset();  // stops the subsystem with nothing open: no crash, no leak
}

}  // namespace
