#pragma once
// Spins a displayed model with the mouse: while the left button is held (the
// press having begun off the widgets), the node turns in its own axes by
// RotateAmount degrees per unit of "Mouse X". A finger dragged off the widgets
// does the same with its horizontal motion.
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "game/camera/OffUIDrag.h"

namespace Brakka {

class rotationController : public Engine::Behaviour {
 public:
  /// Degrees per unit of "Mouse X", for each axis of the node.
  Engine::Vector3 RotateAmount;
  /// "Mouse X" units per pixel of finger motion.
  float touchScale = 0.1f;

  rotationController() = default;
  rotationController(const rotationController& o)
      : Behaviour(o), RotateAmount(o.RotateAmount), touchScale(o.touchScale) {}

  void VisitFields(Engine::FieldVisitor& v) override {
    v("RotateAmount", RotateAmount);
    v("touchScale", touchScale);
  }

 protected:
  void OnFrame() override;

 private:
  OffUIDrag drag_;
};

}  // namespace Brakka
