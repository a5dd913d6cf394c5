#pragma once
// The movement steps the soldier and the zombie share: turning toward a point,
// gravity on the character controller, and halting the navigation agent.
#include "engine/math/Vector3.h"

namespace Engine {
class CharacterController;
class NavAgent;
class Node;
}  // namespace Engine

namespace Brakka::EnemyMotion {

/// Turns `node` from its rotation R0 toward R1, the rotation that faces `lookAt`
/// exactly (world up, pitch included), by the normalised linear interpolation of
/// fraction min(1, deltaTime × lerp).
void LookAtLerp(Engine::Node& node, Engine::Vector3 lookAt, float lerp, float deltaTime);

/// While the controller is live and airborne: with g = gravity.y × dt and
/// v = min(0, its vertical velocity), moves it by (0, (g − v) × dt, 0).
void ApplyGravity(Engine::CharacterController* controller, float deltaTime);

/// Marks the agent stopped and zeroes its velocity (null-safe).
void Stop(Engine::NavAgent* agent);
/// Clears the stopped mark (null-safe).
void Resume(Engine::NavAgent* agent);

}  // namespace Brakka::EnemyMotion
