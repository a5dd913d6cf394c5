#pragma once
// The ammunition pack that lies with a weapon item (a child named "Ammo(Clone)"
// of the item). The item hands it the weapon id when the player walks in; the pack
// adds its amount to the reserve of the player's weapon with that index, once: a
// pack that has given its ammunition is empty.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Node;
}

namespace Brakka {

class item_PickWeapon;

class AmmoPickup : public Engine::Behaviour {
 public:
  /// The object tagged "Player", found at start.
  Engine::Ref<Engine::Node> playerBehaviour;
  /// The slot object "Gun1", found at start.
  Engine::Ref<Engine::Node> Gun1;
  /// The item this pack belongs to (on the parent node), found at start.
  Engine::Ref<item_PickWeapon> mItem_PickWeapon;
  /// The pack has given its ammunition.
  bool isUsed = false;

  /// Bullets a pack adds to the reserve of weapon `WeaponID`; 0 for any other id.
  static int AmmoAmount(int WeaponID);

  /// The player walked into the item: Ammo(ID), unless the pack is already empty.
  void OnPlayerEnter(int ID);
  /// Adds AmmoAmount(WeaponID) to the player's weapon of that index, if the player
  /// has one there; the pack is empty afterwards when it gave anything.
  void Ammo(int WeaponID);

  void VisitFields(Engine::FieldVisitor& v) override;

 protected:
  void OnStart() override;

 private:
  void FindReferences();
};

}  // namespace Brakka
