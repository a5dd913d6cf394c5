#pragma once
// An upright capsule moved by displacements that resolves its own collisions:
// the player and the enemies walk with it.
//
// Bullet behind it: the capsule is a kinematic btCollisionObject in the world,
// so rays hit it, triggers see it and simulated bodies bounce off it. Move()
// is ours: collide-and-slide on Bullet convex sweeps (convexSweepTest with a
// btCapsuleShape), a push out of overlaps first (contactTest), a step-up pass
// for small ledges and a short probe for the ground below. Bullet's own
// kinematic character controller is not used.
//
// The capsule ignores the node's rotation (it stays upright) but `center` turns
// and scales with the node. Height and radius scale with the node's scale.
// A controller never collides with colliders on its own node or below it
// (its hit zones and ragdoll bones), nor with triggers.
#include <cstdint>

#include "engine/physics/Collider.h"

namespace Engine {

/// Which sides of the capsule touched something during the last Move.
enum class CollisionFlags : uint32_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return CollisionFlags(uint32_t(a) | uint32_t(b));
}
constexpr bool HasFlag(CollisionFlags set, CollisionFlags f) { return (uint32_t(set) & uint32_t(f)) != 0; }

class CharacterController : public Collider {
 public:
  CharacterController() = default;
  /// Copies the values; the copy starts not grounded and at rest.
  CharacterController(const CharacterController& o);

  /// Full height including both caps, metres. Changing it (crouching) takes
  /// effect at the next Move or physics step.
  float height = 2.0f;
  float radius = 0.5f;
  /// Steepest ground, in degrees from level, that counts as ground: steeper
  /// surfaces are walls the capsule slides along but does not climb.
  float slopeLimit = 45.0f;
  /// Highest ledge, in metres, that a horizontal move steps onto.
  float stepOffset = 0.3f;
  /// Gap kept between the capsule and what it touches, metres.
  float skinWidth = 0.08f;
  /// Moves shorter than this (metres) are skipped.
  float minMoveDistance = 0.001f;
  /// Off: other bodies, controllers, triggers and queries no longer see this
  /// capsule (it leaves the Bullet world); its own moves still collide.
  bool detectCollisions = true;

  /// Moves by a world displacement (metres), sliding along what it meets and
  /// stepping onto ledges up to stepOffset. Does nothing while the controller
  /// is not live. Cost: a handful of Bullet sweeps.
  CollisionFlags Move(Vector3 displacement);

  /// The last Move touched walkable ground below (or ended within a skin of it).
  bool IsGrounded() const { return grounded_; }
  CollisionFlags Flags() const { return flags_; }
  /// The last Move's actual displacement divided by the game delta it ran in
  /// (the fixed step inside a physics step), metres per second.
  Vector3 Velocity() const { return velocity_; }
  /// World position of the capsule's centre.
  Vector3 WorldCenter() const;

  void VisitFields(FieldVisitor& v) override {
    Collider::VisitFields(v);
    v("height", height);
    v("radius", radius);
    v("slopeLimit", slopeLimit);
    v("stepOffset", stepOffset);
    v("skinWidth", skinWidth);
    v("minMoveDistance", minMoveDistance);
    v("detectCollisions", detectCollisions);
  }
  void Validate() override;

 private:
  friend class PhysicsDetail::WorldImpl;
  bool grounded_ = false;
  CollisionFlags flags_ = CollisionFlags::None;
  Vector3 velocity_;
};

}  // namespace Engine
