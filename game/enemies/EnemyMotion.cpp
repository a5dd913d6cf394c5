/*
 * Stateless helpers that act directly on the node, controller or agent passed in. Turning and
 * gravity scale with deltaTime, so they are meant to be called once per frame.
 */
#include "game/enemies/EnemyMotion.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"

namespace Brakka::EnemyMotion {

using Engine::Quaternion;
using Engine::Vector3;

void LookAtLerp(Engine::Node& node, Vector3 lookAt, float lerp, float deltaTime) {
  const Quaternion from = node.Rotation();
  node.LookAt(lookAt, Vector3::Up());
  const Quaternion to = node.Rotation();
  // LookAt served only to compute the target rotation; this replaces it with the blend. With lerp
  // 5 and a 0.02 s frame the node turns a tenth of the way; the cap at 1 prevents overshoot on
  // long frames.
  node.SetRotation(Quaternion::Lerp(from, to, std::min(1.0f, deltaTime * lerp)));
}

void ApplyGravity(Engine::CharacterController* controller, float deltaTime) {
  if (!controller || !controller->IsLive() || controller->IsGrounded()) return;
  const float g = Engine::Physics::Gravity().y * deltaTime;
  const float v = std::min(0.0f, controller->Velocity().y);
  // The vertical velocity is subtracted: the fall speed stays near one frame's
  // worth of gravity instead of building up.
  controller->Move({0, (g - v) * deltaTime, 0});
}

void Stop(Engine::NavAgent* agent) {
  if (!agent) return;
  agent->isStopped = true;
  agent->SetVelocity(Vector3::Zero());
}

void Resume(Engine::NavAgent* agent) {
  if (agent) agent->isStopped = false;
}

}  // namespace Brakka::EnemyMotion
