// PlayerBehaviour, cars: what the player does itself when the vehicle ability
// seats it and lets it out (the animator's pose, the weapon, the capsule).
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "game/player/PlayerBehaviour.h"

namespace Brakka {

void PlayerBehaviour::OnPlayerGetInVehicle() {
  if (Engine::Animator* a = _animator.Get()) a->SetBool(animationsParameters.vehicleBool, true);
  if (IsAiming) DeactivateAiming();
  ShowWeapon(CurrentWeaponBehaviour(), false);
  // The seated capsule would otherwise shove the car it sits in.
  if (Engine::CharacterController* cc = _characterController.Get()) cc->detectCollisions = false;
}

void PlayerBehaviour::OnPlayerGetOutVehicle() {
  if (Engine::Animator* a = _animator.Get()) a->SetBool(animationsParameters.vehicleBool, false);
  ShowWeapon(CurrentWeaponBehaviour(), true);
  // One physics step to separate the player from the car before the capsule
  // collides again; a player who got straight back in stays out of the world.
  DelayAction(
      2 * GetWorld().Time().fixedStep,
      [this] {
        if (Engine::CharacterController* cc = _characterController.Get(); cc && !IsDrivingVehicle)
          cc->detectCollisions = true;
      },
      false);
}

}  // namespace Brakka
