/*
 * Counts the left-button presses a widget currently holds and tints its target graphic to match.
 * The pointer and enable handlers change the state, then RefreshTint derives the colour from it.
 */
#include "engine/ui/Control.h"

#include "engine/core/Node.h"
#include "engine/input/Key.h"

namespace Engine {

// presses_ is left out, so a copy does not take over presses held on the original.
Control::Control(const Control& o)
    : Component(o),
      interactable(o.interactable),
      targetGraphic(o.targetGraphic),
      pressedTint(o.pressedTint),
      disabledTint(o.disabledTint) {}

void Control::SetInteractable(bool on) {
  interactable = on;
  if (!on) presses_ = 0;
  RefreshTint();
}

void Control::OnPointerDown(const PointerEvent& e) {
  if (!interactable || e.button != MouseButton::Left) return;
  ++presses_;
  RefreshTint();
}

void Control::OnPointerUp(const PointerEvent& e) {
  // Disabling clears the count, so a release that arrives later finds zero and must not take it
  // lower.
  if (e.button != MouseButton::Left || presses_ == 0) return;
  --presses_;
  RefreshTint();
}

void Control::OnEnable() {
  if (!targetGraphic) targetGraphic = GetNode().GetComponent<Graphic>();
  RefreshTint();
}

void Control::OnDisable() {
  presses_ = 0;
  if (Graphic* g = targetGraphic.Get()) g->SetTint(Color::White());
}

void Control::RefreshTint() {
  Graphic* g = targetGraphic.Get();
  if (!g) return;
  // Disabled wins over pressed.
  g->SetTint(!interactable ? disabledTint : presses_ > 0 ? pressedTint : Color::White());
}

void Control::VisitFields(FieldVisitor& v) {
  v("interactable", interactable);
  v("targetGraphic", targetGraphic);
  v("pressedTint", pressedTint);
  v("disabledTint", disabledTint);
}

}  // namespace Engine
