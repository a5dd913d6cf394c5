#pragma once
// Flies its node in a straight line at a steady speed: the transport plane's
// path over the location. Game time, so the plane holds still while paused.
#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/math/Vector3.h"

class PlaneFlight : public Engine::Behaviour {
 public:
  /// Metres per second along the node's forward direction.
  float speed = 40;

  void VisitFields(Engine::FieldVisitor& v) override { v("speed", speed); }

 protected:
  void OnFrame() override {
    GetNode().Translate(GetNode().Forward() * (speed * GetWorld().Time().gameDelta));
  }
};
