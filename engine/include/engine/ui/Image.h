#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace Engine {

/// A sprite drawn over the node's rectangle in `color`, possibly only partly
/// (health bars, progress bars, cool-down dials).
class Image final : public Graphic {
 public:
  enum class FillMethod : int { None, Horizontal, Vertical, Radial360 };

  Sprite sprite;
  /// None draws the whole sprite; the others draw the fraction fillAmount of it.
  FillMethod fillMethod = FillMethod::None;
  /// 0..1.
  float fillAmount = 1;
  /// Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  /// Radial360: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  /// Radial360 only.
  bool fillClockwise = true;

  void VisitFields(FieldVisitor& v) override;
  /// Clamps fillAmount to 0..1 and fillOrigin to the method's range.
  void Validate() override;
};

}  // namespace Engine
