/*
 * Keeps one text label in step with the player's health and current gun by listening to events.
 * OnCreate subscribes and OnDestroy unsubscribes; every event ends in Refresh, which reads all
 * values afresh, so the weapon passed by two of them is ignored.
 */
#include "game/scenes/ArenaReadout.h"

#include <cstdio>

#include "game/framework/Events.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/weapon/PlayerWeapon.h"

namespace Brakka {

using Vessik::Core::Events;
using Listener = Vessik::Core::Event<>::Listener;
using WeaponListener = Vessik::Core::Event<PlayerWeapon*>::Listener;

void ArenaReadout::OnCreate() {
  for (auto* e : {&Events::PlayerChangedHP, &Events::PlayerFire, &Events::PlayerReloaded, &Events::PlayerShowWeapon,
                  &Events::PlayerHideWeapon})
    *e += Listener::Of<&ArenaReadout::Refresh>(this);
  // These two events carry a weapon, so they need another listener type and cannot join the loop
  // above.
  Events::PlayerPickedUpWeapon += WeaponListener::Of<&ArenaReadout::OnWeaponEvent>(this);
  Events::PlayerDropWeapon += WeaponListener::Of<&ArenaReadout::OnWeaponEvent>(this);
  subscribed_ = true;
}

void ArenaReadout::OnDestroy() {
  // Covers an object destroyed before OnCreate ran; a copy also starts out unsubscribed.
  if (!subscribed_) return;
  // Must name the same events as OnCreate, or one would keep calling a destroyed object.
  for (auto* e : {&Events::PlayerChangedHP, &Events::PlayerFire, &Events::PlayerReloaded, &Events::PlayerShowWeapon,
                  &Events::PlayerHideWeapon})
    *e -= Listener::Of<&ArenaReadout::Refresh>(this);
  Events::PlayerPickedUpWeapon -= WeaponListener::Of<&ArenaReadout::OnWeaponEvent>(this);
  Events::PlayerDropWeapon -= WeaponListener::Of<&ArenaReadout::OnWeaponEvent>(this);
  subscribed_ = false;
}

void ArenaReadout::Refresh() {
  Engine::Text* text = label.Get();
  const PlayerBehaviour* p = player.Get();
  if (!text || !p) return;
  char line[96];
  if (const PlayerWeapon* w = p->CurrentWeaponBehaviour())
    std::snprintf(line, sizeof line, "HP %.0f    %d / %d", p->hp, w->BulletsInMag, w->BulletsAmount);
  else
    std::snprintf(line, sizeof line, "HP %.0f    unarmed", p->hp);
  // Health is rounded, so a change from 87.4 to 87.2 gives the same line and leaves the label
  // untouched.
  if (text->text != line) text->text = line;
}

}  // namespace Brakka
