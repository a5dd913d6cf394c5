#pragma once
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace Engine {

/// What a pointer handler receives. Screen pixels, origin bottom-left, y up.
struct PointerEvent {
  /// A touch's finger id, or Pointer::MousePointerId (-1) for the mouse.
  int pointerId = 0;
  /// MouseButton::Left / Right / Middle; touches are Left.
  int button = 0;
  Vector2 position;
  /// Drag: moved since the previous drag event of this press (the first one
  /// counts from the press). Enter and exit: moved this frame. Otherwise zero.
  Vector2 delta;
  /// Where this press began (the current position for enter/exit without a press).
  Vector2 pressPosition;
  /// The element under the pointer now (may be empty).
  Ref<Node> target;
};

}  // namespace Engine
