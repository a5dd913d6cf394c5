#pragma once
// What the window delivers each frame, in a form the engine's input can read
// without SDL's headers. Positions are in drawable pixels with the origin at the
// bottom-left corner and y up, the same screen space as Camera and the 2-D overlay.
#include <cstdint>

#include "engine/math/Vector2.h"

namespace Engine {

enum class WindowEventType : uint8_t {
  KeyDown,          // scancode, repeat
  KeyUp,            // scancode
  Text,             // text (UTF-8 of one input burst)
  MouseMove,        // position, delta (delta is the raw motion in relative mouse mode)
  MouseButtonDown,  // button, position, clicks
  MouseButtonUp,    // button, position
  MouseWheel,       // wheel: x right, y away from the user; notches
  FingerDown,       // fingerId, position, pressure
  FingerMove,       // fingerId, position, delta, pressure
  FingerUp,         // fingerId, position
  FocusGained,
  FocusLost,
  Minimized,
  Restored,         // after Minimized (also after maximising)
  Resized,          // the drawable size changed; read Window::DrawableWidth/Height
  AppBackground,    // the system sent the app to the background (phones); pause
  AppForeground,    // back in the foreground
  Quit,             // the user or the system asked the program to end
};

struct WindowEvent {
  /// Mouse buttons are numbered the engine's way: 0 left, 1 right, 2 middle, 3 and 4 the side buttons.
  static constexpr int LeftButton = 0, RightButton = 1, MiddleButton = 2;

  WindowEventType type = WindowEventType::Quit;
  /// Keys: the SDL scancode (SDL_Scancode's value: the key's place on the keyboard,
  /// whatever the layout). `repeat` marks the auto-repeat of a held key.
  int scancode = 0;
  bool repeat = false;
  /// Mouse buttons: LeftButton, RightButton, ... `clicks` counts a double click as 2.
  int button = 0;
  int clicks = 0;
  /// Mouse and finger events that the system made up from the other kind (a touch
  /// also reported as the left button): input should use one kind, not both.
  bool synthetic = false;
  /// Touches: the id stays the same from FingerDown to FingerUp.
  int64_t fingerId = 0;
  float pressure = 0;
  Vector2 position;
  Vector2 delta;
  Vector2 wheel;
  /// Text: NUL-terminated UTF-8.
  char text[32] = {};
};

}  // namespace Engine
