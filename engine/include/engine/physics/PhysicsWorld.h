#pragma once
// The physics module: owns the Bullet world, steps it once per fixed physics
// step, keeps nodes and Bullet objects in step, answers queries and calls the
// trigger and contact hooks of behaviours.
//
// Bullet behind it: a btDiscreteDynamicsWorld (btDbvtBroadphase, sequential
// impulse solver) does the simulation, broadphase, narrowphase, ray tests and
// convex sweeps. Our layer adds: layers and the collision matrix (a broadphase
// filter), syncing node poses in and out, enter/exit tracking from Bullet's
// contact manifolds, hits reported as colliders and nodes.
//
// A step, in World's physics stage (after every behaviour's OnPhysicsStep):
//  1. colliders, bodies, controllers and wheels that changed join or rebuild;
//  2. poses of static colliders, kinematic bodies, controllers and triggers go
//     from their nodes to Bullet (and nodes of simulated bodies that gameplay
//     moved teleport their body);
//  3. one Bullet step of the fixed step (split in a few only for cars that ask);
//  4. poses of simulated bodies go back to their nodes, parents first;
//  5. OnTriggerEnter / OnTriggerExit / OnContactBegin on the behaviours of the
//     nodes involved (and of the rigid bodies' nodes), from the manifolds.
// Nothing is allocated per step once the scene runs, except when things join.
//
// Queries see the poses of the last step or of the first query in a frame,
// whichever is later; a CharacterController's Move is seen at once.
//
// Known limits: a static collider that gameplay moves does not wake bodies that
// sleep on it; a collider re-parented under another rigid body joins that body
// when it is next enabled; bodies are not jointed (ragdoll limbs fall apart).
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Module.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Ray.h"
#include "engine/physics/Layers.h"

namespace Engine {

class World;
class Collider;

namespace PhysicsDetail {
class WorldImpl;
}

/// Found with world.GetModule<PhysicsWorld>(); the first physics component that
/// goes live creates it. The world owns it; it owns every Bullet object.
class PhysicsWorld final : public Module {
 public:
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void PhysicsStep(float step) override;

  // --- settings ---------------------------------------------------------------------------
  /// Metres per second²; (0, -9.81, 0) by default.
  Vector3 Gravity() const;
  void SetGravity(Vector3 g);
  /// Whether ray, line and sphere casts and overlaps report triggers.
  bool queriesHitTriggers = false;
  const LayerCollisionMatrix& CollisionMatrix() const;
  /// Whether colliders on layers a and b collide (and trigger); set-up time:
  /// a change refilters every pair at the next step.
  void SetLayerCollision(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const { return CollisionMatrix().Collides(a, b); }

  // --- queries ----------------------------------------------------------------------------
  // Each reports the first collider along the way on a layer in `mask`. A cast
  // that starts inside a collider does not see that collider. `hit.distance` is
  // measured from the start along the direction; an infinite distance reaches
  // past everything in the world. Cost: a line cast walks the broadphase along
  // the line and tests the boxes, spheres and capsules it meets in closed form,
  // about a microsecond for 50 m across a few hundred colliders (meshes and
  // terrain take Bullet's slower general test); a sphere cast is a sweep plus an
  // overlap.

  bool Raycast(const Ray& ray, RayHit& hit, float maxDistance = Infinity,
               LayerMask mask = Layers::DefaultQueryMask());
  bool Raycast(const Ray& ray, float maxDistance = Infinity, LayerMask mask = Layers::DefaultQueryMask());
  /// The segment from start to end.
  bool Linecast(Vector3 start, Vector3 end, RayHit& hit, LayerMask mask = Layers::DefaultQueryMask());
  bool Linecast(Vector3 start, Vector3 end, LayerMask mask = Layers::DefaultQueryMask());
  /// A sphere of `radius` swept from `origin` along `direction`; colliders the
  /// sphere overlaps at its start are skipped. `hit.point` is where it touched.
  bool SphereCast(Vector3 origin, float radius, Vector3 direction, RayHit& hit, float maxDistance = Infinity,
                  LayerMask mask = Layers::DefaultQueryMask());
  /// Every collider overlapping the sphere, each once, in no set order.
  std::vector<Collider*> OverlapSphere(Vector3 centre, float radius, LayerMask mask = LayerMask::All());
  /// The same into `out` (cleared first), without allocating once it has grown.
  int OverlapSphere(Vector3 centre, float radius, std::vector<Collider*>& out, LayerMask mask = LayerMask::All());

  // --- counters (tests, diagnostics) -----------------------------------------------------
  /// Bullet collision objects in the world (static, triggers, bodies, controllers).
  int ObjectCount() const;
  /// Rigid bodies being simulated or moved kinematically.
  int BodyCount() const;

 private:
  friend class PhysicsDetail::WorldImpl;
  std::unique_ptr<PhysicsDetail::WorldImpl> impl_;
};

}  // namespace Engine
