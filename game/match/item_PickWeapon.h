#pragma once
// A loot item lying in the world with a trigger volume: a weapon (with its
// ammunition pack), a grenade (id 198) or a medical kit (id 298). When the player
// walks in, the pack gives its ammunition, the item is offered in the loot list,
// and where there is room it is taken on its own 0.1 s later:
//  - a grenade or a kit always (the counters go up);
//  - a weapon into slot 1 when slot 1 is free (and it is drawn), else into slot 2
//    when slot 2 is free and slot 1 holds another weapon (its model goes on the
//    player's back). Otherwise it stays offered: a click in the list replaces
//    slot 1's weapon with it.
// The chosen slot is reserved at once, so two weapons touched in quick succession
// end in different slots.
//
// The scene objects it works with are found by name when it starts: "top-bg" (the
// hint panel), "LootUI" (the list), "Gun1", "Gun2" (the slots), "IHandlerGame"
// (the WeaponManager).
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Sprite.h"

namespace Engine {
class Node;
}

namespace Brakka {

class AmmoPickup;
class Demo;
class GunManager;
class PlayerBehaviour;
class WeaponManager;

class item_PickWeapon : public Engine::Behaviour {
 public:
  /// Seconds from the touch to the automatic pick-up (game time).
  static constexpr float PickUpDelay = 0.1f;

  Engine::Ref<Engine::Node> LootUI, UI, Gun1, Gun2, IHandlerGame;
  Engine::Ref<Demo> demo;
  /// The item brings its own ammunition pack (a copy of Ammo) and hides its parent
  /// (a placeholder box) at start.
  bool isBox = false;
  /// Inactive template of the ammunition pack, for isBox.
  Engine::Ref<Engine::Node> Ammo;
  /// The pack lying with the item, or empty.
  Engine::Ref<AmmoPickup> ammo;
  /// Weapon id, 198 grenade, 298 medical kit.
  int WeaponID = 0;
  std::string Name, Description;
  Engine::Sprite Icon;

  item_PickWeapon() = default;
  /// Copies the scene values and references; no pick-up of the original is pending for the copy.
  item_PickWeapon(const item_PickWeapon& o);

  /// Puts this item's weapon into slot `type` (1 or 2; anything else does nothing).
  void SetIcon(int type);
  /// Sizes slot `type`'s icon for weapon `ID`.
  void SetIconSize(int type, int ID);

  GunManager* Slot(int type) const;
  WeaponManager* Manager() const;
  /// A pick-up of this item is on its way.
  bool IsPickPending() const { return pending_; }

  void VisitFields(Engine::FieldVisitor& v) override;

 protected:
  void OnStart() override;
  void OnTriggerEnter(Engine::Collider& other) override;
  void OnTriggerExit(Engine::Collider& other) override;
  void OnDestroy() override;

 private:
  Engine::Routine AfterSec(int slot);
  Engine::Routine GrenadeSec();
  Engine::Routine HKSec();
  void FindReferences();
  void Offer();
  void CloseOffer();
  void ReleaseReservation();
  bool IsCurrentObject() const;

  bool started_ = false;
  bool pending_ = false;
  /// The slot this item reserved (1 or 2), 0 for none.
  int reservedSlot_ = 0;
};

}  // namespace Brakka
