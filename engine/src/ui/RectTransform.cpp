/*
 * Answers geometry queries about one element by rebuilding its frame through UILayout::FrameOf on
 * each call, so results follow the current anchors and ancestors. No frame is cached here, and the
 * cost grows with the depth below the canvas. Without a canvas, the point queries return false.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/Canvas.h"
#include "ui/UILayout.h"

namespace Engine {

Rect RectTransform::GetRect() const {
  const UILayout::Frame f = UILayout::FrameOf(GetNode());
  return f.canvas ? UILayout::ScreenBounds(f) : Rect{};
}

Rect RectTransform::GetLocalRect() const { return UILayout::FrameOf(GetNode()).localRect; }

Canvas* RectTransform::GetCanvas() const { return GetNode().GetComponentInParent<Canvas>(true); }

bool RectTransform::ScreenToLocal(Vector2 screenPoint, Vector2& local) const {
  const UILayout::Frame f = UILayout::FrameOf(GetNode());
  if (!f.canvas) return false;
  // Slider divides by this width and height after a successful call, so a near-zero side is
  // refused here.
  if (std::fabs(f.localRect.width) < Epsilon || std::fabs(f.localRect.height) < Epsilon) return false;
  // The result goes through a temporary, so local stays untouched on failure.
  Vector2 out;
  if (!f.toScreen.InverseApply(screenPoint, out)) return false;
  local = out;
  return true;
}

bool RectTransform::LocalToScreen(Vector2 local, Vector2& screenPoint) const {
  const UILayout::Frame f = UILayout::FrameOf(GetNode());
  if (!f.canvas) return false;
  screenPoint = f.toScreen.Apply(local);
  return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
  const UILayout::Frame f = UILayout::FrameOf(GetNode());
  return f.canvas && UILayout::Contains(f, screenPoint);
}

void RectTransform::VisitFields(FieldVisitor& v) {
  v("anchorMin", anchorMin);
  v("anchorMax", anchorMax);
  v("pivot", pivot);
  v("anchoredPosition", anchoredPosition);
  v("sizeDelta", sizeDelta);
}

void RectTransform::Validate() {
  // Anchors are fractions of the parent's rectangle: 1.2 becomes 1.
  anchorMin = {Clamp01(anchorMin.x), Clamp01(anchorMin.y)};
  anchorMax = {Clamp01(anchorMax.x), Clamp01(anchorMax.y)};
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, Vector2& local) {
  return rect.ScreenToLocal(screenPoint, local);
}

}  // namespace Engine
