// The SDL window: settings, failing cleanly with no display, and events
// delivered in the engine's screen space.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <optional>

#include "support/ScopedEnv.h"
#include "support/TestDisplay.h"
#include "engine/core/Log.h"
#include "engine/platform/Window.h"

using namespace Engine;

namespace {

// Each row gives the raw settings, the values expected after Validate(), and how many warnings the
// mending logs. Limits are tested from both sides: a width of 0 rises to 64, while 100000 drops to
// 16384. A sample count of 3 becomes 4, 16 becomes 8 and -1 becomes 0.
TEST(RenderWindowSettings, ValidateMendsOutOfRangeValues) {
  struct Case {
    int width, height, msaa;
    std::string title;
    int wantWidth, wantHeight, wantMsaa;
    std::string wantTitle;
    int warnings;
  } cases[] = {
      {1280, 720, 4, "Brakka", 1280, 720, 4, "Brakka", 0},
      {0, -5, 4, "Brakka", 64, 64, 4, "Brakka", 2},
      {100000, 720, 4, "", 16384, 720, 4, "Brakka", 2},
      {800, 600, 3, "x", 800, 600, 4, "x", 1},
      {800, 600, -1, "x", 800, 600, 0, "x", 1},
      {800, 600, 16, "x", 800, 600, 8, "x", 1},
  };
  for (const Case& c : cases) {
    LogCapture log;
    WindowSettings s;
    s.width = c.width, s.height = c.height, s.msaaSamples = c.msaa, s.title = c.title;
    s.Validate();
    EXPECT_EQ(s.width, c.wantWidth);
    EXPECT_EQ(s.height, c.wantHeight);
    EXPECT_EQ(s.msaaSamples, c.wantMsaa);
    EXPECT_EQ(s.title, c.wantTitle);
    // One warning is expected for each mended field, so the row with width 0 and height -5 wants
    // two, and the row already in range wants none.
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "WindowSettings: "), c.warnings);
  }
}

using TestSupport::ScopedEnv;

TEST(RenderWindow, OpenFailsCleanlyWithoutADisplay) {
  // SDL chooses its video driver from these variables: the first two lead to an X11 or Wayland
  // server, and SDL_VIDEODRIVER forces a driver by name. Leaving one set could let Open succeed on
  // a developer's desktop.
  ScopedEnv display("DISPLAY", std::nullopt), wayland("WAYLAND_DISPLAY", std::nullopt),
      driver("SDL_VIDEODRIVER", std::nullopt);
  const WindowOpenResult r = Window::Open(WindowSettings{});
  EXPECT_FALSE(r);
  EXPECT_EQ(r.window, nullptr);
  EXPECT_NE(r.error.find("no display"), std::string::npos) << r.error;
}

struct RenderWindowEvents : testing::Test {
  std::unique_ptr<Window> window;
  // A machine that can't show a window skips these tests instead of failing them. GTEST_SKIP
  // returns from SetUp at once and the test body is not run, so the bodies can use `window`
  // without a null check.
  void SetUp() override {
    std::string why;
    if (!TestSupport::TestDisplay::Ensure(why)) GTEST_SKIP() << why;
    WindowSettings s;
    s.width = 320;
    s.height = 240;
    s.msaaSamples = 0;
    s.vsync = false;
    WindowOpenResult r = Window::Open(s);
    if (!r) GTEST_SKIP() << "no window: " << r.error;
    window = std::move(r.window);
    TestSupport::TestDisplay::KeepGlDriverLoaded();
    window->PollEvents();  // whatever the window system sent on opening
  }
  // SDL_PushEvent copies the event into its queue and returns 1 on success, so callers may reuse
  // their variable straight away. A failed ASSERT leaves only this helper; the calling test goes
  // on.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
};

TEST_F(RenderWindowEvents, OpensAtTheAskedSize) {
  EXPECT_EQ(window->DrawableWidth(), 320);
  EXPECT_EQ(window->DrawableHeight(), 240);
  EXPECT_NE(window->GlDescription().find("OpenGL"), std::string::npos);
}

TEST_F(RenderWindowEvents, EventsArriveInScreenSpaceFromTheBottomLeft) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_W;
  e.key.repeat = 1;
  Push(e);
  e = {};
  e.type = SDL_TEXTINPUT;
  std::strcpy(e.text.text, "é");
  Push(e);
  e = {};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 10, e.motion.y = 20, e.motion.xrel = 3, e.motion.yrel = 4;
  Push(e);
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.which = SDL_TOUCH_MOUSEID;
  // y = 240 is the bottom edge of the 240-high window in SDL's top-down coordinates, so it must
  // arrive as y = 0.
  e.button.x = 0, e.button.y = 240;
  Push(e);
  e = {};
  e.type = SDL_MOUSEWHEEL;
  // Only the precise field is set and the integer `y` stays 0, so the expected 2 can come only
  // from preciseY with its sign turned.
  e.wheel.preciseY = -2;
  e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  Push(e);
  e = {};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 7;
  // SDL gives finger positions as fractions of the window from the top left: x is 0.25 * 320 = 80,
  // and y is (1 - 0.25) * 240 = 180.
  e.tfinger.x = 0.25f, e.tfinger.y = 0.25f, e.tfinger.pressure = 0.5f;
  Push(e);
  e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(e);
  e = {};
  e.type = SDL_APP_WILLENTERBACKGROUND;
  Push(e);
  e = {};
  e.type = SDL_QUIT;
  Push(e);

  int seen = 0;
  window->SetEventCallback([&](const WindowEvent&) { ++seen; });
  window->PollEvents();
  const auto& ev = window->Events();
  // An ASSERT, because the lines below index the list up to 8. The nine pushed events must arrive
  // one for one and in order.
  ASSERT_EQ(ev.size(), 9u);
  EXPECT_EQ(seen, 9);
  EXPECT_EQ(ev[0].type, WindowEventType::KeyDown);
  EXPECT_EQ(ev[0].scancode, SDL_SCANCODE_W);
  EXPECT_TRUE(ev[0].repeat);
  EXPECT_STREQ(ev[1].text, "é");
  EXPECT_EQ(ev[2].type, WindowEventType::MouseMove);
  EXPECT_EQ(ev[2].position, (Vector2{10, 220}));
  EXPECT_EQ(ev[2].delta, (Vector2{3, -4})) << "moving down the window is negative y";
  EXPECT_EQ(ev[3].button, WindowEvent::RightButton);
  EXPECT_TRUE(ev[3].synthetic) << "made up from a touch";
  EXPECT_EQ(ev[3].position, (Vector2{0, 0}));
  EXPECT_EQ(ev[4].wheel, (Vector2{0, 2})) << "flipped scrolling is turned back";
  EXPECT_EQ(ev[5].type, WindowEventType::FingerDown);
  EXPECT_EQ(ev[5].fingerId, 7);
  EXPECT_EQ(ev[5].position, (Vector2{80, 180}));
  EXPECT_EQ(ev[6].type, WindowEventType::FocusLost);
  EXPECT_FALSE(window->HasFocus());
  EXPECT_EQ(ev[7].type, WindowEventType::AppBackground);
  EXPECT_EQ(ev[8].type, WindowEventType::Quit);
  EXPECT_TRUE(window->QuitRequested());

  window->PollEvents();
  EXPECT_TRUE(window->Events().empty()) << "each poll starts a new list";
}

}  // namespace
