/*
 * At start, hands the PlayerBehaviour on the same node to SelectMenuWeaponUtil; without that
 * component it logs an error naming the node and selects nothing.
 */
#include "game/ui/menu/PlayerMenuWeapon.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/SelectMenuWeaponUtil.h"

namespace Brakka::UI::Menu {

void PlayerMenuWeapon::OnStart() {
  PlayerBehaviour* player = GetNode().GetComponent<PlayerBehaviour>();
  if (!player) {
    Engine::Log::Error("PlayerMenuWeapon: '" + GetNode().name +
                       "' has no PlayerBehaviour; put this component beside the player's.");
    return;
  }
  SelectMenuWeaponUtil(*player).SelectMenuWeapon();
}

}  // namespace Brakka::UI::Menu
