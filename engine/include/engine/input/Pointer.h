#pragma once
#include "engine/math/Vector2.h"

namespace Engine {

/// A finger on the screen, or one mouse button, as seen during one frame. The UI
/// turns these into pointer events. Pixels, origin bottom-left, y up.
struct Pointer {
  /// A touch's finger id (>= 0), or MousePointerId for the mouse (all buttons).
  int id = 0;
  /// MouseButton::Left / Right / Middle; touches are Left.
  int button = 0;
  Vector2 position;
  /// Moved this frame.
  Vector2 delta;
  /// Where it went down (meaningful while held and in the frame it is released).
  Vector2 pressPosition;
  bool held = false;
  /// Went down this frame (and, for a quick tap, possibly up again).
  bool pressedThisFrame = false;
  bool releasedThisFrame = false;

  static constexpr int MousePointerId = -1;
  bool IsMouse() const { return id < 0; }
};

}  // namespace Engine
