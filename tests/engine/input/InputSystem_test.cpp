/*
 * Checks what the game reads from the input system after each frame: key and button edges, mouse
 * motion, smoothed axes, the cursor lock and touches. A scripted source stands in for the window.
 * A test files events under frame numbers, steps the world and reads the state that frame
 * produced. Edges, motion and scrolling belong to one frame, while held keys, positions and axis
 * values carry over, so most checks depend on the exact number of frames stepped before them.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"

using namespace Engine;

namespace {

class InputFixture : public testing::Test {
 protected:
  void SetUp() override { input.SetSource(&script); }
  // The first step of a new world is frame 1, so the numbers given to the script's At match the
  // world's frame count.
  void Frame() { world.Step(1.0f / 60.0f); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  World world;
  InputSystem& input = world.GetModule<InputSystem>();
  ScriptedInput script;
};

using InputKeys = InputFixture;
using InputMouse = InputFixture;
using InputAxes = InputFixture;
using InputCursor = InputFixture;
using InputTouches = InputFixture;

// What the three queries must answer for one key after the given frame.
struct EdgeRow {
  int frame;
  Key key;
  bool pressed, held, released;
};

TEST_F(InputKeys, EdgesLastOneFrameAndHeldLastsBetween) {
  script.At(2).Press(Key::W);
  script.At(4).Release(Key::W);
  // Pressed and released are both true in that frame and held is false. Code that looks only at
  // held would miss such a tap.
  script.At(6).Press(Key::G).Release(Key::G);  // down and up before one frame
  script.At(8).Press(Key::Space);
  script.At(9).Press(Key::Space);  // a repeated down is not a new press
  script.At(10).ReleaseAll();      // focus lost
  const EdgeRow rows[] = {
      {1, Key::W, false, false, false},     {2, Key::W, true, true, false},
      {3, Key::W, false, true, false},      {4, Key::W, false, false, true},
      {5, Key::W, false, false, false},     {6, Key::G, true, false, true},
      {7, Key::G, false, false, false},     {8, Key::Space, true, true, false},
      {9, Key::Space, false, true, false},  {10, Key::Space, false, false, true},
      {11, Key::Space, false, false, false},
  };
  // The world only steps forward, so the rows have to stay in rising frame order.
  for (const EdgeRow& r : rows) {
    while (static_cast<int>(world.Time().frameCount) < r.frame) Frame();
    SCOPED_TRACE(testing::Message() << "frame " << r.frame);
    EXPECT_EQ(input.KeyPressed(r.key), r.pressed);
    EXPECT_EQ(input.KeyHeld(r.key), r.held);
    EXPECT_EQ(input.KeyReleased(r.key), r.released);
  }
  // None, Count and the arbitrary 250 are not keys that can be held. The query has to answer false
  // for them instead of relying on the caller to pass a real key.
  EXPECT_FALSE(input.KeyHeld(Key::None));
  EXPECT_FALSE(input.KeyHeld(Key::Count));
  EXPECT_FALSE(input.KeyHeld(static_cast<Key>(250)));
}

TEST_F(InputMouse, ButtonsHaveEdgesAndMotionCountsPerFrame) {
  script.At(1).MouseTo({100, 100});  // first report: a position, no motion
  // Both moves fall into one frame and add up: from (100, 100) by way of (104, 100) to (110, 95)
  // is (10, -5).
  script.At(2).MouseTo({104, 100}).MouseTo({110, 95}).MouseDown(MouseButton::Right);
  script.At(3).Wheel(1);
  script.At(4).MouseUp(MouseButton::Right);

  Frame();
  EXPECT_EQ(input.MousePosition(), Vector2(100, 100));
  EXPECT_EQ(input.MouseMotion(), Vector2(0, 0));
  Frame();
  EXPECT_EQ(input.MouseMotion(), Vector2(10, -5));
  EXPECT_NEAR(Input::GetAxis("Mouse X"), 1.0f, 1e-6f);  // 0.1 per pixel
  EXPECT_NEAR(Input::GetAxis("Mouse Y"), -0.5f, 1e-6f);
  EXPECT_TRUE(input.MouseButtonPressed(MouseButton::Right));
  EXPECT_FALSE(input.MouseButtonHeld(MouseButton::Left));
  Frame();
  // No movement was reported in this frame, so the motion is back at zero although the position
  // stays.
  EXPECT_EQ(input.MouseMotion(), Vector2(0, 0));
  EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
  EXPECT_NEAR(input.GetAxis("Mouse ScrollWheel"), 0.1f, 1e-6f);
  EXPECT_TRUE(input.MouseButtonHeld(MouseButton::Right));
  EXPECT_FALSE(input.MouseButtonPressed(MouseButton::Right));
  Frame();
  EXPECT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.0f);
  EXPECT_TRUE(input.MouseButtonReleased(MouseButton::Right));
  EXPECT_FALSE(input.MouseButtonHeld(MouseButton::Right));
  // Button numbers outside the range must read as not held and not pressed, on either side of it.
  EXPECT_FALSE(input.MouseButtonHeld(3));
  EXPECT_FALSE(input.MouseButtonPressed(-1));
}

TEST_F(InputAxes, VerticalRisesWhileWIsHeldAndFallsBackAfter) {
  script.At(1).Press(Key::W);
  script.At(31).Release(Key::W);
  float previous = 0;
  for (int frame = 1; frame <= 30; ++frame) {
    Frame();
    const float v = input.GetAxis("Vertical");
    // The axis rises by 3 a second, 0.05 a frame: 0.5 after 10 frames, 1 after 20, and then it
    // stays at the cap. The raw value is 1 from the first frame.
    EXPECT_NEAR(v, std::min(1.0f, frame * 3.0f / 60.0f), 1e-4f) << "frame " << frame;
    EXPECT_GE(v, previous);
    EXPECT_EQ(input.GetAxisRaw("Vertical"), 1.0f);
    previous = v;
  }
  Frame();
  // The first frame after the release already falls by one step, 1 - 0.05, while the raw value
  // drops to 0 at once.
  EXPECT_NEAR(input.GetAxis("Vertical"), 0.95f, 1e-4f);
  EXPECT_EQ(input.GetAxisRaw("Vertical"), 0.0f);
  // With the step above this makes 20 frames of 0.05, just enough to come down from 1 to 0.
  Frames(19);
  EXPECT_NEAR(input.GetAxis("Vertical"), 0.0f, 1e-4f);
  Frames(5);
  EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);  // stays at rest, never overshoots
}

TEST_F(InputAxes, ReversingSnapsThroughZeroAndOpposingKeysCancel) {
  script.At(1).Press(Key::D);
  script.At(11).Release(Key::D).Press(Key::Left);
  script.At(12).Press(Key::D);
  Frames(10);
  // 10 frames of 0.05 in the positive direction.
  EXPECT_NEAR(input.GetAxis("Horizontal"), 0.5f, 1e-4f);
  Frame();
  EXPECT_NEAR(input.GetAxis("Horizontal"), -0.05f, 1e-4f);  // not 0.45: it jumped to 0 first
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), -1.0f);
  Frame();
  // D and Left are both down now and cancel out. The smoothed value then falls back as if no key
  // were held, from -0.05 by one step to 0.
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0.0f);
  EXPECT_NEAR(input.GetAxis("Horizontal"), 0.0f, 1e-4f);
}

TEST_F(InputAxes, UnknownNamesLogOnceAndAxesCanBeAddedOrReplaced) {
  LogCapture log;
  // The unknown name is asked for three times through two functions. Each call gives 0, but the
  // name is logged only once, since games ask every frame.
  EXPECT_EQ(input.GetAxis("Jump"), 0.0f);
  EXPECT_EQ(input.GetAxis("Jump"), 0.0f);
  EXPECT_EQ(input.GetAxisRaw("Jump"), 0.0f);
  EXPECT_EQ(log.CountContaining(LogLevel::Error, "'Jump'"), 1);
  EXPECT_EQ(log.CountContaining(LogLevel::Error, "InputSystem: "), 1);

  // A new name adds an axis and a known one replaces it: "Mouse X" now counts 0.5 per pixel, so 10
  // pixels give 5.
  input.SetAxis(InputAxis::Keys("Lean", Key::Q, Key::E, Key::None, Key::None));
  input.SetAxis(InputAxis::Mouse("Mouse X", InputAxis::Source::MouseX, 0.5f));
  // The first mouse report sets only the position. The motion comes from the second, in frame 2.
  script.At(1).Press(Key::E).MouseTo({0, 0});
  script.At(2).MouseTo({10, 0});
  Frames(2);
  EXPECT_EQ(input.GetAxisRaw("Lean"), 1.0f);
  EXPECT_NEAR(input.GetAxis("Mouse X"), 5.0f, 1e-6f);
  EXPECT_EQ(log.CountAt(LogLevel::Error), 1);
}

TEST_F(InputCursor, LockingCentresAndHidesAndTellsTheHook) {
  std::vector<std::pair<bool, bool>> calls;
  // The hook gets the locked flag first and the visible flag second.
  input.SetCursorHook([&](bool locked, bool visible) { calls.emplace_back(locked, visible); });
  ASSERT_EQ(calls.size(), 1u);  // told the state at once
  EXPECT_EQ(calls[0], std::make_pair(false, true));

  // Locking places the mouse at the middle of this size, hence the (400, 300) below.
  input.SetScreenSize({800, 600});
  // The mouse counts as a pointer only after it has reported once, so this comes before the check
  // that locking takes it away.
  script.At(1).MouseTo({10, 10});
  Frame();
  ASSERT_EQ(input.Pointers().size(), 1u);

  Input::LockCursor();
  Input::LockCursor();  // no change, no call
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1], std::make_pair(true, false));
  EXPECT_TRUE(input.IsCursorLocked());
  EXPECT_FALSE(input.IsCursorVisible());
  EXPECT_EQ(input.MousePosition(), Vector2(400, 300));

  // While locked, relative movement still reaches the motion, but the reported position stays at
  // the centre.
  script.At(2).MouseBy({5, 0});
  Frame();
  EXPECT_EQ(input.MouseMotion(), Vector2(5, 0));  // look input keeps working
  EXPECT_EQ(input.MousePosition(), Vector2(400, 300));
  EXPECT_TRUE(input.Pointers().empty());  // a locked mouse does not point at the UI

  Input::UnlockCursor();
  EXPECT_EQ(calls.back(), std::make_pair(false, true));
  // The pointer list is checked again only after a frame has run with the cursor unlocked.
  Frame();
  EXPECT_EQ(input.Pointers().size(), 1u);
}

TEST_F(InputTouches, FingersAreTrackedApartByIdAndEndOneFrameAfterLifting) {
  // Ids 0 and 3 show that 0 is an ordinary finger and that ids need not follow on from each other.
  script.At(1).TouchDown(0, {10, 10}).TouchDown(3, {200, 50});
  script.At(2).TouchMove(3, {205, 45}).TouchMove(3, {210, 40});
  script.At(3).TouchUp(0, {12, 10});
  script.At(5).TouchDown(7, {1, 1}).TouchUp(7, {1, 1});  // a tap between two frames

  Frame();
  ASSERT_EQ(input.Touches().size(), 2u);
  EXPECT_TRUE(input.FindTouch(0)->pressedThisFrame);
  EXPECT_TRUE(input.FindTouch(3)->pressedThisFrame);
  Frame();
  // The two moves of this frame add up, from (200, 50) to (210, 40). The press position stays
  // where the finger came down.
  EXPECT_EQ(input.FindTouch(3)->delta, Vector2(10, -10));
  EXPECT_EQ(input.FindTouch(3)->pressPosition, Vector2(200, 50));
  EXPECT_EQ(input.FindTouch(0)->delta, Vector2(0, 0));
  EXPECT_FALSE(input.FindTouch(0)->pressedThisFrame);
  Frame();
  // A lifted finger stays in the list for the frame that reports its release, and its last
  // movement, 10 to 12 in x, still counts. The next frame drops it, so the pointer is not used
  // after that.
  const Pointer* lifted = input.FindTouch(0);
  ASSERT_NE(lifted, nullptr);
  EXPECT_TRUE(lifted->releasedThisFrame);
  EXPECT_FALSE(lifted->held);
  EXPECT_EQ(lifted->delta, Vector2(2, 0));
  EXPECT_TRUE(input.FindTouch(3)->held);
  Frame();
  EXPECT_EQ(input.FindTouch(0), nullptr);
  EXPECT_EQ(input.Touches().size(), 1u);
  EXPECT_EQ(input.Pointers().size(), 1u);  // no mouse has reported: touches only
  Frame();
  const Pointer* tap = input.FindTouch(7);
  ASSERT_NE(tap, nullptr);
  // Down and up within one frame: both edges are set and held is false, as with a key tapped
  // between frames.
  EXPECT_TRUE(tap->pressedThisFrame && tap->releasedThisFrame && !tap->held);
}

}  // namespace
