// Window events to engine input, built by hand (no display needed): the
// scancode table, and what each kind of event does to the input state, the
// application notices and the screen size.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <array>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/WindowEvent.h"
#include "engine/platform/WindowInputBridge.h"

using namespace Engine;

namespace {

// SDL numbers 0 after 9, in the digit row and on the keypad alike, so a mapping that counts up
// from 0 would go wrong at the ends checked here.
TEST(WindowInputKeys, ScancodesMapToTheKeysAtTheirPlace) {
  struct Case {
    int scancode;
    Key key;
  } cases[] = {
      {SDL_SCANCODE_A, Key::A},           {SDL_SCANCODE_Z, Key::Z},
      {SDL_SCANCODE_1, Key::Digit1},      {SDL_SCANCODE_9, Key::Digit9},
      {SDL_SCANCODE_0, Key::Digit0},      {SDL_SCANCODE_ESCAPE, Key::Escape},
      {SDL_SCANCODE_SPACE, Key::Space},   {SDL_SCANCODE_RETURN, Key::Return},
      {SDL_SCANCODE_TAB, Key::Tab},       {SDL_SCANCODE_LSHIFT, Key::LeftShift},
      {SDL_SCANCODE_RSHIFT, Key::RightShift}, {SDL_SCANCODE_LCTRL, Key::LeftControl},
      {SDL_SCANCODE_RCTRL, Key::RightControl}, {SDL_SCANCODE_LALT, Key::LeftAlt},
      {SDL_SCANCODE_RALT, Key::RightAlt}, {SDL_SCANCODE_UP, Key::Up},
      {SDL_SCANCODE_LEFT, Key::Left},     {SDL_SCANCODE_F1, Key::F1},
      {SDL_SCANCODE_F12, Key::F12},       {SDL_SCANCODE_KP_0, Key::Keypad0},
      {SDL_SCANCODE_KP_9, Key::Keypad9},  {SDL_SCANCODE_KP_ENTER, Key::KeypadEnter},
      {SDL_SCANCODE_GRAVE, Key::Backquote},
      // Keys the engine does not name, and numbers that are no scancode.
      {SDL_SCANCODE_CAPSLOCK, Key::None}, {SDL_SCANCODE_APPLICATION, Key::None},
      {SDL_SCANCODE_UNKNOWN, Key::None},  {-1, Key::None},
      {SDL_NUM_SCANCODES, Key::None},     {100000, Key::None},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyFromScancode(c.scancode), c.key) << "scancode " << c.scancode;
}

// Runs every scancode through KeyFromScancode and tallies the results per key. A tally of 0 would
// be a key nobody can press, and 2 would be two physical keys sharing one engine key.
TEST(WindowInputKeys, EveryEngineKeyHasExactlyOneScancode) {
  // The braces zero the tallies; without them the counts would start from indeterminate values.
  std::array<int, KeyCount> found{};
  for (int s = 0; s < SDL_NUM_SCANCODES; ++s) ++found[static_cast<size_t>(KeyFromScancode(s))];
  // Starts at 1 because slot 0 is Key::None, where the many scancodes without an engine key pile
  // up.
  for (int k = 1; k < KeyCount; ++k) EXPECT_EQ(found[static_cast<size_t>(k)], 1) << "Key number " << k;
}

// The builders stack: Button and Finger start from Mouse, which starts from this one. Each sets
// only the fields it takes, so a test that needs another field, such as delta or wheel, assigns it
// afterwards.
WindowEvent Event(WindowEventType type) {
  WindowEvent e;
  e.type = type;
  return e;
}
WindowEvent KeyEvent(WindowEventType type, int scancode, bool repeat = false) {
  WindowEvent e = Event(type);
  e.scancode = scancode;
  e.repeat = repeat;
  return e;
}
// Sets the position but not the delta, which matters for a locked cursor. The synthetic flag marks
// an event made up from another device, such as a mouse move derived from a touch.
WindowEvent Mouse(WindowEventType type, Vector2 position, bool synthetic = false) {
  WindowEvent e = Event(type);
  e.position = position;
  e.synthetic = synthetic;
  return e;
}
WindowEvent Button(WindowEventType type, int button, Vector2 position, bool synthetic = false) {
  WindowEvent e = Mouse(type, position, synthetic);
  e.button = button;
  return e;
}
WindowEvent Finger(WindowEventType type, int64_t id, Vector2 position, bool synthetic = false) {
  WindowEvent e = Mouse(type, position, synthetic);
  e.fingerId = id;
  return e;
}

// Tests send events through the bridge and read the outcome from the input module of the same
// world. The world is declared first because the two references below it are initialised from it.
struct WindowInputEvents : testing::Test {
  World world;
  InputSystem& input = world.GetModule<InputSystem>();
  WindowInputBridge& bridge = world.GetModule<WindowInputBridge>();
  std::vector<AppNotice> notices;

