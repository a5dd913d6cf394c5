#pragma once
// Tunes every wheel's spring of a car from two numbers a designer can feel: how
// fast the body bounces on its springs (natural frequency) and how quickly the
// bounce dies out (damping ratio). Runs every frame, so a wheel's load changing
// with the centre of mass retunes it. On the car's root node; its wheels are the
// WheelColliders below it before its first frame (a wheel on an inactive node is
// skipped while it is inactive).
//
// For each wheel with sprung mass m (its share of the car's weight):
//  - spring = m × naturalFrequency², damper = 2 × dampingRatio × √(spring × m);
//    the target position is left as set;
//  - the tyre forces act at wheel radius + (centre-of-mass height − wheel
//    height) − forceShift above the contact, both heights in the car's space
//    (the higher, the less the body rolls in a turn);
//  - with setSuspensionDistance and a target above 0, the travel becomes
//    m × |g| / (target × spring): the spring is free at full extension and the
//    car's weight brings it to rest exactly at the target.
// naturalFrequency is in radians per second, forceShift in metres.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Rigidbody;
class WheelCollider;
}  // namespace Engine

namespace Brakka {

class EasySuspension : public Engine::Behaviour {
 public:
  float naturalFrequency = 10;
  float dampingRatio = 0.8f;
  float forceShift = 0.03f;
  bool setSuspensionDistance = true;
  /// The car body, found before the first frame.
  Engine::Ref<Engine::Rigidbody> m_Rigidbody;

  void VisitFields(Engine::FieldVisitor& v) override {
    v("naturalFrequency", naturalFrequency);
    v("dampingRatio", dampingRatio);
    v("forceShift", forceShift);
    v("setSuspensionDistance", setSuspensionDistance);
    v("m_Rigidbody", m_Rigidbody);
  }
  void Validate() override;

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  // Found once: searching the car's hierarchy every frame cost more than tuning.
  std::vector<Engine::Ref<Engine::WheelCollider>> wheels_;
};

}  // namespace Brakka
