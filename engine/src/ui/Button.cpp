/*
 * Turns a left click on a live, interactable button into its onClick event.
 */
#include "engine/ui/Button.h"

#include "engine/input/Key.h"

namespace Engine {

void Button::OnPointerClick(const PointerEvent& e) {
  if (!IsInteractable() || !IsLive() || e.button != MouseButton::Left) return;
  onClick.Invoke();
}

}  // namespace Engine
