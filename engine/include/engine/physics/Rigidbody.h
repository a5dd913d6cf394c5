#pragma once
// A simulated (or kinematic) rigid body on a node.
//
// Bullet behind it: one btRigidBody whose shape is a btCompoundShape of the
// solid colliders on this node and on descendants that have no rigid body of
// their own. Bullet integrates, collides and sleeps it; after each physics step
// our layer writes its pose back to the node. A kinematic body follows its node
// instead (its pose goes to Bullet before each step) and pushes simulated
// bodies without being pushed. Our layer adds the force modes, the explosion
// force and the drag mapping.
//
// Fields are read by the physics world before every step, so gameplay code may
// change them at any time (a grenade turns kinematic in the hand, a parachute
// raises the drag). Removing the component (or disabling it) leaves the
// colliders static where the node stands.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace Engine {

namespace PhysicsDetail {
struct BodyRecord;
class WorldImpl;
}  // namespace PhysicsDetail

enum class ForceMode {
  Force,           // newtons, applied over the next physics step (mass matters)
  Acceleration,    // metres per second², over the next step (mass ignored)
  Impulse,         // newton-seconds, at once (mass matters)
  VelocityChange,  // metres per second, at once (mass ignored)
};

/// Axes the simulation may not move or turn the body about (world axes).
enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 1u << 0,
  FreezePositionY = 1u << 1,
  FreezePositionZ = 1u << 2,
  FreezeRotationX = 1u << 3,
  FreezeRotationY = 1u << 4,
  FreezeRotationZ = 1u << 5,
  FreezePosition = 0x7u,
  FreezeRotation = 0x38u,
  FreezeAll = 0x3Fu,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return RigidbodyConstraints(uint32_t(a) | uint32_t(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (uint32_t(set) & uint32_t(flag)) == uint32_t(flag);
}

class Rigidbody : public Component {
 public:
  Rigidbody() = default;
  /// Copies the values; the copy builds its own Bullet body and starts at rest.
  Rigidbody(const Rigidbody& o);
  ~Rigidbody() override;

  /// Kilograms; at least 1e-4.
  float mass = 1.0f;
  /// Linear drag per second: each step the velocity loses drag × step of itself
  /// (drag 1 gives a free fall of about 9.6 m/s). 0 = none.
  float drag = 0.0f;
  /// The same for the angular velocity.
  float angularDrag = 0.05f;
  bool useGravity = true;
  /// Follows the node instead of being simulated; forces and velocity writes
  /// are ignored while kinematic.
  bool isKinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;

  // --- state (game time) ------------------------------------------------------------------
  /// Metres per second, world space. Reads zero until the body has joined the world.
  Vector3 Velocity() const;
  void SetVelocity(Vector3 v);
  /// Radians per second about world axes.
  Vector3 AngularVelocity() const;
  void SetAngularVelocity(Vector3 w);
  /// The centre of mass in the node's local space. By default the volume-weighted
  /// centre of the body's colliders; SetCenterOfMass overrides it.
  Vector3 CenterOfMass() const;
  void SetCenterOfMass(Vector3 local);
  void ResetCenterOfMass();
  /// The centre of mass in world space.
  Vector3 WorldCenterOfMass() const;
  bool IsSleeping() const;
  void WakeUp();

  // --- forces -------------------------------------------------------------------------------
  /// Through the centre of mass. Force and Acceleration act during the next
  /// physics step only (call every step for a lasting push).
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  /// At a world point: pushes and turns.
  void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
  /// A blast at `centre`: a push away from the centre of `force` × (1 − d / radius),
  /// d the distance from the centre to the body's centre of mass; nothing beyond
  /// the radius (a radius of 0 means no fall-off). `upwardsModifier` moves the
  /// blast's apparent centre down by that many metres, so bodies are lifted more.
  void AddExplosionForce(float force, Vector3 centre, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);

  void VisitFields(FieldVisitor& v) override {
    v("mass", mass);
    v("drag", drag);
    v("angularDrag", angularDrag);
    v("useGravity", useGravity);
    v("isKinematic", isKinematic);
  }
  void Validate() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsDetail::WorldImpl;
  PhysicsDetail::BodyRecord* record_ = nullptr;
  bool customCenterOfMass_ = false;
  Vector3 centerOfMass_;
};

}  // namespace Engine
