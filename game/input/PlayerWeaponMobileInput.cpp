/*
 * Decides when the weapon panel is on screen and passes its buttons on as game events. Events that
 * may call for the panel go through NeedShow, which checks the player's state first, while those
 * that end its use lead straight to Hide. The button handlers keep no state: each call raises one
 * request.
 */
#include "game/input/PlayerWeaponMobileInput.h"

#include "game/framework/Events.h"
#include "game/player/PlayerBehaviour.h"

namespace Brakka {

using Vessik::Core::Events;
using Vessik::UI::CanvasElement;
using Listener = Vessik::Core::Event<>::Listener;
using WeaponListener = Vessik::Core::Event<PlayerWeapon*>::Listener;

// PlayerDropWeapon carries a PlayerWeapon pointer, so it needs its own listener type and a handler
// that takes the argument. Unsubscribe mirrors this list line by line.
void PlayerWeaponMobileInput::Subscribe() {
  auto* self = static_cast<CanvasElement*>(this);
  Events::SceneLoaded += Listener::Of<&PlayerWeaponMobileInput::NeedShow>(this);
  Events::GamePaused += Listener::Of<&CanvasElement::Hide>(self);
  Events::GameResumed += Listener::Of<&PlayerWeaponMobileInput::NeedShow>(this);
  Events::GameFinished += Listener::Of<&CanvasElement::Hide>(self);
  Events::PlayerGetInVehicle += Listener::Of<&CanvasElement::Hide>(self);
  Events::PlayerGetOutVehicle += Listener::Of<&PlayerWeaponMobileInput::NeedShow>(this);
  Events::PlayerShowWeapon += Listener::Of<&PlayerWeaponMobileInput::NeedShow>(this);
  Events::PlayerHideWeapon += Listener::Of<&CanvasElement::Hide>(self);
  Events::PlayerDropWeapon += WeaponListener::Of<&PlayerWeaponMobileInput::OnPlayerDropWeapon>(this);
}

void PlayerWeaponMobileInput::Unsubscribe() {
  auto* self = static_cast<CanvasElement*>(this);
  Events::SceneLoaded -= Listener::Of<&PlayerWeaponMobileInput::NeedShow>(this);
  Events::GamePaused -= Listener::Of<&CanvasElement::Hide>(self);
  Events::GameResumed -= Listener::Of<&PlayerWeaponMobileInput::NeedShow>(this);
  Events::GameFinished -= Listener::Of<&CanvasElement::Hide>(self);
  Events::PlayerGetInVehicle -= Listener::Of<&CanvasElement::Hide>(self);
  Events::PlayerGetOutVehicle -= Listener::Of<&PlayerWeaponMobileInput::NeedShow>(this);
  Events::PlayerShowWeapon -= Listener::Of<&PlayerWeaponMobileInput::NeedShow>(this);
  Events::PlayerHideWeapon -= Listener::Of<&CanvasElement::Hide>(self);
  Events::PlayerDropWeapon -= WeaponListener::Of<&PlayerWeaponMobileInput::OnPlayerDropWeapon>(this);
}

// The flags are read at the moment of the event, so they must already be up to date when
// PlayerGetOutVehicle or PlayerShowWeapon is raised; otherwise a hidden panel stays hidden. The
// same happens when there is no player instance.
void PlayerWeaponMobileInput::NeedShow() {
  const PlayerBehaviour* player = PlayerBehaviour::instance;
  if (player && !player->IsDrivingVehicle && !player->IsUnarmedMode) Show();
}

// The weapon is not looked at: whichever one is dropped, the panel hides.
void PlayerWeaponMobileInput::OnPlayerDropWeapon(PlayerWeapon*) { Hide(); }

void PlayerWeaponMobileInput::OnFireStay() { Events::FireRequested.Call(); }
void PlayerWeaponMobileInput::OnReloadClick() { Events::ReloadRequested.Call(); }
void PlayerWeaponMobileInput::OnAimActivateClick() { Events::AimActivateRequested.Call(); }

}  // namespace Brakka
