/*
 * Reduces the presses of several fingers to one onDown and one onUp by keeping a list of their
 * ids, and passes clicks straight on.
 */
#include "game/input/TouchButton.h"

#include <algorithm>

#include "engine/ui/Image.h"

namespace Brakka {

void TouchButton::OnPointerDown(const Engine::PointerEvent& e) {
  if (std::find(_fingers.begin(), _fingers.end(), e.pointerId) != _fingers.end()) return;
  _fingers.push_back(e.pointerId);
  if (_fingers.size() > 1) return;
  Tint(true);
  onDown.Invoke();
}

void TouchButton::OnPointerUp(const Engine::PointerEvent& e) {
  const auto it = std::find(_fingers.begin(), _fingers.end(), e.pointerId);
  // A release can arrive for a finger that OnDisable has already forgotten; it must not run onUp.
  if (it == _fingers.end()) return;
  _fingers.erase(it);
  if (!_fingers.empty()) return;
  Tint(false);
  onUp.Invoke();
}

void TouchButton::OnPointerClick(const Engine::PointerEvent&) { onClick.Invoke(); }

void TouchButton::OnDisable() {
  _fingers.clear();
  Tint(false);
}

void TouchButton::Tint(bool pressed) {
  if (Engine::Image* t = target.Get()) t->SetTint(pressed ? pressedTint : Engine::Color::White());
}

}  // namespace Brakka
