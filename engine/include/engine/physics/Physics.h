/*
 * Forwards free-function calls to the physics module of whichever world is current at the time,
 * holding no state itself. Queries pass their mask and range on explicitly, so the defaults
 * written here are the ones that apply and must stay equal to those in PhysicsWorld.
 */
#pragma once
// Shorthand for gameplay code: the current world's physics queries, as in
// `Physics::Raycast(ray, hit, 100, mask)`. Each call finds the PhysicsWorld
// module of World::Current() (creating it on first use).
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine::Physics {

// The world owns the module, so a stored reference must not outlive that world.
inline PhysicsWorld& Current() { return World::Current().GetModule<PhysicsWorld>(); }

inline Vector3 Gravity() { return Current().Gravity(); }

inline bool Raycast(const Ray& ray, RayHit& hit, float maxDistance = PhysicsWorld::Infinity,
                    LayerMask mask = Layers::DefaultQueryMask()) {
  return Current().Raycast(ray, hit, maxDistance, mask);
}
inline bool Raycast(const Ray& ray, float maxDistance = PhysicsWorld::Infinity,
                    LayerMask mask = Layers::DefaultQueryMask()) {
  return Current().Raycast(ray, maxDistance, mask);
}
inline bool Linecast(Vector3 start, Vector3 end, RayHit& hit, LayerMask mask = Layers::DefaultQueryMask()) {
  return Current().Linecast(start, end, hit, mask);
}
inline bool Linecast(Vector3 start, Vector3 end, LayerMask mask = Layers::DefaultQueryMask()) {
  return Current().Linecast(start, end, mask);
}
inline bool SphereCast(Vector3 origin, float radius, Vector3 direction, RayHit& hit,
                       float maxDistance = PhysicsWorld::Infinity, LayerMask mask = Layers::DefaultQueryMask()) {
  return Current().SphereCast(origin, radius, direction, hit, maxDistance, mask);
}
// Unlike the casts, the default mask includes layer 2 (IgnoreQueries). Each call returns a new
// vector; frequent callers can reuse one through the `out` overload on Current().
inline std::vector<Collider*> OverlapSphere(Vector3 centre, float radius, LayerMask mask = LayerMask::All()) {
  return Current().OverlapSphere(centre, radius, mask);
}

}  // namespace Engine::Physics