  // Records notices in order of arrival. The listener holds a pointer to this fixture.
  WindowInputEvents() {
    world.Notices().AddListener([this](AppNotice n) { notices.push_back(n); });
  }
  /// Hands the events to the bridge, then runs the frame that applies them.
  void Frame(std::initializer_list<WindowEvent> events) {
    // The size goes along with every event, as the window's current size. Several events in one
    // call land in the same frame, so a test can check what their order does before any step runs.
    for (const WindowEvent& e : events) bridge.Handle(e, {800, 600});
    world.Step(1.0f / 60);
  }
};

TEST_F(WindowInputEvents, KeysGiveEdgesAndRepeatsAreNotPresses) {
  // Caps Lock maps to Key::None, so it rides along to show that an unnamed key does not disturb W.
  Frame({KeyEvent(WindowEventType::KeyDown, SDL_SCANCODE_W),
         KeyEvent(WindowEventType::KeyDown, SDL_SCANCODE_CAPSLOCK)});
  EXPECT_TRUE(input.KeyPressed(Key::W));
  EXPECT_TRUE(input.KeyHeld(Key::W));

  // The repeat keeps W held but is no new press: the edge belongs to the frame before.
  Frame({KeyEvent(WindowEventType::KeyDown, SDL_SCANCODE_W, true)});
  EXPECT_FALSE(input.KeyPressed(Key::W));
  EXPECT_TRUE(input.KeyHeld(Key::W));

  // A repeat that trails the release must not press the key again.
  Frame({KeyEvent(WindowEventType::KeyUp, SDL_SCANCODE_W), KeyEvent(WindowEventType::KeyDown, SDL_SCANCODE_W, true)});
  EXPECT_TRUE(input.KeyReleased(Key::W));
  EXPECT_FALSE(input.KeyHeld(Key::W));
}

TEST_F(WindowInputEvents, MouseFollowsTheCursorAndIgnoresWhatTouchesMadeUp) {
  // Gives the next frame a known starting point, so its motion is 130 - 100 = 30 across and 70 -
  // 50 = 20 down.
  Frame({Mouse(WindowEventType::MouseMove, {100, 50})});
  // The made-up move comes last on purpose: if it counted, the position would end at 400, 400.
  Frame({Mouse(WindowEventType::MouseMove, {130, 70}), Mouse(WindowEventType::MouseMove, {400, 400}, true)});
  EXPECT_EQ(input.MousePosition(), (Vector2{130, 70}));
  EXPECT_EQ(input.MouseMotion(), (Vector2{30, 20}));

  // A press counts where the button event says, even without motion before it.
  Frame({Button(WindowEventType::MouseButtonDown, WindowEvent::LeftButton, {140, 80}),
         Button(WindowEventType::MouseButtonDown, WindowEvent::RightButton, {140, 80}, true),
         Button(WindowEventType::MouseButtonDown, 3, {140, 80})});
  EXPECT_TRUE(input.MouseButtonPressed(MouseButton::Left));
  EXPECT_FALSE(input.MouseButtonHeld(MouseButton::Right)) << "made up from a touch";
  EXPECT_EQ(input.MousePosition(), (Vector2{140, 80}));
  // Must stop the test when it fails, since the next line indexes the first pointer.
  ASSERT_FALSE(input.Pointers().empty());
  EXPECT_EQ(input.Pointers()[0].pressPosition, (Vector2{140, 80}));

  // The copy is taken before either wheel amount is set, so the two events differ only in what is
  // assigned below.
  WindowEvent wheel = Event(WindowEventType::MouseWheel), madeUp = wheel;
  wheel.wheel = {1, -2};
  madeUp.wheel = {0, 5};
  madeUp.synthetic = true;
  Frame({Button(WindowEventType::MouseButtonUp, WindowEvent::LeftButton, {150, 90}), wheel, madeUp});
  EXPECT_TRUE(input.MouseButtonReleased(MouseButton::Left));
  // Only the real event counts; adding the made-up one would give 1, 3.
  EXPECT_EQ(input.MouseWheel(), (Vector2{1, -2}));
}

TEST_F(WindowInputEvents, ALockedCursorCountsRawMotionOnly) {
  // The size is set directly, as no resize event is sent here. Half of it, 400 by 300, is where
  // the locked cursor is expected.
  input.SetScreenSize({800, 600});
  input.LockCursor();
  WindowEvent move = Mouse(WindowEventType::MouseMove, {5, 5});
  // With the cursor locked, motion comes from this delta. The position 5, 5 in both events has to
  // be ignored, though the button itself still counts.
  move.delta = {3, -2};
  Frame({move, Button(WindowEventType::MouseButtonDown, WindowEvent::LeftButton, {5, 5})});
  EXPECT_EQ(input.MouseMotion(), (Vector2{3, -2}));
  EXPECT_EQ(input.MousePosition(), (Vector2{400, 300})) << "held at the centre";
  EXPECT_TRUE(input.MouseButtonPressed(MouseButton::Left)) << "firing still works while locked";
}

TEST_F(WindowInputEvents, FingersGetSmallTouchIdsWhileTheyAreDown) {
  // Too large for 32 bits, so it cannot serve as a small touch id and would not survive being cut
  // to an int.
  const int64_t big = 1234567890123LL;
  // Ids are handed out in order of arrival: the big one becomes touch 0 and 42 becomes touch 1.
  // Finger 99 moves without ever having gone down, so it has no touch to move.
  Frame({Finger(WindowEventType::FingerDown, big, {10, 10}), Finger(WindowEventType::FingerDown, 42, {20, 20}),
         Finger(WindowEventType::FingerDown, 7, {30, 30}, true), Finger(WindowEventType::FingerMove, 99, {0, 0})});
  ASSERT_EQ(input.Touches().size(), 2u) << "the touch the mouse made up and the unknown finger are dropped";
  EXPECT_EQ(input.Touches()[0].id, 0);
  EXPECT_EQ(input.Touches()[1].id, 1);

  // Move and release share a frame, and the later position wins: 16, 12 rather than 15, 12. The
  // touch can still be found in the frame of its release.
  Frame({Finger(WindowEventType::FingerMove, big, {15, 12}), Finger(WindowEventType::FingerUp, big, {16, 12})});
  const Pointer* lifted = input.FindTouch(0);
  ASSERT_NE(lifted, nullptr);
  EXPECT_TRUE(lifted->releasedThisFrame);
  EXPECT_EQ(lifted->position, (Vector2{16, 12}));

  // The freed id goes to the next finger; the one still down keeps its own.
  Frame({Finger(WindowEventType::FingerDown, 5, {50, 50})});
  ASSERT_NE(input.FindTouch(0), nullptr);
  EXPECT_EQ(input.FindTouch(0)->position, (Vector2{50, 50}));
  // Touch 1 had no event in the last two frames; silence does not lift a finger.
  EXPECT_TRUE(input.FindTouch(1)->held);
}

TEST_F(WindowInputEvents, TheMouseCanPlayAFingerBesideTheRealOnes) {
  bridge.SetMouseAsFinger(true);
  const int mouse = WindowInputBridge::MouseFingerId;
  // The real finger takes touch 0. The mouse's finger has a fixed id of its own, so the two do not
  // compete for a number.
  Frame({Mouse(WindowEventType::MouseMove, {10, 10}), Finger(WindowEventType::FingerDown, 77, {500, 300})});
  ASSERT_EQ(input.Touches().size(), 1u) << "no finger for a mouse that only moves";

  Frame({Button(WindowEventType::MouseButtonDown, WindowEvent::RightButton, {20, 20}),
         Button(WindowEventType::MouseButtonDown, WindowEvent::LeftButton, {20, 20})});
  ASSERT_NE(input.FindTouch(mouse), nullptr);
  EXPECT_TRUE(input.FindTouch(mouse)->pressedThisFrame);
  EXPECT_TRUE(input.FindTouch(0)->held) << "the real finger stays down";
  // The left button has become the finger and is not reported as a mouse button as well.
  EXPECT_FALSE(input.MouseButtonHeld(MouseButton::Left));
  EXPECT_FALSE(input.MouseButtonHeld(MouseButton::Right)) << "other buttons are dropped";

  Frame({Mouse(WindowEventType::MouseMove, {60, 40})});
  EXPECT_EQ(input.FindTouch(mouse)->position, (Vector2{60, 40}));

  // Turning it off lifts the mouse's finger.
  bridge.SetMouseAsFinger(false);
  // No events, but the step is needed for the release to reach the input state.
  Frame({});
  ASSERT_NE(input.FindTouch(mouse), nullptr);
  EXPECT_TRUE(input.FindTouch(mouse)->releasedThisFrame);
  Frame({Button(WindowEventType::MouseButtonDown, WindowEvent::LeftButton, {70, 40})});
  EXPECT_TRUE(input.MouseButtonPressed(MouseButton::Left));
  // The lifted finger was reported for one frame and is gone in this one, while the click counts
  // as a mouse button again.
  EXPECT_EQ(input.FindTouch(mouse), nullptr);
}

TEST_F(WindowInputEvents, FocusAndPauseBecomeNoticesAndLosingFocusLetsGo) {
  const struct {
    WindowEventType event;
    AppNotice notice;
  } cases[] = {
      {WindowEventType::FocusLost, AppNotice::FocusLost},
      {WindowEventType::FocusGained, AppNotice::FocusGained},
      {WindowEventType::AppBackground, AppNotice::Paused},
      {WindowEventType::AppForeground, AppNotice::Resumed},
  };
  // No frame is stepped here: the notice goes out from within Handle. Clearing the list first lets
  // the comparison prove that each event gives exactly one notice.
  for (const auto& c : cases) {
    notices.clear();
    bridge.Handle(Event(c.event), {800, 600});
    EXPECT_EQ(notices, std::vector<AppNotice>{c.notice}) << int(c.event);
  }

  Frame({KeyEvent(WindowEventType::KeyDown, SDL_SCANCODE_W), Finger(WindowEventType::FingerDown, 3, {1, 1})});
  // No key-up event is sent, so the release of W below can only come from losing focus.
  Frame({Event(WindowEventType::FocusLost)});
  EXPECT_TRUE(input.KeyReleased(Key::W));
  EXPECT_FALSE(input.KeyHeld(Key::W));
  // The finger's release never comes; its id is free again.
  Frame({Finger(WindowEventType::FingerDown, 4, {2, 2})});
  // Had finger 3 kept its id, finger 4 would have become touch 1.
  ASSERT_NE(input.FindTouch(0), nullptr);
  EXPECT_TRUE(input.FindTouch(0)->pressedThisFrame);
}

// The new size is the one passed to Handle, and it applies at once, without a frame. A size of 0
// by 0 leaves the last one standing.
TEST_F(WindowInputEvents, ResizingSetsTheScreenSize) {
  bridge.Handle(Event(WindowEventType::Resized), {1024, 768});
  EXPECT_EQ(input.ScreenSize(), (Vector2{1024, 768}));
  bridge.Handle(Event(WindowEventType::Resized), {0, 0});  // minimised to nothing
  EXPECT_EQ(input.ScreenSize(), (Vector2{1024, 768}));
}

}  // namespace
