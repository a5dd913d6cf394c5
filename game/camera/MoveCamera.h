#pragma once
// Turns its node about its own up axis with the "Horizontal" axis (A/D, the
// arrow keys): `speed` degrees per frame at full deflection. Per frame, not per
// second, so it turns faster at higher frame rates.
#include "engine/core/Behaviour.h"

namespace Brakka {

class MoveCamera : public Engine::Behaviour {
 public:
  float speed = 1;

  void VisitFields(Engine::FieldVisitor& v) override { v("speed", speed); }

 protected:
  void OnFrame() override;
};

}  // namespace Brakka
