#pragma once
// A place where a random weapon lies at the start of a match: one of the weapon
// item templates, drawn from the seeded game sequence (Engine::Random, so equal
// seeds give equal loot), with an ammunition pack under it.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Node;
}

namespace Brakka {

class SpawnPoint : public Engine::Behaviour {
 public:
  /// Inactive template of the ammunition pack (its copy is named "Ammo(Clone)").
  Engine::Ref<Engine::Node> Ammo;
  /// Inactive weapon item templates to draw from.
  std::vector<Engine::Ref<Engine::Node>> Weapon;
  /// The index drawn at start, -1 before.
  int WeaponID = -1;
  /// The weapon item made at start, or empty.
  Engine::Ref<Engine::Node> spawned;

  void VisitFields(Engine::FieldVisitor& v) override;

 protected:
  void OnStart() override;
};

}  // namespace Brakka
