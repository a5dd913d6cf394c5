#pragma once
// The physics world's insides: the Bullet objects, one record per live collider,
// rigid body and car, and the step, query and controller code that works on them.
// Only engine/src/physics includes this. The code lives in a file per part:
// WorldImpl (set-up, settings, the step's order), Membership, ColliderShapes,
// ColliderObjects, Bodies, StructureSync, Contacts, Queries, CharacterController
// and Vehicle.
#ifndef BRAKKA_ENGINE_INTERNALS
#error "this header is private to the engine: include the public ones under engine/include/engine/ instead"
#endif
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace Engine {
class World;
class Node;
class PhysicsWorld;
}  // namespace Engine

namespace Engine::PhysicsDetail {

struct BodyRecord;
struct ColliderRecord;
struct VehicleRecord;

/// What each of our Bullet collision objects points to (its user pointer); the
/// broadphase filter and the queries read it.
struct ObjectInfo {
  ColliderRecord* collider = nullptr;  // own objects: their collider; null on a body
  BodyRecord* body = nullptr;          // a body itself, or the body a satellite follows
  Node* node = nullptr;
  int layer = 0;
  bool trigger = false;
  bool controller = false;
  bool mover = false;    // moves during play: a body, a controller, a satellite
  bool dynamic = false;  // a simulated body
};

/// How a collider is held in Bullet.
enum class Role : uint8_t {
  None,        // no usable shape (logged), or not yet bound
  Static,      // its own static object that follows the node
  Satellite,   // its own kinematic object that follows a rigid body's node (trigger, mesh)
  Child,       // a child shape of a rigid body's compound
  Controller,  // a character controller's capsule
};

/// Shape kinds of ShapeKey::type.
enum ShapeType : int { kController, kBox, kSphere, kCapsule, kMesh, kTerrain, kTerrainMissing, kUnknown };

/// The kinds a rigid body takes into its compound; the others follow it on their own.
inline bool Compoundable(int shapeType) { return shapeType == kBox || shapeType == kSphere || shapeType == kCapsule; }

/// The values a collider's Bullet shape was built from; a change rebuilds it.
struct ShapeKey {
  int type = -1;
  Vector3 dims;
  float a = 0, b = 0;
  Vector3 scale;
  const void* data = nullptr;
  size_t n0 = 0, n1 = 0;
  bool operator==(const ShapeKey&) const = default;
};

struct ColliderRecord {
  Collider* collider = nullptr;
  CharacterController* controller = nullptr;  // set for controllers
  Role role = Role::None;
  int shapeType = -1;
  ShapeKey key;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btStridingMeshInterface> mesh;  // triangles behind a mesh shape
  std::vector<float> heights;                     // heights behind a terrain shape
  Vector3 shapeOffset;                            // from `center` to the Bullet shape's origin, node space
  float volume = 0;                               // for the centre of mass
  std::unique_ptr<btCollisionObject> object;      // every role but Child
  bool inWorld = false;
  bool loggedNoShape = false;
  ObjectInfo info;
  BodyRecord* body = nullptr;  // Child: the compound's body; Satellite: the body it follows
  Vector3 posCache;
  Quaternion rotCache;
  Vector3 centerCache;
  // Node::PlacementClock() when the pose (posedAt) and the scale in `key` (keyedAt)
  // were last read: a node unmoved since needs neither read again.
  uint64_t posedAt = 0;
  uint64_t keyedAt = 0;
};

struct BodyRecord {
  Rigidbody* rb = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderRecord*> children;  // in compound child order
  bool inWorld = false;
  bool needsRebuild = true;    // set through MarkRebuild
  bool* anyRebuild = nullptr;  // the world's flag that some body needs one
  void MarkRebuild() {
    needsRebuild = true;
    if (anyRebuild) *anyRebuild = true;
  }
  ObjectInfo info;
  Vector3 com;  // centre of mass from the node origin, in the node's rotated frame, world units
  // Settings as last given to Bullet.
  bool kinematic = false;
  bool gravity = true;
  float mass = -1;
  float drag = -1, angularDrag = -1;
  float dampingStep = 0;  // the fixed step the damping was worked out for
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  int layer = 0;
  // The node pose after the last write-back (or teleport), to notice gameplay moves.
  Vector3 writtenPos;
  Quaternion writtenRot;
  uint64_t posedAt = 0;  // Node::PlacementClock() when writtenPos/writtenRot were last true
  VehicleRecord* vehicle = nullptr;
};

/// A Joint's Bullet constraint and the frames it keeps across rebuilds.
struct JointRecord {
  Joint* joint = nullptr;
  std::unique_ptr<btTypedConstraint> constraint;
  const btRigidBody* a = nullptr;  // the connected body's Bullet body it was made for
  const btRigidBody* b = nullptr;  // this node's
  bool framed = false;
  bool warned = false;
  // The joint's frame in each node's local space (the connected body's node, this body's node).
  Vector3 posA, posB;
  Quaternion rotA, rotB;
};

class WorldImpl;

/// Casts a car's wheel rays through our queries: the car does not see itself,
/// triggers or layers it does not collide with.
class VehicleRaycaster final : public btVehicleRaycaster {
 public:
  VehicleRaycaster(WorldImpl& w, BodyRecord& car) : impl_(w), car_(car) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

