/*
 * Turns one finger's screen position into a deflection and a run flag. Press and drag both end in
 * MoveTo, which converts the point to the base's local space, tests for running, clamps, moves the
 * knob and divides by the radius. Release and disabling both end in ResetStick.
 */
#include "game/input/VirtualJoystick.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Brakka {

namespace {
// Null when no image is set or its node has no RectTransform; callers check for both at once.
Engine::RectTransform* RectOf(const Engine::Ref<Engine::Image>& image) {
  Engine::Image* i = image.Get();
  return i ? i->GetNode().GetComponent<Engine::RectTransform>() : nullptr;
}
}  // namespace

void VirtualJoystick::OnStart() {
  const Engine::Image* base = _imgBackground.Get();
  if (!base || !base->raycastTarget)
    Engine::Log::Error("VirtualJoystick: the background image" +
                       (base ? " '" + base->GetNode().name + "'" : std::string(" (none set)")) +
                       " does not catch touches; its raycastTarget (touch catching) has to be true.");
  Measure();
}

void VirtualJoystick::Measure() {
  const Engine::RectTransform* rect = RectOf(_imgBackground);
  // A base 300 wide gives a radius of 150 and a run limit of 100 to either side. Without a rect
  // all three are 0, which makes MoveTo measure again.
  _backgroundWidth = rect ? rect->Size().x : 0;
  _backgroundHalfWidth = _backgroundWidth * 0.5f;
  _minBackgroundRunWidth = _backgroundWidth / 3;
}

void VirtualJoystick::OnDisable() {
  _held = false;
  ResetStick();
}

void VirtualJoystick::OnPointerDown(const Engine::PointerEvent& e) {
  if (_held) return;  // the stick follows one finger
  _held = true;
  _pointerId = e.pointerId;
  MoveTo(e.position);
}

void VirtualJoystick::OnDrag(const Engine::PointerEvent& e) {
  if (_held && e.pointerId == _pointerId) MoveTo(e.position);
}

void VirtualJoystick::OnPointerUp(const Engine::PointerEvent& e) {
  if (!_held || e.pointerId != _pointerId) return;
  _held = false;
  ResetStick();
}

void VirtualJoystick::MoveTo(Engine::Vector2 screenPoint) {
  // A press can come before the first frame's start, when nothing is measured yet.
  if (_backgroundHalfWidth <= 0) Measure();
  const Engine::RectTransform* base = RectOf(_imgBackground);
  Engine::Vector2 p;
  if (!base || _backgroundHalfWidth <= 0 || !base->ScreenToLocal(screenPoint, p)) return;

  // With radius 150 and limit 100, a finger at (56, 192) runs. Its length is 200, so it is scaled
  // by 0.75 to (42, 144), giving values 0.28 and 0.96.
  IsRun = p.y > _backgroundHalfWidth && std::fabs(p.x) < _minBackgroundRunWidth;
  const float length = std::sqrt(p.x * p.x + p.y * p.y);
  // Scaling only beyond the radius also keeps a length of 0 out of the division.
  if (length > _backgroundHalfWidth) p = p * (_backgroundHalfWidth / length);
  _fingerPositionX = p.x;
  _fingerPostionY = p.y;
  if (Engine::RectTransform* knob = RectOf(_imgJoystick)) knob->anchoredPosition = p;
  HorizontalValue = p.x / _backgroundHalfWidth;
  VerticalValue = p.y / _backgroundHalfWidth;
}

void VirtualJoystick::ResetStick() {
  IsRun = false;
  HorizontalValue = VerticalValue = 0;
  _fingerPositionX = _fingerPostionY = 0;
  if (Engine::RectTransform* knob = RectOf(_imgJoystick)) knob->anchoredPosition = {};
}

}  // namespace Brakka
