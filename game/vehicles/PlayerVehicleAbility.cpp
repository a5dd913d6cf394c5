/*
 * Keeps the player in one of two states, on foot or driving. On foot, each frame compares the car
 * under the crosshair with the last announced result and raises an event only on a change; at the
 * wheel, each frame copies the seat's pose onto the player. A use request switches between the
 * two, and GetIn and GetOut keep the car, the skin and the PlayerBehaviour fields in step with
 * _isDriving.
 */
#include "game/vehicles/PlayerVehicleAbility.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "game/framework/Events.h"
#include "game/player/PlayerBehaviour.h"
#include "game/vehicles/Vehicle.h"
#include "game/vehicles/VehicleHP.h"

namespace Brakka {

using Engine::Node;
using Engine::Vector3;
using Vessik::Core::Events;
using Listener = Vessik::Core::Event<>::Listener;

void PlayerVehicleAbility::OnCreate() {
  if (!Player())
    Engine::Log::Error("PlayerVehicleAbility: no PlayerBehaviour on '" + GetNode().name +
                       "'; put the ability on the player's node, after the PlayerBehaviour, or no car can be entered.");
  Events::UseVehicleRequested += Listener::Of<&PlayerVehicleAbility::OnUseVehicleRequested>(this);
}

void PlayerVehicleAbility::OnDestroy() {
  Events::UseVehicleRequested -= Listener::Of<&PlayerVehicleAbility::OnUseVehicleRequested>(this);
}

PlayerBehaviour* PlayerVehicleAbility::Player() const { return GetNode().GetComponent<PlayerBehaviour>(); }

void PlayerVehicleAbility::OnFrame() {
  if (_isDriving) HoldInSeat();
  else Detect();
}

// Without a car or a seat the player keeps its present pose, but still counts as driving until
// GetOut runs.
void PlayerVehicleAbility::HoldInSeat() {
  const Vehicle* car = currentVechicleBehaviour.Get();
  const Node* seat = car ? car->playerSit.Get() : nullptr;
  if (!seat) return;
  GetNode().SetPosition(seat->Position());
  GetNode().SetRotation(seat->Rotation());
}

Vehicle* PlayerVehicleAbility::CandidateVehicle() const {
  const PlayerBehaviour* player = Player();
  const Node* hit = player ? player->FireHitObject.Get() : nullptr;
  if (!hit) return nullptr;
  Vehicle* car = hit->GetComponentInParent<Vehicle>();
  if (!car) return nullptr;
  // Measured to the node that was hit, not to the car's root: with the default of 3, a part 2.5 m
  // away passes even if the car's origin is 4 m away.
  if (Vector3::Distance(GetNode().Position(), hit->Position()) > minVehicleDistance) return nullptr;
  // The wreck is the car, whichever of its parts the crosshair is on.
  if (const VehicleHP* hp = car->GetNode().GetComponent<VehicleHP>(); hp && hp->WasExplode) return nullptr;
  return car;
}

// Does not run while driving, so _isCarDetected keeps its value through the ride; the first frame
// on foot afterwards announces the loss if no car is offered any more.
void PlayerVehicleAbility::Detect() {
  const bool found = CandidateVehicle() != nullptr;
  if (found && !_isCarDetected) {
    _isCarDetected = true;
    Events::PlayerDetectVehicle.Call();
  } else if (!found && _isCarDetected) {
    _isCarDetected = false;
    Events::PlayerUndetectVehicle.Call();
  }
}

void PlayerVehicleAbility::OnUseVehicleRequested() {
  const PlayerBehaviour* player = Player();
  if (!player || !player->IsAlive) return;
  // Tested before reloading and grenades, so neither can keep a driver in the car.
  if (_isDriving) {
    GetOut();
    return;
  }
  if (!_isCarDetected || player->IsReloading || player->IsThrowingGrenade) return;
  // Judged again now: the offer is from this frame's detection, which may not have run yet.
  if (Vehicle* car = CandidateVehicle()) GetIn(*car);
}

void PlayerVehicleAbility::GetIn(Vehicle& car) {
  // Must precede HoldInSeat below, which finds the seat through this reference.
  currentVechicleBehaviour = &car;
  _isDriving = true;
  car.PlayerGetIn();
  if (Node* s = skin.Get(); s && hideSkinWhileDriving) s->SetActive(false);
  if (PlayerBehaviour* p = Player()) {
    p->IsDrivingVehicle = true;
    p->DrivingVehicle = Engine::Ref<Node>(car.GetNode());
  }
  // Seats the player now rather than on the next frame, so listeners of the event already find the
  // player in place.
  HoldInSeat();
  Events::PlayerGetInVehicle.Call();
}

void PlayerVehicleAbility::GetOut() {
  // If the car is gone the player stays where it is, yet the skin and the driving fields are still
  // restored.
  Vehicle* car = currentVechicleBehaviour.Get();
  if (car) car->PlayerGetOut();
  _isDriving = false;
  Node& node = GetNode();
  if (const Node* stand = car ? car->playerStand.Get() : nullptr)
    node.SetPosition(stand->Position() + Vector3(0, ExitHeight, 0));
  // Drops the tilt taken over from the seat and keeps the heading: (10, 90, 5) becomes (0, 90, 0).
  const Vector3 e = node.EulerAngles();
  node.SetEulerAngles({0, e.y, 0});
  if (Node* s = skin.Get(); s && hideSkinWhileDriving) s->SetActive(true);
  if (PlayerBehaviour* p = Player()) {
    p->IsDrivingVehicle = false;
    p->DrivingVehicle = nullptr;
  }
  Events::PlayerGetOutVehicle.Call();
}

void PlayerVehicleAbility::Validate() {
  if (minVehicleDistance >= 0) return;
  Engine::Log::Warning("PlayerVehicleAbility: minVehicleDistance " + std::to_string(minVehicleDistance) +
                       " is negative; set to 0 (no car would ever be offered).");
  minVehicleDistance = 0;
}

}  // namespace Brakka
