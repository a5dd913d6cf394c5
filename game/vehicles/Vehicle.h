#pragma once
// A drivable car: the main component on the car's root node, beside its
// Rigidbody (the body), a WheelDrive and usually a VehicleHP and an
// EasySuspension; the wheels are WheelColliders on child nodes.
//
// The player's vehicle ability seats the player at `playerSit` and calls
// PlayerGetIn / PlayerGetOut; while IsPlayerIn the WheelDrive turns the shared
// input into torque and steering, and the engine sound rises in pitch with the
// body's speed. A parked car is held by all its brakes.
//
// Running over: whenever the body starts touching something after moving at
// RunOverSpeed or faster into that physics step, driven or not, what it touched
// takes a DamageKind::Vehicle hit (the struck collider's receiver, or for a
// character's capsule the receiver of its body) whose amount is that speed in
// m/s: enemies die of it, the player loses that many hit points. Slower
// touches, a car nudged at walking pace or a parked car that a soldier walks
// into and shoves, hurt nobody.
//
// Pause and match end silence the engine; resuming plays it again only while
// someone drives. Game time throughout; speeds in metres per second.
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/Base.h"
#include "game/vehicles/WheelDrive.h"

namespace Engine {
class AudioSource;
class Collider;
class Node;
}  // namespace Engine

namespace Brakka {

class Vehicle : public Vessik::Core::Base {
 public:
  /// Below this speed of the body (m/s) a touch runs nobody over: a walking
  /// soldier bumping into a parked car, or a car creeping off after a stop,
  /// does no harm; at 3 m/s (about 11 km/h) a car hits hard enough to knock a
  /// person down.
  static constexpr float RunOverSpeed = 3;

  /// Seat: the driver is held at its position and rotation.
  Engine::Ref<Engine::Node> playerSit;
  /// Where the driver steps out (raised a little by the ability).
  Engine::Ref<Engine::Node> playerStand;
  /// The engine's loop; optional.
  Engine::Ref<Engine::AudioSource> idleSound;
  /// Someone drives this car.
  bool IsPlayerIn = false;

  Vehicle() = default;
  /// A copy keeps its seat, exit and sound handles (remapped to the copy) and
  /// starts parked: nobody sits in a spawned car.
  Vehicle(const Vehicle& o);

  /// Engine on, brakes off; the engine's pitch follows the speed from now on.
  void PlayerGetIn();
  /// Engine off, every brake on.
  void PlayerGetOut();

  /// The engine sound's pitch at `speed` m/s: 1 at rest rising by 0.05 per m/s,
  /// 2 from 20 m/s on.
  static float EnginePitch(float speed);
  /// The body's speed now, m/s (0 without a body).
  float Speed() const;

  Engine::Rigidbody* Body() const { return _rigidbody.Get(); }
  WheelDrive* Drive() const { return _wheelDrive.Get(); }

  void VisitFields(Engine::FieldVisitor& v) override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnPhysicsStep() override;
  void OnContactBegin(Engine::Collider& other) override;

 private:
  void OnGamePaused();
  void OnGameResumed();
  void OnGameFinished();
  Engine::Routine ChangeSoundPitch();
  void Subscribe();
  void Unsubscribe();

  Engine::Ref<Engine::Rigidbody> _rigidbody;
  Engine::Ref<WheelDrive> _wheelDrive;
  Engine::RoutineHandle pitchRoutine_;
  /// The body's velocity before this physics step: a touch is judged by how fast
  /// the car came in, not by its speed after the impact (stopped, or shoved).
  Engine::Vector3 velocityBeforeStep_;
};

}  // namespace Brakka
