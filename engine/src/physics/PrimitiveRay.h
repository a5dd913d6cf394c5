#pragma once
// A ray's first entry into a box, sphere or capsule worked out in closed form.
// Bullet tests a ray against any convex shape by conservative advancement, which
// costs a microsecond or more a shape and stops up to a centimetre short of the
// surface; sight lines, bullets and wheels cross mostly these three shapes.
//
// Where Bullet's own test might answer differently from the exact one - a ray
// that starts inside or within `kRayPad` of the shape (Bullet reports no hit
// from inside a convex shape), or one that grazes the shape within `kRayPad` -
// the answer is Unsure and the caller runs Bullet's test instead, so that a hit
// or a miss never depends on which of the two tests ran.
// Private to engine/src/physics.
#ifndef BRAKKA_ENGINE_INTERNALS
#error "this header is private to the engine: include the public ones under engine/include/engine/ instead"
#endif
#include <btBulletCollisionCommon.h>

namespace Engine::PhysicsDetail {

/// Metres round a shape within which the closed form defers to Bullet: more than
/// the centimetre within which Bullet's advancement counts as touching.
inline constexpr btScalar kRayPad = 0.02f;

enum class PrimitiveRayAnswer { Miss, Hit, Unsure };

struct PrimitiveRayHit {
  btScalar fraction = 1;  // of the way from `from` to `to`
  btVector3 normal;       // outward, unit, world space
};

/// The ray from `from` to `to` (world space) against `shape` placed at `pose`.
/// Unsure also for shapes other than boxes, spheres and capsules, and for scaled
/// ones. Compound shapes are the caller's: it tests their children one by one.
PrimitiveRayAnswer RayAgainstPrimitive(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                                       const btVector3& to, PrimitiveRayHit& hit);

}  // namespace Engine::PhysicsDetail
