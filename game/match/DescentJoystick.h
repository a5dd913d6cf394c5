#pragma once
// The stick that steers the parachute. Whoever owns the on-screen control (the
// touch panel, or a test) writes its deflection here; the plane-drop controller
// reads it every frame of the descent. Its node is the stick's object, shown for
// the descent and hidden again on touchdown.
#include "engine/core/Component.h"

class DescentJoystick : public Engine::Component {
 public:
  /// Right (+) / left (-) deflection. Together with VerticalValue always within
  /// the unit disc.
  float HorizontalValue = 0;
  /// Forward (+) / back (-) deflection.
  float VerticalValue = 0;

  /// Sets the deflection, pulled back onto the unit disc when it lies outside.
  void SetValue(float horizontal, float vertical);

  void VisitFields(Engine::FieldVisitor& v) override {
    v("HorizontalValue", HorizontalValue);
    v("VerticalValue", VerticalValue);
  }
  void Validate() override { SetValue(HorizontalValue, VerticalValue); }
};
