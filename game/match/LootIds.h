#pragma once
// What a loot item is, by number. A weapon's id is the index of its slot in the
// player's weapon list (PlayerBehaviour::weaponSettings.AllWeapons): the same
// number picks the slot icon, the carried model on the player's back, the ground
// template a replaced weapon leaves behind and the ammunition a pack gives. A few
// numbers past the slots mark the items that are not weapons.
#include "engine/math/Vector2.h"

namespace Brakka::LootIds {

/// A slot of the HUD that holds nothing.
inline constexpr int EmptySlot = -1;
/// Weapon ids run from 0 to WeaponCount - 1.
inline constexpr int WeaponCount = 14;
inline constexpr int GrenadeID = 198;
inline constexpr int MedicalKitID = 298;
/// The backpack's entry in the loot list (any number that is not a weapon would do).
inline constexpr int BackpackID = 398;

inline constexpr bool IsWeapon(int id) { return id >= 0 && id < WeaponCount; }

/// The size (canvas units, width x height) of a slot's icon for weapon `id`:
/// longer guns get a longer, flatter picture. Ids that are not weapons keep `current`.
inline Engine::Vector2 WeaponIconSize(int id, Engine::Vector2 current) {
  if (id == 0) return {65, 30};
  if (id == 3) return {60, 30};
  if (IsWeapon(id)) return {80, 25};
  return current;
}

}  // namespace Brakka::LootIds
