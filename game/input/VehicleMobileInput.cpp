/*
 * Writes the car's pedals, steering and brake into InputController's static fields directly from
 * the button handlers. There is no step per frame, so a field keeps what was last written until
 * another handler or OnStartHiding changes it. Game events show and hide the panel.
 */
#include "game/input/VehicleMobileInput.h"

#include "game/framework/Events.h"
#include "game/input/InputController.h"
#include "game/player/PlayerBehaviour.h"

namespace Brakka {

using Vessik::Core::Events;
using Vessik::UI::CanvasElement;
using Listener = Vessik::Core::Event<>::Listener;

// SceneLoaded is not among these: the panel first appears when the player gets into a vehicle.
// Unsubscribe has to remove the same pairs of function and object.
void VehicleMobileInput::Subscribe() {
  auto* self = static_cast<CanvasElement*>(this);
  Events::GamePaused += Listener::Of<&CanvasElement::Hide>(self);
  Events::GameResumed += Listener::Of<&VehicleMobileInput::OnGameResumed>(this);
  Events::GameFinished += Listener::Of<&CanvasElement::Hide>(self);
  Events::PlayerGetInVehicle += Listener::Of<&CanvasElement::Show>(self);
  Events::PlayerGetOutVehicle += Listener::Of<&CanvasElement::Hide>(self);
}

void VehicleMobileInput::Unsubscribe() {
  auto* self = static_cast<CanvasElement*>(this);
  Events::GamePaused -= Listener::Of<&CanvasElement::Hide>(self);
  Events::GameResumed -= Listener::Of<&VehicleMobileInput::OnGameResumed>(this);
  Events::GameFinished -= Listener::Of<&CanvasElement::Hide>(self);
  Events::PlayerGetInVehicle -= Listener::Of<&CanvasElement::Show>(self);
  Events::PlayerGetOutVehicle -= Listener::Of<&CanvasElement::Hide>(self);
}

void VehicleMobileInput::OnGameResumed() {
  const PlayerBehaviour* player = PlayerBehaviour::instance;
  // Without a player instance the panel stays hidden.
  if (player && player->IsDrivingVehicle) Show();
}

// Forward and backward share one field, as do right and left, so the later press wins: forward and
// then backward gives -1.
void VehicleMobileInput::OnVehicleFwdDown() { InputController::VerticalMovement = 1; }
void VehicleMobileInput::OnVehicleFwdUp() { InputController::VerticalMovement = 0; }
void VehicleMobileInput::OnVehicleBwdDown() { InputController::VerticalMovement = -1; }
void VehicleMobileInput::OnVehicleBwdUp() { InputController::VerticalMovement = 0; }
void VehicleMobileInput::OnVehicleRightDown() { InputController::HorizontalMovement = 1; }
void VehicleMobileInput::OnVehicleRightUp() { InputController::HorizontalMovement = 0; }
void VehicleMobileInput::OnVehicleLeftDown() { InputController::HorizontalMovement = -1; }
void VehicleMobileInput::OnVehicleLeftUp() { InputController::HorizontalMovement = 0; }
// The brake has a field of its own, so it can be held together with a pedal.
void VehicleMobileInput::OnBrakeDown() { InputController::IsBrakePressed = true; }
void VehicleMobileInput::OnBrakeUp() { InputController::IsBrakePressed = false; }

// A TouchButton that is disabled runs no onUp, so the release handlers cannot be counted on to
// clear these fields.
void VehicleMobileInput::OnStartHiding() {
  InputController::VerticalMovement = 0;
  InputController::HorizontalMovement = 0;
  InputController::IsBrakePressed = false;
}

}  // namespace Brakka
