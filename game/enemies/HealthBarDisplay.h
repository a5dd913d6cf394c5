#pragma once
// What the soldier's and the zombie's health bars share.
#include "engine/math/Vector3.h"

namespace Engine {
class Image;
class Node;
}  // namespace Engine

namespace Brakka::HealthBarDisplay {

/// The health shown as a fraction of this fixed number, not of the starting health.
inline constexpr float FullHealth = 100;

/// fill = hp / FullHealth, clamped to 0..1 (more than 100 shows full, 0 or less empty).
void ShowHealth(Engine::Image& fill, float hp);
/// Faces `target` and keeps only the yaw of that facing.
void FaceYawOnly(Engine::Node& holder, Engine::Vector3 target);

}  // namespace Brakka::HealthBarDisplay
