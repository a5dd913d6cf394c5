/*
 * Collects the body and wheels once at start, then each frame derives spring, damper, force point
 * and travel for each active wheel from its current sprung mass. The results go straight into the
 * wheel colliders, so values set there by hand are overwritten.
 */
#include "game/vehicles/EasySuspension.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace Brakka {

void EasySuspension::Validate() {
  naturalFrequency = std::max(0.0f, naturalFrequency);
  dampingRatio = std::max(0.0f, dampingRatio);
}

void EasySuspension::OnStart() {
  m_Rigidbody = GetNode().GetComponent<Engine::Rigidbody>();
  // Cleared first, so another start cannot list a wheel twice.
  wheels_.clear();
  for (Engine::WheelCollider* w : GetNode().GetComponentsInChildren<Engine::WheelCollider>(true))
    wheels_.emplace_back(w);
}

void EasySuspension::OnFrame() {
  const Engine::Rigidbody* body = m_Rigidbody.Get();
  const Engine::Node& car = GetNode();
  const float comHeight = body ? body->CenterOfMass().y : 0.0f;
  const float g = Engine::Physics::Gravity().Magnitude();
  for (const Engine::Ref<Engine::WheelCollider>& ref : wheels_) {
    Engine::WheelCollider* w = ref.Get();
    if (!w || !w->GetNode().ActiveInHierarchy()) continue;
    const float m = w->SprungMass();
    if (m <= 0) continue;  // not on a car in the world yet
    Engine::WheelSpring s = w->suspensionSpring;
    s.spring = m * naturalFrequency * naturalFrequency;
    // With m = 300, frequency 10 and ratio 0.8, spring is 30000 and damper 2 × 0.8 × √9000000 =
    // 4800.
    s.damper = 2 * dampingRatio * std::sqrt(s.spring * m);
    w->suspensionSpring = s;
    const float wheelHeight = car.InverseTransformPoint(w->GetNode().Position()).y;
    w->forceAppPointDistance = w->radius + (comHeight - wheelHeight) - forceShift;
    // Both are divisors below, and a naturalFrequency of 0, which Validate allows, makes the
    // spring 0.
    if (s.targetPosition > 0 && setSuspensionDistance && s.spring > 0)
      w->suspensionDistance = m * g / (s.targetPosition * s.spring);
  }
}

}  // namespace Brakka