 private:
  WorldImpl& impl_;
  BodyRecord& car_;
};

/// Below these (metres and radians a second) for Bullet's deactivation time a car
/// falls asleep: its wheel casts, suspension and ground contacts then cost nothing
/// until something touches it, a force or velocity is given it, or its wheels get
/// an engine, brake or steering change. Bullet's defaults (0.8 m/s, 1 rad/s) would
/// put a car to sleep while it still rolls.
constexpr float kCarSleepSpeed = 0.2f, kCarSleepSpin = 0.1f;

struct VehicleRecord {
  BodyRecord* body = nullptr;
  std::unique_ptr<VehicleRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  std::vector<WheelCollider*> wheels;  // in Bullet wheel order
  std::vector<float> loadShare;        // each wheel's share of the body's mass
  std::vector<float> netBrake;         // each wheel's brake torque less its motor's, as last given to Bullet
  bool driving = false;                // stepped before each Bullet sub-step (the body is simulated)
  float speedThreshold = 0;
  int stepsBelow = 1, stepsAbove = 1;
};

/// A Bullet world that can be told to take exactly n sub-steps.
class SteppedWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void StepExactly(btScalar step, int substeps);
  /// Bullet's refresh of the awake objects' bounding boxes at each sub-step,
  /// less the kinematic bodies: only our pose sync moves them, and it refreshes
  /// their boxes as it does (hundreds of hit zones, every sub-step).
  void updateAabbs() override;
  /// Bullet's velocities of the kinematic bodies from their move over the step,
  /// worked out from the difference of their bases instead of through a
  /// quaternion and an arc cosine, and no turn at all for a body that did not turn.
  void saveKinematicState(btScalar timeStep) override;
};

/// One hit of a query, before it becomes a RayHit.
struct QueryHit {
  bool hit = false;
  float fraction = 1;
  Vector3 point, normal;
  Collider* collider = nullptr;
  const btCollisionObject* object = nullptr;
};

/// What a sweep or overlap must skip besides the mask.
struct QueryFilter {
  LayerMask mask = LayerMask::All();
  bool hitTriggers = false;
  const btCollisionObject* ignoreObject = nullptr;
  const BodyRecord* ignoreBody = nullptr;        // a body and the satellites that follow it
  const Node* ignoreSubtree = nullptr;           // this node and its descendants
  const LayerCollisionMatrix* matrix = nullptr;  // with matrixLayer: only layers that collide
  int matrixLayer = 0;
  const std::vector<Collider*>* ignoreColliders = nullptr;
  bool opposeDirection = false;  // sweeps: only surfaces facing against `direction`
  Vector3 direction;
};

class WorldImpl {
 public:
  WorldImpl(PhysicsWorld& owner, World& world);
  ~WorldImpl();
  WorldImpl(const WorldImpl&) = delete;
  WorldImpl& operator=(const WorldImpl&) = delete;

  /// The world a component belongs to: created on first use (`create`), or
  /// nullptr when it does not exist.
  static WorldImpl* Of(const Component& c, bool create);

  // --- membership (component hooks) --------------------------------------------------
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  void AddWheel(WheelCollider& w);
  void RemoveWheel(WheelCollider& w);
  void MaterialChanged(Collider& c);
  void AddJoint(Joint& j);
  void RemoveJoint(Joint& j);

  // --- step -------------------------------------------------------------------------------
  void Step(float step);
  /// Before a query or a controller move: joins what changed, and once per frame
  /// brings every pose up to date.
  void SyncForQuery();
  /// The body ready for a force or velocity call, or nullptr (not live, kinematic).
  btRigidBody* ReadyBody(Rigidbody& rb, bool requireDynamic);

