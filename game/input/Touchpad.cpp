/*
 * Turns the drags of one finger into look deltas that wait until they are read. OnDrag stores both
 * axes and marks them pending, and each reader clears its own mark as it hands out the value. The
 * aim events switch the sensitivity in use; they are subscribed from creation to destruction, so
 * it stays right while the pad is hidden.
 */
#include "game/input/Touchpad.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "game/framework/Events.h"
#include "game/gamestate/SaveLoad.h"

namespace Brakka {

using Vessik::Core::Events;
using Listener = Vessik::Core::Event<>::Listener;

void Touchpad::OnCreate() {
  if (_saveData) {
    _sensitivity = SaveLoad::TouchpadSensitivity();
    _scopeSensitivity = SaveLoad::TouchpadAimingSensitivity();
  }
  // Copied after the saved settings are read; earlier, it would hold the unsaved value until the
  // next aim change.
  _currentSensitivity = _sensitivity;
  const Engine::Image* image = GetNode().GetComponent<Engine::Image>();
  if (!image || !image->raycastTarget)
    Engine::Log::Error("Touchpad: '" + GetNode().name +
                       "' does not catch touches; its Image's raycastTarget (touch catching) has to be true.");
  Events::PlayerAimActivated += Listener::Of<&Touchpad::OnPlayerAimActivated>(this);
  Events::PlayerAimDeactivated += Listener::Of<&Touchpad::OnPlayerAimDeactivated>(this);
}

void Touchpad::OnDestroy() {
  Events::PlayerAimActivated -= Listener::Of<&Touchpad::OnPlayerAimActivated>(this);
  Events::PlayerAimDeactivated -= Listener::Of<&Touchpad::OnPlayerAimDeactivated>(this);
}

void Touchpad::OnDisable() { Release(); }

void Touchpad::Release() {
  _isPressed = false;
  _horizontalPending = _verticalPending = false;
}

void Touchpad::OnPointerDown(const Engine::PointerEvent& e) {
  if (_isPressed) return;  // a second finger on the pad does not take it over
  _isPressed = true;
  _pointerId = e.pointerId;
  _horizontalPending = _verticalPending = false;  // a drag of an earlier press is old news
}

void Touchpad::OnPointerUp(const Engine::PointerEvent& e) {
  // The pending flags stay set, so a drag made just before the finger lifts can still be read.
  if (_isPressed && e.pointerId == _pointerId) _isPressed = false;
}

void Touchpad::OnDrag(const Engine::PointerEvent& e) {
  if (!_isPressed || e.pointerId != _pointerId) return;
  // At sensitivity 20 a drag of 10 pixels gives 10 * 0.0061 * 20 = 1.22; at 6 it gives 0.366.
  _horizontalValue = e.delta.x * DragScale * _currentSensitivity;
  _verticalValue = e.delta.y * DragScale * _currentSensitivity;
  _horizontalPending = _verticalPending = true;
}

float Touchpad::HorizontalValue() {
  if (!_horizontalPending) return 0;
  _horizontalPending = false;
  return _horizontalValue;
}

float Touchpad::VerticalValue() {
  if (!_verticalPending) return 0;
  _verticalPending = false;
  return _verticalValue;
}

}  // namespace Brakka
