/*
 * Keeps an on/off state and shows it by enabling or disabling the checkmark graphic; a click flips
 * it through SetIsOn, which notifies only on a real change.
 */
#include "engine/ui/Toggle.h"

#include "engine/input/Key.h"

namespace Engine {

void Toggle::SetIsOn(bool on) {
  if (on == isOn) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn = on;
  RefreshCheckmark();
}

void Toggle::OnPointerClick(const PointerEvent& e) {
  if (!IsInteractable() || !IsLive() || e.button != MouseButton::Left) return;
  SetIsOn(!isOn);
}

void Toggle::OnEnable() {
  Control::OnEnable();
  // VisitFields can write isOn without touching the checkmark, so enabling syncs it.
  RefreshCheckmark();
}

void Toggle::RefreshCheckmark() {
  if (Graphic* g = checkmark.Get()) g->SetEnabled(isOn);
}

void Toggle::VisitFields(FieldVisitor& v) {
  Control::VisitFields(v);
  v("isOn", isOn);
  v("checkmark", checkmark);
}

}  // namespace Engine
