#pragma once
// One thing that happened at the keyboard, mouse or touch screen, as an input
// source (the window, or a test's script) reports it. Events are applied in the
// order they are queued, at the start of the frame (see InputSystem).
#include "engine/input/Key.h"
#include "engine/math/Vector2.h"

namespace Engine {

enum class InputEventType : uint8_t {
  KeyDown,
  KeyUp,
  MouseMoved,       // the cursor is now at `position`
  MouseMotion,      // the mouse moved by `delta` (relative mode, where the cursor does not move)
  MouseButtonDown,  // `button` went down at the cursor's current position
  MouseButtonUp,
  MouseWheel,       // `delta.y` notches, away from the user positive; `delta.x` sideways
  TouchDown,        // finger `touchId` touched the screen at `position`
  TouchMoved,
  TouchUp,
  ReleaseAll,       // focus lost: every key, button and finger counts as released
};

/// Positions are in pixels with the origin at the bottom-left corner, y up.
struct InputEvent {
  InputEventType type = InputEventType::KeyDown;
  Key key = Key::None;
  int button = 0;   // MouseButton::Left / Right / Middle
  int touchId = 0;  // any value >= 0 that stays the same while the finger is down
  Vector2 position;
  Vector2 delta;

  static InputEvent KeyDown(Key k) { return {InputEventType::KeyDown, k, 0, 0, {}, {}}; }
  static InputEvent KeyUp(Key k) { return {InputEventType::KeyUp, k, 0, 0, {}, {}}; }
  static InputEvent MouseMoved(Vector2 p) { return {InputEventType::MouseMoved, Key::None, 0, 0, p, {}}; }
  static InputEvent MouseMotion(Vector2 d) { return {InputEventType::MouseMotion, Key::None, 0, 0, {}, d}; }
  static InputEvent MouseButtonDown(int b) { return {InputEventType::MouseButtonDown, Key::None, b, 0, {}, {}}; }
  static InputEvent MouseButtonUp(int b) { return {InputEventType::MouseButtonUp, Key::None, b, 0, {}, {}}; }
  static InputEvent MouseWheel(float notches) {
    return {InputEventType::MouseWheel, Key::None, 0, 0, {}, {0, notches}};
  }
  static InputEvent TouchDown(int id, Vector2 p) { return {InputEventType::TouchDown, Key::None, 0, id, p, {}}; }
  static InputEvent TouchMoved(int id, Vector2 p) { return {InputEventType::TouchMoved, Key::None, 0, id, p, {}}; }
  static InputEvent TouchUp(int id, Vector2 p) { return {InputEventType::TouchUp, Key::None, 0, id, p, {}}; }
  static InputEvent ReleaseAll() { return {InputEventType::ReleaseAll, Key::None, 0, 0, {}, {}}; }
};

}  // namespace Engine
