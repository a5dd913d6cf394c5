#pragma once
// Lets the player drive cars. On the player's root node beside PlayerBehaviour.
//
// Every frame on foot it checks whether the crosshair rests on an intact car
// close by (the player's FireHitObject belongs to a node carrying a Vehicle, is
// within minVehicleDistance of the player, and that Vehicle's node has no
// exploded VehicleHP) and announces changes with Events::PlayerDetectVehicle /
// PlayerUndetectVehicle. A use request (Events::UseVehicleRequested) then seats
// the player: the car's PlayerGetIn, the body hidden, PlayerBehaviour's
// IsDrivingVehicle / DrivingVehicle set, Events::PlayerGetInVehicle (on which
// the player puts its weapon away and leaves the collisions, and the camera
// rides with the car). While driving the player is held in the seat; the next
// use request puts the player 1.5 m above the car's exit point, upright, and
// raises Events::PlayerGetOutVehicle.
//
// A use request is dropped while the player is dead (a player killed at the
// wheel stays seated), and getting in also while reloading or holding a grenade
// (the lit grenade would ride along in the car).
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Node;
}

namespace Brakka {

class PlayerBehaviour;
class Vehicle;

class PlayerVehicleAbility : public Engine::Behaviour {
 public:
  /// How far above the exit point the player is put, metres.
  static constexpr float ExitHeight = 1.5f;

  bool hideSkinWhileDriving = true;
  /// The player's visible body, hidden while driving.
  Engine::Ref<Engine::Node> skin;
  /// Greatest distance, metres, from the player to the object under the
  /// crosshair for its car to be offered.
  float minVehicleDistance = 3;
  /// The car entered last (kept after getting out).
  Engine::Ref<Vehicle> currentVechicleBehaviour;

  bool IsDriving() const { return _isDriving; }
  bool IsCarDetected() const { return _isCarDetected; }
  /// The car the crosshair offers now, or nullptr: the test above, run on demand.
  Vehicle* CandidateVehicle() const;

  void OnUseVehicleRequested();

  void VisitFields(Engine::FieldVisitor& v) override {
    v("hideSkinWhileDriving", hideSkinWhileDriving);
    v("skin", skin);
    v("minVehicleDistance", minVehicleDistance);
    v("_isDriving", _isDriving);
    v("_isCarDetected", _isCarDetected);
    v("currentVechicleBehaviour", currentVechicleBehaviour);
  }
  void Validate() override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame() override;

 private:
  void GetIn(Vehicle& car);
  void GetOut();
  void HoldInSeat();
  void Detect();
  PlayerBehaviour* Player() const;

  bool _isDriving = false;
  bool _isCarDetected = false;
};

}  // namespace Brakka
