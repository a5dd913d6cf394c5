#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/ActionList.h"
#include "engine/ui/Control.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

/// A value between minValue and maxValue chosen by pressing or dragging along the
/// slider: the value follows the pointer across the slide area (the parent of the
/// handle, else the parent of the fill, else the slider itself). `fillRect` is
/// stretched from the start to the value and `handleRect` is anchored at it.
class Slider final : public Control, public IDragHandler {
 public:
  enum class Direction : int { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  float minValue = 0;
  float maxValue = 1;
  /// Rounds the value (and the bounds) to whole numbers.
  bool wholeNumbers = false;
  /// Set it through SetValue at run time, so that the fill and handle follow.
  float value = 0;
  Direction direction = Direction::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  /// Runs with the new value whenever it changes, by the pointer or by SetValue.
  ActionList<float> onValueChanged;

  /// Clamps (and rounds, with wholeNumbers) the value, moves the fill and the
  /// handle, and runs onValueChanged if the value changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  /// 0 at minValue, 1 at maxValue.
  float NormalizedValue() const;
  void SetNormalizedValue(float t);

  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void VisitFields(FieldVisitor& v) override;
  /// Bounds the wrong way round are an error and are swapped; the value is clamped.
  void Validate() override;

 protected:
  void OnEnable() override;

 private:
  float Clamped(float v) const;
  void Set(float v, bool notify);
  void FollowPointer(Vector2 screenPoint);
  void RefreshVisuals();
};

}  // namespace Engine
