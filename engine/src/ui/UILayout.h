#pragma once
// Layout math shared by RectTransform (queries from the element upward) and the
// UI system (hit tests walking the trees downward). Not part of the public API.
#ifndef BRAKKA_ENGINE_INTERNALS
#error "this header is private to the engine: include the public ones under engine/include/engine/ instead"
#endif
#include <cmath>

#include "engine/math/Vector2.h"
#include "engine/ui/Rect.h"

namespace Engine {

class Canvas;
class Node;

namespace UILayout {

/// A 2-D affine map: out = ex * p.x + ey * p.y + t.
struct Affine2 {
  Vector2 ex{1, 0}, ey{0, 1}, t;

  Vector2 Apply(Vector2 p) const { return ex * p.x + ey * p.y + t; }
  Vector2 ApplyDirection(Vector2 v) const { return ex * v.x + ey * v.y; }
  /// This map after `inner`.
  Affine2 operator*(const Affine2& inner) const {
    return {ApplyDirection(inner.ex), ApplyDirection(inner.ey), Apply(inner.t)};
  }
  bool InverseApply(Vector2 p, Vector2& out) const {
    const float det = ex.x * ey.y - ey.x * ex.y;
    if (!(std::fabs(det) > 1e-12f)) return false;
    const Vector2 q = p - t;
    out = {(q.x * ey.y - ey.x * q.y) / det, (ex.x * q.y - q.x * ex.y) / det};
    return true;
  }
};

/// Where an element is: its rectangle in its own units (relative to the pivot) and
/// the map from those units to screen pixels.
struct Frame {
  Affine2 toScreen;
  Rect localRect;
  const Canvas* canvas = nullptr;  // null: not under a canvas
};

Frame CanvasFrame(const Canvas& canvas);
/// The frame of `child` given its parent's.
Frame ChildFrame(const Node& child, const Frame& parent);
/// The frame of any node, walking up to its canvas.
Frame FrameOf(const Node& node);

/// The screen box around a frame's rectangle.
Rect ScreenBounds(const Frame& f);
/// Whether the screen point falls in the frame's rectangle (false when degenerate).
bool Contains(const Frame& f, Vector2 screenPoint);

}  // namespace UILayout
}  // namespace Engine
