/*
 * Finds the weapon slot whose node tag equals the saved weapon tag and has the player draw it,
 * doing nothing when no slot matches or that weapon is already chosen.
 */
#include "game/player/SelectMenuWeaponUtil.h"

#include <string>

#include "engine/core/Node.h"
#include "game/gamestate/SaveLoad.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/weapon/PlayerWeapon.h"

namespace Brakka {

int SelectMenuWeaponUtil::FindMenuWeaponSlot() const {
  const std::string tag = SaveLoad::WeaponTag();
  // Without this test, a slot weapon whose own tag is empty would count as the saved choice.
  if (tag.empty()) return -1;
  const auto& slots = player_.weaponSettings.AllWeapons;
  for (int i = 0; i < PlayerBehaviour::MaxWeaponCount; ++i)
    if (const PlayerWeapon* w = slots[static_cast<size_t>(i)].Get(); w && w->GetNode().tag == tag) return i;
  return -1;
}

void SelectMenuWeaponUtil::SelectMenuWeapon() {
  const int slot = FindMenuWeaponSlot();
  if (slot < 0) return;
  const PlayerWeapon* found = player_.weaponSettings.AllWeapons[static_cast<size_t>(slot)].Get();
  // Selecting the slot already chosen would put the weapon away instead.
  if (found == player_.CurrentWeaponBehaviour() || slot == player_.CurrentWeaponIndex) return;
  player_.SetCurrentWeapon(slot);
}

}  // namespace Brakka
