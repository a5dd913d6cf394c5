/*
 * Feeds a window's events into the input system and posts focus and background changes as app
 * notices. Attach ties the bridge to one window, or to none, through a close listener and a cursor
 * hook, so that events flow from the window to the input system and the cursor lock flows back.
 * PlatformEvents then polls that window and hands each event to Handle, which translates it and
 * queues the result. The record of which fingers are down carries over between polls, and losing
 * focus clears it.
 */
#include "engine/platform/WindowInputBridge.h"

#include <SDL_scancode.h>

#include "engine/core/World.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowEvent.h"

namespace Engine {

namespace {

using KeyTable = std::array<Key, SDL_NUM_SCANCODES>;

// Built at compile time, indexed by SDL scancode. Scancodes not assigned here keep the zero value
// of Key. The loops add an offset to the first key of a run, so the letters, F1..F12 and
// Keypad1..9 must stay consecutive in Key too.
constexpr KeyTable MakeKeyTable() {
  KeyTable t{};
  // SDL numbers the letters, the digits 1..9 then 0, and F1..F12 in runs.
  for (int i = 0; i < 26; ++i) t[SDL_SCANCODE_A + i] = static_cast<Key>(static_cast<int>(Key::A) + i);
  for (int i = 0; i < 9; ++i) t[SDL_SCANCODE_1 + i] = DigitKey(i + 1);
  // SDL places 0 after 9, so it can't join the loop above, which ends with i = 8 giving
  // SDL_SCANCODE_9 and DigitKey(9).
  t[SDL_SCANCODE_0] = Key::Digit0;
  for (int i = 0; i < 12; ++i) t[SDL_SCANCODE_F1 + i] = static_cast<Key>(static_cast<int>(Key::F1) + i);
  for (int i = 0; i < 9; ++i)
    t[SDL_SCANCODE_KP_1 + i] = static_cast<Key>(static_cast<int>(Key::Keypad1) + i);
  t[SDL_SCANCODE_KP_0] = Key::Keypad0;
  t[SDL_SCANCODE_KP_ENTER] = Key::KeypadEnter;

  t[SDL_SCANCODE_ESCAPE] = Key::Escape;
  t[SDL_SCANCODE_SPACE] = Key::Space;
  t[SDL_SCANCODE_RETURN] = Key::Return;
  t[SDL_SCANCODE_BACKSPACE] = Key::Backspace;
  t[SDL_SCANCODE_TAB] = Key::Tab;
  t[SDL_SCANCODE_LSHIFT] = Key::LeftShift;
  t[SDL_SCANCODE_RSHIFT] = Key::RightShift;
  t[SDL_SCANCODE_LCTRL] = Key::LeftControl;
  t[SDL_SCANCODE_RCTRL] = Key::RightControl;
  t[SDL_SCANCODE_LALT] = Key::LeftAlt;
  t[SDL_SCANCODE_RALT] = Key::RightAlt;
  t[SDL_SCANCODE_UP] = Key::Up;
  t[SDL_SCANCODE_DOWN] = Key::Down;
  t[SDL_SCANCODE_LEFT] = Key::Left;
  t[SDL_SCANCODE_RIGHT] = Key::Right;
  t[SDL_SCANCODE_INSERT] = Key::Insert;
  t[SDL_SCANCODE_DELETE] = Key::Delete;
  t[SDL_SCANCODE_HOME] = Key::Home;
  t[SDL_SCANCODE_END] = Key::End;
  t[SDL_SCANCODE_PAGEUP] = Key::PageUp;
  t[SDL_SCANCODE_PAGEDOWN] = Key::PageDown;
  t[SDL_SCANCODE_MINUS] = Key::Minus;
  t[SDL_SCANCODE_EQUALS] = Key::Equals;
  t[SDL_SCANCODE_LEFTBRACKET] = Key::LeftBracket;
  t[SDL_SCANCODE_RIGHTBRACKET] = Key::RightBracket;
  t[SDL_SCANCODE_SEMICOLON] = Key::Semicolon;
  t[SDL_SCANCODE_APOSTROPHE] = Key::Apostrophe;
  t[SDL_SCANCODE_COMMA] = Key::Comma;
  t[SDL_SCANCODE_PERIOD] = Key::Period;
  t[SDL_SCANCODE_SLASH] = Key::Slash;
  t[SDL_SCANCODE_BACKSLASH] = Key::Backslash;
  t[SDL_SCANCODE_GRAVE] = Key::Backquote;
  return t;
}

constexpr KeyTable kKeys = MakeKeyTable();

}  // namespace

// A scancode that is negative or past the table's end gives Key::None, which Handle drops.
Key KeyFromScancode(int scancode) {
  return scancode >= 0 && scancode < static_cast<int>(kKeys.size()) ? kKeys[static_cast<size_t>(scancode)] : Key::None;
}

WindowInputBridge::WindowInputBridge(World& world) : world_(world), input_(world.GetModule<InputSystem>()) {}

// The world drops its modules in reverse Order(): the input system, and with it
// the cursor hook that points here, is gone before this module.
WindowInputBridge::~WindowInputBridge() {
  // The listener captures this bridge, so it must not outlive it on a window that closes later. If
  // the window closed first, attached_ is already null.
  if (attached_) attached_->RemoveCloseListener(closeListener_);
}

void WindowInputBridge::Attach(Window* window) {
  // The old window would otherwise still call the listener when it closes and clear attached_,
  // cutting off the new window.
  if (attached_) attached_->RemoveCloseListener(closeListener_);
  attached_ = window;
  closeListener_ = 0;
  if (!window) {
    input_.SetCursorHook(nullptr);
    return;
  }
  // Once the window is gone the hook finds no window and does nothing.
  closeListener_ = window->AddCloseListener([this] {
    // The window's destructor takes the listener off its list before calling it, so there is
    // nothing left to remove here.
    attached_ = nullptr;
    closeListener_ = 0;
  });
  // Resized arrives only when the size changes, so the starting size has to be given here.
  input_.SetScreenSize({float(window->DrawableWidth()), float(window->DrawableHeight())});
  // Set now applies the current lock at once.
  input_.SetCursorHook([this](bool locked, bool) {
    if (attached_ && attached_->RelativeMouseMode() != locked) attached_->SetRelativeMouseMode(locked);
  });
}

void WindowInputBridge::PlatformEvents() {
  if (!attached_) return;
  attached_->PollEvents();
  // Read after polling, so each event of this batch sees the final size: with two resizes in one
  // poll, both report the second.
  const Vector2 size{float(attached_->DrawableWidth()), float(attached_->DrawableHeight())};
  for (const WindowEvent& e : attached_->Events()) Handle(e, size);
}

void WindowInputBridge::SetMouseAsFinger(bool on) {
  // Without this release the input system would keep a touch that no later mouse event ends. It
  // lifts at the last position the mouse reported.
  if (!on && mouseFingerDown_) input_.Queue(InputEvent::TouchUp(MouseFingerId, mousePosition_));
  mouseFingerDown_ = false;
  mouseAsFinger_ = on;
}

// Lifted fingers leave their old id in fingers_, so an id counts only while its slot is down.
// Gives -1 for an untracked finger.
int WindowInputBridge::FingerSlot(int64_t fingerId) const {
  for (int i = 0; i < MaxFingers; ++i)
    if (fingerDown_[i] && fingers_[i] == fingerId) return i;
  return -1;
}

void WindowInputBridge::Handle(const WindowEvent& e, Vector2 drawableSize) {
  switch (e.type) {
    case WindowEventType::KeyDown:
    case WindowEventType::KeyUp: {
      // A held key thus queues a single KeyDown, however long it repeats.
      if (e.repeat) return;
      const Key key = KeyFromScancode(e.scancode);
      if (key == Key::None) return;
      input_.Queue(e.type == WindowEventType::KeyDown ? InputEvent::KeyDown(key) : InputEvent::KeyUp(key));
      return;
    }
    case WindowEventType::MouseMove:
      // SDL also makes mouse events out of touches; the finger events already carry those, and
      // both together would count twice.
      if (e.synthetic) return;
      if (mouseAsFinger_) {
        mousePosition_ = e.position;
        if (mouseFingerDown_) input_.Queue(InputEvent::TouchMoved(MouseFingerId, e.position));
        return;
      }
      // A locked cursor stays put; only the raw motion means anything.
      input_.Queue(input_.IsCursorLocked() ? InputEvent::MouseMotion(e.delta) : InputEvent::MouseMoved(e.position));
      return;
    case WindowEventType::MouseButtonDown:
    case WindowEventType::MouseButtonUp:
      if (e.synthetic || e.button < 0 || e.button >= MouseButton::Count) return;
      if (mouseAsFinger_) {
        if (e.button != MouseButton::Left) return;
        mousePosition_ = e.position;
        const bool down = e.type == WindowEventType::MouseButtonDown;
        // Drops a release with no press before it, such as a button let go after FocusLost has
        // already cleared the flag.
        if (down == mouseFingerDown_) return;
        mouseFingerDown_ = down;
        input_.Queue(down ? InputEvent::TouchDown(MouseFingerId, e.position)
                          : InputEvent::TouchUp(MouseFingerId, e.position));
        return;
      }
      // The press counts where the button event says, even if no motion came first.
      if (!input_.IsCursorLocked()) input_.Queue(InputEvent::MouseMoved(e.position));
      input_.Queue(e.type == WindowEventType::MouseButtonDown ? InputEvent::MouseButtonDown(e.button)
                                                              : InputEvent::MouseButtonUp(e.button));
      return;
    case WindowEventType::MouseWheel: {
      if (e.synthetic) return;
      InputEvent wheel = InputEvent::MouseWheel(e.wheel.y);
      // The factory call is given only the vertical scroll, so the horizontal part is added
      // afterwards.
      wheel.delta.x = e.wheel.x;
      input_.Queue(wheel);
      return;
    }
    case WindowEventType::FingerDown: {
      if (e.synthetic || FingerSlot(e.fingerId) >= 0) return;
      // The lowest free slot becomes the touch id and stays with the finger until it lifts. With
      // slots 0 and 1 down, lifting 0 lets the next finger take 0 while the other keeps 1.
      for (int i = 0; i < MaxFingers; ++i) {
        if (fingerDown_[i]) continue;
        fingerDown_[i] = true;
        fingers_[i] = e.fingerId;
        input_.Queue(InputEvent::TouchDown(i, e.position));
        return;
      }
      return;  // more fingers than we track
    }
    case WindowEventType::FingerMove:
    case WindowEventType::FingerUp: {
      if (e.synthetic) return;
      const int slot = FingerSlot(e.fingerId);
      // Reached by fingers that found no free slot, and by those still touching after FocusLost
      // emptied the slots.
      if (slot < 0) return;
      if (e.type == WindowEventType::FingerMove) {
        input_.Queue(InputEvent::TouchMoved(slot, e.position));
      } else {
        fingerDown_[slot] = false;
        input_.Queue(InputEvent::TouchUp(slot, e.position));
      }
      return;
    }
    case WindowEventType::FocusLost:
      // Keys let go while another window has focus never send their release.
      input_.Queue(InputEvent::ReleaseAll());
      fingerDown_.fill(false);
      mouseFingerDown_ = false;
      world_.Notices().Post(AppNotice::FocusLost);
      return;
    case WindowEventType::FocusGained: world_.Notices().Post(AppNotice::FocusGained); return;
    case WindowEventType::AppBackground: world_.Notices().Post(AppNotice::Paused); return;
    case WindowEventType::AppForeground: world_.Notices().Post(AppNotice::Resumed); return;
    case WindowEventType::Resized:
      // An empty drawable keeps the last usable screen size.
      if (drawableSize.x > 0 && drawableSize.y > 0) input_.SetScreenSize(drawableSize);
      return;
    case WindowEventType::Text:
    case WindowEventType::Minimized:
    case WindowEventType::Restored:
    case WindowEventType::Quit:
      return;  // the renderer and the program loop read these from the window
  }
}

}  // namespace Engine
