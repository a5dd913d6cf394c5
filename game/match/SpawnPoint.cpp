/*
 * Draws one weapon template at start, spawns its copy under this node and hangs the ammunition
 * pack under that copy.
 */
#include "game/match/SpawnPoint.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

namespace Brakka {

void SpawnPoint::OnStart() {
  Engine::Node& node = GetNode();
  // Tested before the draw, which needs at least one entry; WeaponID is not changed on this path.
  if (Weapon.empty()) {
    Engine::Log::Error("SpawnPoint: '" + node.name + "' has no Weapon templates; nothing lies there.");
    return;
  }
  WeaponID = Engine::Random::RangeInt(0, static_cast<int>(Weapon.size()));
  const Engine::Node* weapon = Weapon[static_cast<size_t>(WeaponID)].Get();
  // An empty template leaves WeaponID at the drawn index but spawns nothing, so spawned, not
  // WeaponID, tells whether a weapon lies here.
  if (!weapon) {
    Engine::Log::Error("SpawnPoint: '" + node.name + "' Weapon template " + std::to_string(WeaponID) +
                       " is missing; nothing lies there.");
    return;
  }
  Engine::Node& copy = node.GetScene().Spawn(*weapon, &node);
  spawned = copy;
  // The pack goes under the weapon itself, whatever else the spawn point holds.
  if (const Engine::Node* pack = Ammo.Get()) node.GetScene().Spawn(*pack, &copy);
}

void SpawnPoint::VisitFields(Engine::FieldVisitor& v) {
  v("Ammo", Ammo);
  for (auto& w : Weapon) v("Weapon", w);
  v("WeaponID", WeaponID);
  v("spawned", spawned);
}

}  // namespace Brakka