  // --- queries ----------------------------------------------------------------------------
  QueryHit CastRay(Vector3 from, Vector3 to, const QueryFilter& f) const;
  QueryHit CastSphere(float radius, Vector3 from, Vector3 to, const QueryFilter& f);
  QueryHit CastShape(const btConvexShape& shape, Vector3 from, Vector3 to, const QueryFilter& f) const;
  void OverlapShape(btCollisionObject& probe, const QueryFilter& f, std::vector<Collider*>& out) const;
  /// A ray length long enough to leave every object behind (rays need an end).
  float FarDistance(Vector3 origin) const;
  /// The collider an object (and compound child index) stands for.
  static Collider* ColliderOf(const btCollisionObject* o, int childIndex);
  bool Accepts(const Collider& c, const ObjectInfo& info, const QueryFilter& f) const;

  // --- controllers --------------------------------------------------------------------------
  CollisionFlags MoveController(CharacterController& cc, Vector3 motion);

  // --- settings -----------------------------------------------------------------------------
  bool PairAllowed(const ObjectInfo& a, const ObjectInfo& b) const;
  void SetLayerCollision(int a, int b, bool collide);
  void SetGravity(Vector3 g);

  PhysicsWorld& owner;
  World& world;
  Vector3 gravity{0, -9.81f, 0};
  LayerCollisionMatrix matrix;

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  SteppedWorld bt;
  btRigidBody fixedBody;  // the ground a car's wheel stands on when it is no rigid body

  std::vector<std::unique_ptr<ColliderRecord>> colliders;
  std::vector<std::unique_ptr<BodyRecord>> bodies;
  std::vector<std::unique_ptr<VehicleRecord>> vehicles;
  std::vector<WheelCollider*> wheels;
  std::vector<std::unique_ptr<JointRecord>> joints;

 private:
  struct Filter;
  struct Pair {
    Ref<Collider> a, b;  // a has the smaller id
    bool trigger = false;
    bool operator<(const Pair& o) const;
    bool operator==(const Pair& o) const { return !(*this < o) && !(o < *this); }
  };
  struct Event {
    enum Kind : uint8_t { TriggerEnter, TriggerExit, ContactBegin } kind;
    Ref<Collider> a, b;
  };

  // Structure: binding colliders to Bullet objects and bodies.
  void SyncStructure();
  void SyncPoses();
  void BindCollider(ColliderRecord& r);
  void UnbindCollider(ColliderRecord& r);
  bool BuildShape(ColliderRecord& r);
  /// knownScale: the node's lossy scale when the caller knows it has not changed.
  ShapeKey KeyOf(const ColliderRecord& r, const Vector3* knownScale = nullptr) const;
  static int ShapeTypeOf(const Collider& c);
  void CreateOwnObject(ColliderRecord& r);
  void AddOwnObject(ColliderRecord& r);
  void RemoveOwnObject(ColliderRecord& r);
  void SyncOwnPose(ColliderRecord& r, bool force);
  void RefreshInfo(ColliderRecord& r);
  void DetachBody(BodyRecord& b);
  // Joints: made once both bodies are in the world, dropped before either goes.
  void SyncJoints();
  void DropConstraint(JointRecord& j);
  void DropJointsOf(const BodyRecord& b);
  void RebuildBody(BodyRecord& b);
  void AttachBody(BodyRecord& b);
  void ApplyBodySettings(BodyRecord& b);
  void SyncBodyPose(BodyRecord& b);
  void WriteBackBodies();
  BodyRecord* AttachedBody(const Collider& c) const;
  BodyRecord* AttachedBody(const Node& n) const;

  // Cars.
  void SyncVehicles();
  void RebuildVehicle(VehicleRecord& v);
  void DestroyVehicle(VehicleRecord& v);
  int PrepareVehicles(float step);
  static void DriveVehicles(btDynamicsWorld* w, btScalar subStep);

  // Triggers and contacts.
  void CollectPairs();
  void DeliverEvents();

  std::unique_ptr<Filter> filter_;
  bool structureDirty_ = false;
  bool filterDirty_ = false;
  bool wheelsDirty_ = false;
  bool anyRebuild_ = false;  // some body's needsRebuild is set
  uint64_t syncedFrame_ = ~uint64_t(0);
  std::vector<std::pair<int, BodyRecord*>> writeOrder_;
  std::vector<Pair> pairs_, previousPairs_;
  std::vector<Event> events_;
  std::vector<Collider*> startOverlaps_;  // sphere casts: colliders the sphere starts in
};

}  // namespace Engine::PhysicsDetail
