#pragma once
// Applies the weapon chosen in the main menu (the saved weapon tag) to a player:
// the first slot whose weapon node bears that tag is drawn, unless that weapon
// is already in hand or on its way there. Run once, before the player's first
// frame, by the menu-weapon component on the player's node.
namespace Brakka {

class PlayerBehaviour;

class SelectMenuWeaponUtil {
 public:
  explicit SelectMenuWeaponUtil(PlayerBehaviour& player) : player_(player) {}

  /// The first slot whose weapon node bears the saved tag; -1 when the tag is
  /// empty or no slot's weapon bears it.
  int FindMenuWeaponSlot() const;
  /// Selects that slot (see above); nothing when there is none.
  void SelectMenuWeapon();

 private:
  PlayerBehaviour& player_;
};

}  // namespace Brakka
