/*
 * Answers whether an enemy can see the player, from separate tests for angle and line of sight.
 * CastSightLine finds the first collider on the line and HitShowsPlayer judges it, so a wall in
 * between hides the player.
 */
#include "game/enemies/EnemyPerception.h"

#include "engine/core/Node.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "game/gamestate/Layers.h"
#include "game/player/PlayerBehaviour.h"

namespace Brakka::EnemyPerception {

using Engine::Vector3;

// The limit applies to either side of forward: a fov of 60 accepts a cone 120 degrees wide.
bool IsInFieldOfView(Vector3 from, Vector3 forward, Vector3 target, float fov) {
  return Vector3::Angle(target - from, forward) <= fov;
}

bool IsVehicle(const Engine::Node& node) {
  // The layer number is looked up on the first call and reused for the rest of the run.
  static const int vehicleLayer = Engine::Layers::NameToLayer(Layers::Vehicle);
  for (const Engine::Node* n = &node; n; n = n->Parent())
    if (n->layer == vehicleLayer) return true;
  return false;
}

bool HitShowsPlayer(const Engine::RayHit& hit, const PlayerBehaviour& player) {
  if (!hit.node) return false;
  if (hit.node->GetComponentInParent<PlayerBehaviour>()) return true;
  return PlayerDrives(player) && IsVehicle(*hit.node);
}

bool CastSightLine(Vector3 eye, Vector3 target, Engine::LayerMask layers, const PlayerBehaviour& player,
                   Engine::RayHit& hit) {
  hit = {};
  if (!Engine::Physics::Linecast(eye, target, hit, layers)) {
    hit = {};
    return false;
  }
  // A blocked line returns false but leaves the obstacle in hit.
  return HitShowsPlayer(hit, player);
}

float PlayerNoise(const PlayerBehaviour& player) { return player.Noise(); }
bool PlayerDrives(const PlayerBehaviour& player) { return player.IsDrivingVehicle; }
bool PlayerCrouches(const PlayerBehaviour& player) { return player.IsCrouching; }
Vector3 PlayerPosition(const PlayerBehaviour& player) { return player.GetNode().Position(); }

}  // namespace Brakka::EnemyPerception
