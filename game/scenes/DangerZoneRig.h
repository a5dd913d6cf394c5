#pragma once
// Builds the danger zone for a scene: a "DangerZone" node on the IgnoreQueries
// layer with a ZoneManager and an upright capsule trigger tall enough to act as a
// cylinder of the given diameter, and a see-through wall that shows its edge (an
// open tube of the diameter, `wallHeight` metres tall, in a colour with alpha).
// The node's x and z scale is the diameter in metres, its y scale the zone's Height.
// Used by the location scenes, the tests and the benchmarks.
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace Engine {
class MeshRenderer;
class Node;
class Scene;
}  // namespace Engine

namespace Brakka {

class PlayerBullet;
class ZoneManager;

struct DangerZoneOptions {
  /// Centre on the ground.
  Engine::Vector3 center;
  /// Metres across at the start.
  float diameter = 50;
  /// Metres the diameter shrinks per frame.
  float shrinkPerFrame = 0.0001f;
  /// The y scale of the node (the zone's Height).
  float height = 5;
  /// Health lost per frame outside is 1 / damagePoint.
  float damagePoint = 1;
  /// Whose damage sizes the wound of a soldier leaving (may be null: no wound beyond the health cost).
  PlayerBullet* bullet = nullptr;
  /// Switched on at once (a location without the plane drop); otherwise left inactive
  /// for whoever lands the player.
  bool activeAtStart = false;
  /// Channels above 1 keep the wall bright where only the ambient light reaches it
  /// (its inner side, away from the sun), so it reads as a glowing edge.
  Engine::Color wallColor{2.6f, 0.75f, 0.35f, 0.4f};
  float wallHeight = 12;
};

struct DangerZoneRig {
  Engine::Node* node = nullptr;
  ZoneManager* zone = nullptr;
  Engine::MeshRenderer* wall = nullptr;
};

DangerZoneRig BuildDangerZone(Engine::Scene& scene, const DangerZoneOptions& options = {});

}  // namespace Brakka
