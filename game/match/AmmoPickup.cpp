/*
 * Gives ammunition to the player's weapon of the handed id. OnPlayerEnter passes the id to Ammo,
 * which finds the amount, the player and the weapon in turn; if one is lacking it returns early
 * and the pack stays unused.
 */
#include "game/match/AmmoPickup.h"

#include <array>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "game/match/LootIds.h"
#include "game/match/item_PickWeapon.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/weapon/PlayerWeapon.h"

namespace Brakka {

int AmmoPickup::AmmoAmount(int WeaponID) {
  // Indexed by weapon id: id 3 gives 50, id 5 gives 100.
  static constexpr std::array<int, LootIds::WeaponCount> kAmounts{30, 30, 30, 50, 30, 100, 30,
                                                                  30, 20, 10, 5,  5,  15,  20};
  return LootIds::IsWeapon(WeaponID) ? kAmounts[static_cast<size_t>(WeaponID)] : 0;
}

// Fills only the references that are still empty, so it can be called again.
void AmmoPickup::FindReferences() {
  Engine::Scene& scene = GetNode().GetScene();
  if (!playerBehaviour) playerBehaviour = scene.FindWithTag("Player");
  if (!Gun1) Gun1 = scene.FindIncludingInactive("Gun1");
  if (!mItem_PickWeapon)
    if (Engine::Node* parent = GetNode().Parent()) mItem_PickWeapon = parent->GetComponent<item_PickWeapon>();
}

void AmmoPickup::OnStart() { FindReferences(); }

void AmmoPickup::OnPlayerEnter(int ID) {
  if (isUsed) return;
  Ammo(ID);
}

void AmmoPickup::Ammo(int WeaponID) {
  const int amount = AmmoAmount(WeaponID);
  // An id that is no weapon stops here, before it is used as an index below.
  if (amount <= 0) return;
  // Tries again in case the player was not found at start.
  if (!playerBehaviour) FindReferences();
  Engine::Node* playerNode = playerBehaviour.Get();
  PlayerBehaviour* player = playerNode ? playerNode->GetComponent<PlayerBehaviour>() : nullptr;
  if (!player) return;
  PlayerWeapon* weapon = player->weaponSettings.AllWeapons[static_cast<size_t>(WeaponID)].Get();
  if (!weapon) return;
  weapon->AddAmmo(amount);
  isUsed = true;
  // An empty pack no longer shows.
  GetNode().SetActive(false);
}

void AmmoPickup::VisitFields(Engine::FieldVisitor& v) {
  v("playerBehaviour", playerBehaviour);
  v("Gun1", Gun1);
  v("mItem_PickWeapon", mItem_PickWeapon);
  v("isUsed", isUsed);
}

}  // namespace Brakka
