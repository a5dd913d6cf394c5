#pragma once
// A shared table that maps surface physics materials to decal templates (bullet
// holes, dust puffs). Bullets hold it by shared pointer; one table serves every
// bullet template of a scene. Rows match by substring of the hit collider's
// material name, so the per-collider copy "Concrete (Instance)" matches the row of
// "Concrete", and several rows can match one hit.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/math/Ray.h"
#include "engine/physics/Collider.h"

namespace Brakka {

struct DecalProperty {
  /// A label for the editor.
  std::string name;
  /// Its name is looked for inside the hit collider's material name.
  Engine::PhysicsMaterial surfacePhysicMaterial;
  /// Inactive templates, all spawned for a matching hit, in order.
  std::vector<Engine::Ref<Engine::Node>> decalPrefabs;
};

struct BulletDecals {
  /// Seconds a decal without a particle system lives (game time).
  float destroyTime = 7.5f;
  std::vector<DecalProperty> decalProperties;

  /// Spawns the decals of every matching row at the hit point, turned so their up
  /// axis is the surface normal, as children of the hit node (they move with it).
  /// Each is removed after its particle system's duration if it has one, else
  /// after destroyTime. A hit without a collider or node spawns nothing.
  void SpawnFor(const Engine::RayHit& hit) const;
};

}  // namespace Brakka
