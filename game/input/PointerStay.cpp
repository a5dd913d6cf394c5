/*
 * Keeps a list of the finger ids pressing the button and invokes pointerStayEvent each frame until
 * that list is empty or the button is disabled.
 */
#include "game/input/PointerStay.h"

#include <algorithm>

namespace Brakka {

void PointerStay::OnPointerDown(const Engine::PointerEvent& e) {
  if (std::find(_fingers.begin(), _fingers.end(), e.pointerId) == _fingers.end()) _fingers.push_back(e.pointerId);
  _isPointerStay = true;
}

void PointerStay::OnPointerUp(const Engine::PointerEvent& e) {
  // Erasing an id that is not listed changes nothing.
  std::erase(_fingers, e.pointerId);
  _isPointerStay = !_fingers.empty();
}

void PointerStay::OnFrame() {
  if (_isPointerStay) pointerStayEvent.Invoke();
}

void PointerStay::OnDisable() {
  _fingers.clear();
  _isPointerStay = false;
}

}  // namespace Brakka
