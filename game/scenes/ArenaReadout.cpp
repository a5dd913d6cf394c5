#include "game/scenes/ArenaReadout.h"

#include <cstdio>

#include "game/player/PlayerBehaviour.h"
#include "game/player/weapon/PlayerWeapon.h"

namespace Brakka {

void ArenaReadout::OnFrame() {
  Engine::Text* text = label.Get();
  const PlayerBehaviour* player = PlayerBehaviour::instance;
  if (!text || !player) return;
  char line[96];
  if (const PlayerWeapon* w = player->CurrentWeaponBehaviour())
    std::snprintf(line, sizeof line, "HP %.0f    %d / %d", player->hp, w->BulletsInMag, w->BulletsAmount);
  else
    std::snprintf(line, sizeof line, "HP %.0f    unarmed", player->hp);
  if (text->text != line) text->text = line;  // no new string while nothing changes
}

}  // namespace Brakka
