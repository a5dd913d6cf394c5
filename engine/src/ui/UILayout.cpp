/*
 * Computes where UI elements lie on screen. A canvas starts a fresh frame from its scale factor,
 * ChildFrame derives a child's frame from its parent's, and FrameOf climbs the tree to do this for
 * a single node. Walkers going down the tree pass frames along instead, which avoids climbing
 * again for every node.
 */
#include "ui/UILayout.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UILayout {

Frame CanvasFrame(const Canvas& canvas) {
  const float s = canvas.ScaleFactor();
  Frame f;
  f.toScreen.ex = {s, 0};
  f.toScreen.ey = {0, s};
  f.localRect = canvas.UnitRect();
  f.canvas = &canvas;
  return f;
}

Frame ChildFrame(const Node& child, const Frame& parent) {
  if (const Canvas* c = child.GetComponent<Canvas>()) return CanvasFrame(*c);
  const RectTransform* rt = child.GetComponent<RectTransform>();
  // A node without a RectTransform does not affect layout: its children anchor to the same parent
  // frame.
  if (!rt) return parent;

  const Rect& pr = parent.localRect;
  const Vector2 pMin = pr.Min(), pSize = pr.Size();
  const Vector2 aMin{pMin.x + pSize.x * rt->anchorMin.x, pMin.y + pSize.y * rt->anchorMin.y};
  const Vector2 aMax{pMin.x + pSize.x * rt->anchorMax.x, pMin.y + pSize.y * rt->anchorMax.y};
  const Vector2 span = aMax - aMin;
  // A parent from -400 to 400 with anchors 0.25 and 0.75 gives a span of 400, and sizeDelta -20
  // makes it 380. Equal anchors give span 0, so sizeDelta is the whole size.
  const Vector2 size = span + rt->sizeDelta;
  const Vector2 pivotPos{aMin.x + span.x * rt->pivot.x + rt->anchoredPosition.x,
                         aMin.y + span.y * rt->pivot.y + rt->anchoredPosition.y};

  // The node's scale and rotation act about the pivot; a tilt out of the screen
  // plane shows as its projection.
  const Vector3 s = child.LocalScale();
  const Quaternion q = child.LocalRotation();
  // Turned 60 degrees about the vertical axis, right.x is 0.5 and the element shows half as wide.
  const Vector3 right = q * Vector3::Right(), up = q * Vector3::Up();
  Affine2 local;
  local.ex = Vector2{right.x, right.y} * s.x;
  local.ey = Vector2{up.x, up.y} * s.y;
  local.t = pivotPos;

  Frame f;
  f.toScreen = parent.toScreen * local;
  f.localRect = {-size.x * rt->pivot.x, -size.y * rt->pivot.y, size.x, size.y};
  f.canvas = parent.canvas;
  return f;
}

Frame FrameOf(const Node& node) {
  if (const Canvas* c = node.GetComponent<Canvas>()) return CanvasFrame(*c);
  const Frame parent = node.Parent() ? FrameOf(*node.Parent()) : Frame{};
  return ChildFrame(node, parent);
}

Rect ScreenBounds(const Frame& f) {
  const Rect& r = f.localRect;
  // Rotation can make any corner the extreme one: a 100-unit square at 45 degrees needs a box
  // about 141 wide.
  const Vector2 corners[4] = {f.toScreen.Apply(r.Min()), f.toScreen.Apply({r.x + r.width, r.y}),
                              f.toScreen.Apply(r.Max()), f.toScreen.Apply({r.x, r.y + r.height})};
  Vector2 lo = corners[0], hi = corners[0];
  for (const Vector2& c : corners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
  return Rect::MinMax(lo, hi);
}

bool Contains(const Frame& f, Vector2 screenPoint) {
  Vector2 local;
  // Testing in local units follows a rotated element's real outline, unlike ScreenBounds.
  return f.toScreen.InverseApply(screenPoint, local) && f.localRect.Contains(local);
}

}  // namespace Engine::UILayout
