/*
 * Turns game events and touch buttons into three things: showing or hiding the panel, requests
 * raised as game events, and movement written to InputController's static fields. OnFrame writes
 * only while _writing is set, which showing turns on and OnStartHiding turns off. A grenade throw
 * passes through two flags: the press sets _grenadePressed, the player's start event then sets
 * _grenadeInHand, and the release finishes the throw only if that second flag is set.
 */
#include "game/input/PlayerMobileInput.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/framework/Events.h"
#include "game/input/GrenadeStock.h"
#include "game/input/InputController.h"
#include "game/input/VirtualJoystick.h"
#include "game/player/PlayerBehaviour.h"

namespace Brakka {

using Vessik::Core::Events;
using Vessik::UI::CanvasElement;
using Listener = Vessik::Core::Event<>::Listener;

void PlayerMobileInput::OnCreate() {
  if (weaponManager && !Stock())
    Engine::Log::Error("PlayerMobileInput: weaponManager does not count grenades; it has to be a GrenadeStock "
                       "(the weapon manager), or empty for uncounted grenades.");
}

// Inherited Show and Hide are bound through the CanvasElement pointer, this class's own handlers
// through this. Unsubscribe names the same pairs of function and object, so a line added here
// needs its twin there.
void PlayerMobileInput::Subscribe() {
  auto* self = static_cast<CanvasElement*>(this);
  Events::SceneLoaded += Listener::Of<&CanvasElement::Show>(self);
  Events::GamePaused += Listener::Of<&CanvasElement::Hide>(self);
  Events::GameResumed += Listener::Of<&PlayerMobileInput::OnGameResumed>(this);
  Events::GameFinished += Listener::Of<&CanvasElement::Hide>(self);
  Events::PlayerGetInVehicle += Listener::Of<&CanvasElement::Hide>(self);
  Events::PlayerGetOutVehicle += Listener::Of<&CanvasElement::Show>(self);
  Events::PlayerStartGrenadeThrow += Listener::Of<&PlayerMobileInput::OnPlayerStartGrenadeThrow>(this);
}

void PlayerMobileInput::Unsubscribe() {
  auto* self = static_cast<CanvasElement*>(this);
  Events::SceneLoaded -= Listener::Of<&CanvasElement::Show>(self);
  Events::GamePaused -= Listener::Of<&CanvasElement::Hide>(self);
  Events::GameResumed -= Listener::Of<&PlayerMobileInput::OnGameResumed>(this);
  Events::GameFinished -= Listener::Of<&CanvasElement::Hide>(self);
  Events::PlayerGetInVehicle -= Listener::Of<&CanvasElement::Hide>(self);
  Events::PlayerGetOutVehicle -= Listener::Of<&CanvasElement::Show>(self);
  Events::PlayerStartGrenadeThrow -= Listener::Of<&PlayerMobileInput::OnPlayerStartGrenadeThrow>(this);
}

void PlayerMobileInput::VisitFields(Engine::FieldVisitor& v) {
  CanvasElement::VisitFields(v);
  v("joystick", joystick);
  v("weaponManager", weaponManager);
  v("GoRun", GoRun);
  v("IhandlerGoRun", IhandlerGoRun);
}

// The result is null both for an empty reference and for a component of another type; callers that
// must tell the two apart also test weaponManager.
GrenadeStock* PlayerMobileInput::Stock() const { return dynamic_cast<GrenadeStock*>(weaponManager.Get()); }

void PlayerMobileInput::OnGameResumed() {
  const PlayerBehaviour* player = PlayerBehaviour::instance;
  // With no player instance the panel shows, as if on foot.
  if (!player || !player->IsDrivingVehicle) Show();
}

void PlayerMobileInput::OnRun() {
  // From the defaults (false, true) the first press gives GoRun true and IhandlerGoRun false, the
  // second brings both back.
  GoRun = IhandlerGoRun;
  IhandlerGoRun = !IhandlerGoRun;
}

void PlayerMobileInput::OnJumpClick() { Events::JumpRequested.Call(); }
void PlayerMobileInput::OnCrouchClick() { Events::CrouchRequested.Call(); }
void PlayerMobileInput::OnWeaponChooseRequest() { Events::WeaponChooseStartRequest.Call(); }

void PlayerMobileInput::OnGrenadeThrowDown() {
  const GrenadeStock* stock = Stock();
  // An empty weaponManager skips the count, but a component that is not a GrenadeStock blocks the
  // press, just as a count of 0 does.
  if (weaponManager && (!stock || stock->GrenadeCount() <= 0)) return;
  // The player answers at once: PlayerStartGrenadeThrow arrives inside this call if the throw starts.
  _grenadePressed = true;
  Events::GrenadeStartThrowRequest.Call();
}

void PlayerMobileInput::OnPlayerStartGrenadeThrow() {
  // A throw that starts without this button pressed leaves the flag alone, so a later release
  // neither finishes it nor takes a grenade.
  if (_grenadePressed) _grenadeInHand = true;
}

void PlayerMobileInput::OnGrenadeThrowUp() {
  // Both flags are cleared before the request goes out, so a late release after OnStartHiding
  // stops at the check and cannot use up a second grenade.
  _grenadePressed = false;
  if (!_grenadeInHand) return;
  _grenadeInHand = false;
  Events::GrenadeFinishThrowRequest.Call();
  if (GrenadeStock* stock = Stock()) stock->SetGrenadeCount(std::max(0, stock->GrenadeCount() - 1));
}

void PlayerMobileInput::OnStartHiding() {
  // With _writing off, later frames leave the zeros below in place. GoRun is kept, so auto-run
  // carries on when the panel shows again.
  _writing = false;
  InputController::VerticalMovement = 0;
  InputController::HorizontalMovement = 0;
  InputController::IsRun = false;
  // The button is going away with the finger still on it: nobody would release the grenade.
  OnGrenadeThrowUp();
}

void PlayerMobileInput::OnFrame() {
  if (!_writing) return;
  if (GoRun) {
    InputController::VerticalMovement = AutoRunSpeed;
    InputController::HorizontalMovement = 0;
    InputController::IsRun = true;
    return;
  }
  const VirtualJoystick* stick = joystick.Get();
  InputController::HorizontalMovement = stick ? stick->HorizontalValue : 0;
  InputController::VerticalMovement = stick ? stick->VerticalValue : 0;
  InputController::IsRun = stick && stick->IsRun;
}

}  // namespace Brakka
