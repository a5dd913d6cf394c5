#pragma once
// Puts the weapon chosen in the menu into the hands of the player beside it,
// once, before the player's first frame: the first weapon of the player's list
// whose node bears the stored tag is drawn (nothing when the tag is empty or no
// weapon bears it, or when that weapon is already in hand).
#include "engine/core/Behaviour.h"

namespace Brakka::UI::Menu {

class PlayerMenuWeapon : public Engine::Behaviour {
 protected:
  void OnStart() override;
};

}  // namespace Brakka::UI::Menu
