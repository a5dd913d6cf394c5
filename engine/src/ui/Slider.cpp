/*
 * Turns pointer positions into a value, and the value into anchors for the fill and handle. A
 * press or drag goes through FollowPointer to SetNormalizedValue and on to Set, the shared path
 * that clamps, stores, refreshes the visuals and then notifies. Validate repairs a range that was
 * written straight into the fields.
 */
#include "engine/ui/Slider.h"

#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/input/Key.h"
#include "engine/math/MathUtil.h"
#include "ui/UIFields.h"

namespace Engine {
namespace {
bool Vertical(Slider::Direction d) {
  return d == Slider::Direction::BottomToTop || d == Slider::Direction::TopToBottom;
}
bool Reversed(Slider::Direction d) {
  return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
float& Along(Vector2& v, bool vertical) { return vertical ? v.y : v.x; }
}  // namespace

float Slider::Clamped(float v) const {
  // With wholeNumbers, a range of 0 to 10 turns 3.6 into 4. Rounding comes last, so the result is
  // sure to stay in range only when the bounds are whole, as Validate makes them.
  v = Clamp(v, minValue, maxValue);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
  const float next = Clamped(v);
  const bool changed = next != value;
  // Value and visuals are updated before listeners run, so a listener reads the new state.
  value = next;
  RefreshVisuals();
  if (changed && notify) onValueChanged.Invoke(value);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::NormalizedValue() const {
  // An empty range gives 0 instead of a division by zero.
  return maxValue > minValue ? (value - minValue) / (maxValue - minValue) : 0.0f;
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * Clamp01(t)); }

void Slider::OnPointerDown(const PointerEvent& e) {
  Control::OnPointerDown(e);
  if (IsInteractable() && e.button == MouseButton::Left) FollowPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
  if (IsInteractable() && e.button == MouseButton::Left) FollowPointer(e.position);
}

void Slider::FollowPointer(Vector2 screenPoint) {
  const RectTransform* area = GetNode().GetComponent<RectTransform>();
  // Anchors are fractions of the parent, so the handle's parent is the area to measure in, then
  // the fill's; the slider's own rectangle is the fallback.
  for (const RectTransform* part : {handleRect.Get(), fillRect.Get()}) {
    if (!part || !part->GetNode().Parent()) continue;
    if (auto* parent = part->GetNode().Parent()->GetComponent<RectTransform>()) {
      area = parent;
      break;
    }
  }
  Vector2 local;
  if (!area || !area->ScreenToLocal(screenPoint, local)) return;
  const Rect r = area->GetLocalRect();
  const bool vertical = Vertical(direction);
  // ScreenToLocal has already refused near-zero sides, so the division is defined. With r.x -50,
  // width 200 and local.x 100, t is 0.75, or 0.25 once reversed.
  float t = vertical ? (local.y - r.y) / r.height : (local.x - r.x) / r.width;
  if (Reversed(direction)) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::RefreshVisuals() {
  const bool vertical = Vertical(direction);
  const float t = Reversed(direction) ? 1 - NormalizedValue() : NormalizedValue();
  if (RectTransform* fill = fillRect.Get()) {
    // A normalized value of 0.3 fills 0 to 0.3, or 0.7 to 1 when reversed.
    Along(fill->anchorMin, vertical) = Reversed(direction) ? t : 0.0f;
    Along(fill->anchorMax, vertical) = Reversed(direction) ? 1.0f : t;
  }
  if (RectTransform* handle = handleRect.Get()) {
    Along(handle->anchorMin, vertical) = t;
    Along(handle->anchorMax, vertical) = t;
  }
}

void Slider::OnEnable() {
  Control::OnEnable();
  RefreshVisuals();
}

void Slider::VisitFields(FieldVisitor& v) {
  Control::VisitFields(v);
  v("minValue", minValue);
  v("maxValue", maxValue);
  v("wholeNumbers", wholeNumbers);
  v("value", value);
  UIFields::VisitEnum(v, "direction", direction);
  v("fillRect", fillRect);
  v("handleRect", handleRect);
}

void Slider::Validate() {
  if (minValue > maxValue) {
    Log::Error("Slider: minValue of '" + GetNode().name + "' is above its maxValue; the two are swapped.");
    std::swap(minValue, maxValue);
  }
  if (wholeNumbers) {
    minValue = std::round(minValue);
    maxValue = std::round(maxValue);
  }
  // Clamped relies on ordered, rounded bounds, so the value comes last.
  value = Clamped(value);
}

}  // namespace Engine
