#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine {

/// The shared part of the widgets a player operates (Button, Toggle, Slider): the
/// interactable switch and the pressed and disabled look, shown as a tint of
/// `targetGraphic`. The control's node needs a graphic that catches pointer events
/// (usually its background Image) for presses to reach it.
class Control : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  /// A control that is not interactable ignores presses and looks disabled.
  bool interactable = true;
  /// Tinted by the state; empty takes the graphic on the control's own node.
  Ref<Graphic> targetGraphic;
  Color pressedTint{0.78f, 0.78f, 0.78f, 1};
  Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

  bool IsInteractable() const { return interactable; }
  void SetInteractable(bool on);
  /// Held down by at least one pointer.
  bool IsPressed() const { return presses_ > 0; }

  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void VisitFields(FieldVisitor& v) override;

 protected:
  Control() = default;
  Control(const Control& o);
  void OnEnable() override;
  void OnDisable() override;
  void RefreshTint();

 private:
  int presses_ = 0;
};

}  // namespace Engine
