/*
 * Keeps the ammunition text in step with the weapon in hand by listening to weapon, vehicle, pause
 * and death events. Some events show or hide the counter outright, while others first ask the
 * player's current state through ShowIfArmed or OnDropWeapon. Starting to show, a shot and a
 * reload all end in UpdateText, which reads the weapon afresh, so no ammunition figure is kept
 * here.
 */
#include "game/ui/hud/PlayerBulletsCount.h"

#include "game/framework/Events.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/weapon/PlayerWeapon.h"

namespace Brakka::UI {

using Vessik::Core::Event;
using Vessik::Core::Events;
using Listener = Event<>::Listener;

void PlayerBulletsCount::VisitFields(Engine::FieldVisitor& v) {
  CanvasElement::VisitFields(v);
  v("bulletsCountText", bulletsCountText);
}

void PlayerBulletsCount::Subscribe() {
  Events::GamePaused += Listener::Of<&PlayerBulletsCount::Hide>(this);
  Events::PlayerDied += Listener::Of<&PlayerBulletsCount::Hide>(this);
  Events::PlayerGetInVehicle += Listener::Of<&PlayerBulletsCount::Hide>(this);
  Events::PlayerHideWeapon += Listener::Of<&PlayerBulletsCount::Hide>(this);
  Events::PlayerDropWeapon += Event<PlayerWeapon*>::Listener::Of<&PlayerBulletsCount::OnDropWeapon>(this);
  // A weapon being drawn shows the counter without a further check. The two events below say
  // nothing about a weapon, so they go through ShowIfArmed.
  Events::PlayerShowWeapon += Listener::Of<&PlayerBulletsCount::Show>(this);
  Events::PlayerGetOutVehicle += Listener::Of<&PlayerBulletsCount::ShowIfArmed>(this);
  // The pause hid the counter without recording whether it was up, so the resume works that out
  // again from the player.
  Events::GameResumed += Listener::Of<&PlayerBulletsCount::ShowIfArmed>(this);
  Events::PlayerFire += Listener::Of<&PlayerBulletsCount::UpdateText>(this);
  Events::PlayerReloaded += Listener::Of<&PlayerBulletsCount::UpdateText>(this);
}

void PlayerBulletsCount::Unsubscribe() {
  Events::GamePaused -= Listener::Of<&PlayerBulletsCount::Hide>(this);
  Events::PlayerDied -= Listener::Of<&PlayerBulletsCount::Hide>(this);
  Events::PlayerGetInVehicle -= Listener::Of<&PlayerBulletsCount::Hide>(this);
  Events::PlayerHideWeapon -= Listener::Of<&PlayerBulletsCount::Hide>(this);
  Events::PlayerDropWeapon -= Event<PlayerWeapon*>::Listener::Of<&PlayerBulletsCount::OnDropWeapon>(this);
  Events::PlayerShowWeapon -= Listener::Of<&PlayerBulletsCount::Show>(this);
  Events::PlayerGetOutVehicle -= Listener::Of<&PlayerBulletsCount::ShowIfArmed>(this);
  Events::GameResumed -= Listener::Of<&PlayerBulletsCount::ShowIfArmed>(this);
  Events::PlayerFire -= Listener::Of<&PlayerBulletsCount::UpdateText>(this);
  Events::PlayerReloaded -= Listener::Of<&PlayerBulletsCount::UpdateText>(this);
}

void PlayerBulletsCount::OnStartShowing() { UpdateText(); }

void PlayerBulletsCount::ShowIfArmed() {
  const PlayerBehaviour* p = PlayerBehaviour::instance;
  if (p && !p->IsDrivingVehicle && p->CurrentWeaponBehaviour()) Show();
  else Hide();
}

void PlayerBulletsCount::OnDropWeapon(PlayerWeapon*) {
  // The test is on what the hand holds now, not on the weapon passed in, so the counter goes only
  // if the hand is already empty when the event is raised.
  const PlayerBehaviour* p = PlayerBehaviour::instance;
  if (!p || !p->CurrentWeaponBehaviour()) Hide();
}

std::string PlayerBulletsCount::Format(int bulletsAmount, int bulletsInMag) {
  return std::to_string(bulletsAmount) + "/" + std::to_string(bulletsInMag);
}

// Without a text, a player or a weapon the old text stays as it is; hiding the counter is left to
// the event handlers.
void PlayerBulletsCount::UpdateText() {
  Engine::Text* text = bulletsCountText.Get();
  const PlayerBehaviour* p = PlayerBehaviour::instance;
  const PlayerWeapon* w = p ? p->CurrentWeaponBehaviour() : nullptr;
  if (!text || !w) return;
  text->text = Format(w->BulletsAmount, w->BulletsInMag);
}

}  // namespace Brakka::UI
