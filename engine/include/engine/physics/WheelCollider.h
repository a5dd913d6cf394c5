#pragma once
// A car wheel: suspension, tyre grip, motor and brake. A car is a node with a
// Rigidbody (and its body colliders) whose child nodes carry WheelColliders;
// each wheel node marks the top of its suspension travel.
//
// Bullet behind it: the car's btRigidBody drives one btRaycastVehicle; each
// wheel is one of its btWheelInfo rays, cast down from the wheel node through
// the suspension travel plus the radius. Bullet computes the spring, damper,
// rolling and side friction. Our layer maps the wheel's values onto it every
// physics step: the motor and brake torques oppose each other, and whichever is
// larger acts by the difference (Bullet alone would let any engine force
// override the brake): engine force = (|motorTorque| − brakeTorque) / radius in
// the motor's direction, or brake = (brakeTorque − |motorTorque|) / radius as
// the most rolling friction per step; the spring and damper in
// newtons per metre (per metre per second) divided by the car's mass, as
// Bullet's suspension expects, and forceAppPointDistance as Bullet's roll
// influence.
//
// The spring holds the wheel's share of the car's weight (its sprung mass × g)
// when the suspension stands at targetPosition, and adds `spring` newtons per
// metre of compression beyond that point (less per metre short of it, never
// pulling). Bullet has no target: its spring is free at a rest length and
// pushes in proportion to the compression from there. So the rest length Bullet
// gets is the target's distance below the wheel node plus the weight's
// deflection, travel × (1 − targetPosition) + sprung mass × g / spring, and
// Bullet's ray reaches that far: a car at rest sits with its suspension at the
// target, whatever the spring. When the spring is stiff enough to hold the load
// within the travel (mass × g ≤ spring × travel × targetPosition, as suspension
// tuning sets it) the wheel hangs at most at full extension; a softer spring
// lets an unloaded wheel hang lower by the difference. A wheel collider is no
// shape: rays and overlaps do not see it.
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {

namespace PhysicsDetail {
struct VehicleRecord;
class WorldImpl;
}  // namespace PhysicsDetail

/// A wheel's suspension spring.
struct WheelSpring {
  /// Newtons per metre of compression.
  float spring = 35000.0f;
  /// Newtons per metre per second of compression speed.
  float damper = 4500.0f;
  /// Where the suspension rests under the car's weight, 0 (fully extended) to 1
  /// (fully compressed) of suspensionDistance.
  float targetPosition = 0.5f;
};

class WheelCollider : public Component {
 public:
  WheelCollider() = default;
  /// Copies the values; the copy joins its own car when live.
  WheelCollider(const WheelCollider& o);
  ~WheelCollider() override;

  /// Metres.
  float radius = 0.5f;
  /// Suspension travel below the wheel node, metres.
  float suspensionDistance = 0.3f;
  WheelSpring suspensionSpring;
  /// Height above the wheel's contact point at which tyre forces act, metres;
  /// the higher, the less the car rolls in turns.
  float forceAppPointDistance = 0.0f;
  /// Tyre grip: the largest tyre force as a multiple of the wheel's load.
  float friction = 1.5f;

  /// Newton-metres; positive drives forward. Set every frame by the drive code.
  float motorTorque = 0.0f;
  /// Newton-metres, never negative.
  float brakeTorque = 0.0f;
  /// Degrees about the car's up axis; positive steers right.
  float steerAngle = 0.0f;

  /// The car body's mass this wheel carries (from the wheel layout and the
  /// centre of mass), kilograms; 0 before the car has joined the world.
  float SprungMass() const;
  /// The wheel is touching the ground.
  bool IsGrounded() const;
  /// The simulated wheel's centre and rotation (steering and spin), for placing
  /// the visual wheel. Before the car joins the world: the fully extended pose
  /// under the wheel node.
  void GetWorldPose(Vector3& position, Quaternion& rotation) const;

  /// The car's sub-stepping, set through any of its wheels: below `speedThreshold`
  /// metres per second each physics step is split into `stepsBelowThreshold`
  /// Bullet steps, above it into `stepsAboveThreshold` (each 1..10). Bullet steps
  /// the whole world, so the largest count of all cars applies.
  void ConfigureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold, int stepsAboveThreshold);

  void VisitFields(FieldVisitor& v) override {
    v("radius", radius);
    v("suspensionDistance", suspensionDistance);
    v("suspensionSpring.spring", suspensionSpring.spring);
    v("suspensionSpring.damper", suspensionSpring.damper);
    v("suspensionSpring.targetPosition", suspensionSpring.targetPosition);
    v("forceAppPointDistance", forceAppPointDistance);
    v("friction", friction);
  }
  void Validate() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsDetail::WorldImpl;
  PhysicsDetail::VehicleRecord* vehicle_ = nullptr;
  int index_ = -1;           // the wheel's index in the Bullet vehicle
  float substepSpeed_ = -1;  // < 0: not configured through this wheel
  int substepsBelow_ = 1;
  int substepsAbove_ = 1;
};

}  // namespace Engine
