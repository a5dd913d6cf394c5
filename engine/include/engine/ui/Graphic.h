#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace Engine {

/// Something a widget draws (Image, Text). Its rectangle is the node's
/// RectTransform; its colour's alpha is its opacity.
class Graphic : public Component {
 public:
  Color color = Color::White();
  /// Whether it catches pointer events (the topmost catching graphic under the
  /// pointer is the target). A graphic that does not catch lets them through.
  bool raycastTarget = true;

  /// A multiplier set by controls (pressed, disabled look); the renderer draws
  /// color x tint. Runtime state, not copied.
  Color Tint() const { return tint_; }
  void SetTint(Color tint) { tint_ = tint; }
  Color DrawColor() const { return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a}; }

  void VisitFields(FieldVisitor& v) override;

 protected:
  Graphic() = default;
  Graphic(const Graphic& o) : Component(o), color(o.color), raycastTarget(o.raycastTarget) {}

 private:
  Color tint_ = Color::White();
};

}  // namespace Engine
