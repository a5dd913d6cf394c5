#pragma once
// Turns the shared input (steering, throttle, hand brake) into the car's wheel
// torques and steering while someone drives, and keeps the visual wheels on the
// simulated ones. On the car's root node beside its Vehicle.
//
// Front wheels are those ahead of the node's origin (local z > 0), rear wheels
// those behind it (local z < 0): the front steer, the rear take the hand brake,
// and the drive type picks which get the motor torque. A wheel exactly at z = 0
// neither steers nor brakes; it is driven only by front- and all-wheel drive.
// There is no foot brake: releasing the throttle lets the car roll, reverse
// throttle drives it backwards. While nobody drives, the wheels keep what they
// were last given (all brakes after the driver leaves); the visual wheels follow
// the simulated ones every frame, driven or not, since a parked car still rolls
// when pushed.
// Torques in newton-metres, angles in degrees, speeds in m/s.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Node;
class Rigidbody;
class WheelCollider;
}  // namespace Engine

namespace Brakka {

class Vehicle;

enum class DriveType { RearWheelDrive = 0, FrontWheelDrive = 1, AllWheelDrive = 2 };

class WheelDrive : public Engine::Behaviour {
 public:
  /// Steering angle at full sideways input.
  float maxAngle = 30;
  /// Motor torque of each driven wheel at full throttle.
  float maxTorque = 500;
  /// Brake torque of the hand brake and of a parked car, per wheel.
  float brakeTorque = 30000;
  /// Visual wheel spawned under each wheel collider; optional. Its copy becomes
  /// the wheel's first child and is placed on the simulated wheel every frame.
  Engine::Ref<Engine::Node> wheelShape;
  /// Speed below which each physics step is split into stepsBelow wheel steps
  /// (above it into stepsAbove): slow cars need finer steps to stand still.
  float criticalSpeed = 5;
  int stepsBelow = 5;
  int stepsAbove = 1;
  DriveType driveType = DriveType::RearWheelDrive;

  /// The car's wheels, found before the first frame.
  std::vector<Engine::Ref<Engine::WheelCollider>> m_Wheels;
  Engine::Ref<Vehicle> vehicleScirpt;
  /// This frame's steering angle, motor torque and rear brake torque.
  float angle = 0, torque = 0, handBrake = 0;

  WheelDrive() = default;
  /// A copy keeps the tuning and finds its own wheels.
  WheelDrive(const WheelDrive& o);

  /// Every wheel's brake torque = brakeTorque.
  void Brake();
  /// Every wheel's brake torque = 0.
  void DeactivateBrake();

  void VisitFields(Engine::FieldVisitor& v) override;
  void Validate() override;

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  void FindWheels();
  void PlaceVisual(Engine::WheelCollider& wheel) const;
  /// The wheel's position along the car's forward axis, in the car's space.
  float LocalZ(const Engine::WheelCollider& wheel) const;

  Engine::Ref<Engine::Rigidbody> body_;
  // The visuals were last placed on a sleeping car: they stand right until it wakes.
  bool placedAsleep_ = false;
};

}  // namespace Brakka
