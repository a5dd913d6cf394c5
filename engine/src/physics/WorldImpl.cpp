#include "physics/WorldImpl.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "physics/BulletConvert.h"

namespace Engine::PhysicsDetail {
namespace {

int ClampLayer(int layer) { return layer >= 0 && layer < Layers::Count ? layer : 0; }
int LayerBit(int layer) { return static_cast<int>(1u << ClampLayer(layer)); }

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Bullet damps as v *= (1 - d)^dt; we want v *= 1 - drag × step each step.
float BulletDamping(float drag, float step) {
  if (drag <= 0 || step <= 0) return 0;
  const float keep = 1.0f - drag * step;
  if (keep <= 0) return 1;
  return 1.0f - std::pow(keep, 1.0f / step);
}

int Depth(const Node& n) {
  int d = 0;
  for (const Node* p = n.Parent(); p; p = p->Parent()) ++d;
  return d;
}

// Shape kinds of ShapeKey::type.
enum ShapeType : int { kController, kBox, kSphere, kCapsule, kMesh, kTerrain, kTerrainMissing, kUnknown };

bool Compoundable(int shapeType) { return shapeType == kBox || shapeType == kSphere || shapeType == kCapsule; }

const char* TypeName(const Collider& c) {
  if (dynamic_cast<const MeshCollider*>(&c)) return "MeshCollider";
  if (dynamic_cast<const TerrainCollider*>(&c)) return "TerrainCollider";
  return "Collider";
}

}  // namespace

void SteppedWorld::StepExactly(btScalar step, int substeps) {
  // Bullet counts sub-steps from accumulated time; clear it on both sides so
  // rounding never adds or drops one.
  const btScalar sub = step / btScalar(substeps);
  m_localTime = 0;
  stepSimulation(sub * (btScalar(substeps) + btScalar(0.5)), substeps, sub);
  m_localTime = 0;
}

struct WorldImpl::Filter final : btOverlapFilterCallback {
  const WorldImpl* impl = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    auto* i0 = o0 ? static_cast<const ObjectInfo*>(o0->getUserPointer()) : nullptr;
    auto* i1 = o1 ? static_cast<const ObjectInfo*>(o1->getUserPointer()) : nullptr;
    if (!i0 || !i1)
      return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) &&
             (p1->m_collisionFilterGroup & p0->m_collisionFilterMask);
    return impl->PairAllowed(*i0, *i1);
  }
};

WorldImpl::WorldImpl(PhysicsWorld& o, World& w)
    : owner(o),
      world(w),
      dispatcher(&config),
      bt(&dispatcher, &broadphase, &solver, &config),
      fixedBody(0, nullptr, nullptr),
      filter_(std::make_unique<Filter>()) {
  filter_->impl = this;
  bt.getPairCache()->setOverlapFilterCallback(filter_.get());
  bt.setGravity(ToBt(gravity));
  // Static objects are refreshed by us when their node moves; Bullet refreshes
  // the active ones every step.
  bt.setForceUpdateAllAabbs(false);
  bt.setInternalTickCallback(&WorldImpl::DriveVehicles, this, true);
}

WorldImpl::~WorldImpl() {
  for (auto& v : vehicles) DestroyVehicle(*v);
  for (auto& b : bodies) {
    DetachBody(*b);
    b->rb->record_ = nullptr;
  }
  for (auto& c : colliders) {
    RemoveOwnObject(*c);
    c->collider->record_ = nullptr;
  }
  for (WheelCollider* w : wheels) {
    w->vehicle_ = nullptr;
    w->index_ = -1;
  }
  vehicles.clear();
  bodies.clear();
  colliders.clear();
  bt.getPairCache()->setOverlapFilterCallback(nullptr);
}

WorldImpl* WorldImpl::Of(const Component& c, bool create) {
  World& w = c.GetWorld();
  PhysicsWorld* pw = create ? &w.GetModule<PhysicsWorld>() : w.FindModule<PhysicsWorld>();
  return pw ? pw->impl_.get() : nullptr;
}

bool WorldImpl::PairAllowed(const ObjectInfo& a, const ObjectInfo& b) const {
  if (!matrix.Collides(a.layer, b.layer)) return false;
  if (a.trigger && b.trigger) return false;
  if (a.body && a.body == b.body) return false;
  if (a.controller && b.node && (b.node == a.node || b.node->IsChildOf(*a.node))) return false;
  if (b.controller && a.node && (a.node == b.node || a.node->IsChildOf(*b.node))) return false;
  if (a.trigger || b.trigger) return a.mover || b.mover;
  return a.dynamic || b.dynamic;
}

void WorldImpl::SetLayerCollision(int a, int b, bool collide) {
  matrix.Set(a, b, collide);
  filterDirty_ = true;
}

void WorldImpl::SetGravity(Vector3 g) {
  gravity = g;
  bt.setGravity(ToBt(g));
  for (auto& b : bodies)
    if (b->body && !b->kinematic && b->gravity) b->body->setGravity(ToBt(g));
}

// ---- membership ------------------------------------------------------------------------------

void WorldImpl::AddCollider(Collider& c) {
  if (c.record_) return;
  auto r = std::make_unique<ColliderRecord>();
  r->collider = &c;
  r->controller = dynamic_cast<CharacterController*>(&c);
  r->shapeType = ShapeTypeOf(c);
  r->info.collider = r.get();
  c.record_ = r.get();
  colliders.push_back(std::move(r));
  structureDirty_ = true;
}

void WorldImpl::RemoveCollider(Collider& c) {
  ColliderRecord* r = c.record_;
  if (!r) return;
  UnbindCollider(*r);
  c.record_ = nullptr;
  // A collider that leaves ends its overlaps silently.
  const ObjectId id = c.Id();
  std::erase_if(previousPairs_, [id](const Pair& p) { return p.a.Id() == id || p.b.Id() == id; });
  auto it = std::find_if(colliders.begin(), colliders.end(), [r](auto& p) { return p.get() == r; });
  if (it != colliders.end()) {
    std::swap(*it, colliders.back());
    colliders.pop_back();
  }
  structureDirty_ = true;
}

void WorldImpl::AddBody(Rigidbody& rb) {
  if (rb.record_) return;
  auto b = std::make_unique<BodyRecord>();
  b->rb = &rb;
  b->info.body = b.get();
  b->info.mover = true;
  rb.record_ = b.get();
  bodies.push_back(std::move(b));
  structureDirty_ = true;
  wheelsDirty_ = true;
}

void WorldImpl::RemoveBody(Rigidbody& rb) {
  BodyRecord* b = rb.record_;
  if (!b) return;
  DetachBody(*b);
  for (auto& c : colliders) {
    if (c->body != b) continue;
    if (c->role != Role::Child) RemoveOwnObject(*c);
    c->object.reset();
    c->role = Role::None;
    c->body = nullptr;
  }
  if (VehicleRecord* v = b->vehicle) {
    DestroyVehicle(*v);
    std::erase_if(vehicles, [v](auto& p) { return p.get() == v; });
  }
  rb.record_ = nullptr;
  std::erase_if(bodies, [b](auto& p) { return p.get() == b; });
  structureDirty_ = true;
  wheelsDirty_ = true;
}

void WorldImpl::MaterialChanged(Collider& c) {
  ColliderRecord* r = c.record_;
  if (!r) return;
  const PhysicsMaterial& m = c.Material();
  if (r->object) {
    r->object->setFriction(m.friction);
    r->object->setRestitution(m.bounciness);
  } else if (r->role == Role::Child && r->body && r->body->body && !r->body->children.empty() &&
             r->body->children.front() == r) {
    r->body->body->setFriction(m.friction);
    r->body->body->setRestitution(m.bounciness);
  }
}

BodyRecord* WorldImpl::AttachedBody(const Node& from) const {
  for (const Node* n = &from; n; n = n->Parent())
    for (const auto& comp : n->Components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->IsLive() && rb->record_) return rb->record_;
  return nullptr;
}

BodyRecord* WorldImpl::AttachedBody(const Collider& c) const { return AttachedBody(c.GetNode()); }

// ---- shapes and own objects -------------------------------------------------------------------

int WorldImpl::ShapeTypeOf(const Collider& c) {
  if (dynamic_cast<const CharacterController*>(&c)) return kController;
  if (dynamic_cast<const BoxCollider*>(&c)) return kBox;
  if (dynamic_cast<const SphereCollider*>(&c)) return kSphere;
  if (dynamic_cast<const CapsuleCollider*>(&c)) return kCapsule;
  if (dynamic_cast<const MeshCollider*>(&c)) return kMesh;
  if (dynamic_cast<const TerrainCollider*>(&c)) return kTerrain;
  return kUnknown;
}

ShapeKey WorldImpl::KeyOf(const ColliderRecord& r) const {
  // Every step, for every collider: the type was found once, when it joined.
  const Collider& c = *r.collider;
  ShapeKey k;
  k.type = r.shapeType;
  k.scale = Abs(c.GetNode().LossyScale());
  switch (r.shapeType) {
    case kController: {
      auto& cc = static_cast<const CharacterController&>(c);
      k.a = cc.height;
      k.b = cc.radius;
      break;
    }
    case kBox:
      k.dims = static_cast<const BoxCollider&>(c).size;
      break;
    case kSphere:
      k.a = static_cast<const SphereCollider&>(c).radius;
      break;
    case kCapsule:
      k.a = static_cast<const CapsuleCollider&>(c).radius;
      k.b = static_cast<const CapsuleCollider&>(c).height;
      break;
    case kMesh: {
      auto& m = static_cast<const MeshCollider&>(c);
      k.data = m.vertices.data();
      k.n0 = m.vertices.size();
      k.n1 = m.indices.size();
      break;
    }
    case kTerrain:
      if (const Terrain* t = c.GetNode().GetComponent<Terrain>()) {
        k.dims = t->size;
        k.a = float(t->heightmapResolution);
        k.data = t->heights.data();
        k.n0 = t->heights.size();
      } else {
        k.type = kTerrainMissing;
      }
      break;
    default:
      break;
  }
  return k;
}

bool WorldImpl::BuildShape(ColliderRecord& r) {
  const ShapeKey k = KeyOf(r);
  if (r.shape && k == r.key) return true;
  const Collider& c = *r.collider;
  const std::string& name = c.GetNode().name;
  const Vector3 s = k.scale;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btStridingMeshInterface> mesh;
  std::vector<float> heights;
  Vector3 offset;
  float volume = 0;
  std::string problem;

  auto capsule = [&](float radius, float height) {
    const float rad = std::max(1e-3f, radius * std::max(s.x, s.z));
    const float cyl = std::max(0.0f, height * s.y - 2 * rad);
    volume = Pi * rad * rad * cyl + 4.0f / 3.0f * Pi * rad * rad * rad;
    shape = std::make_unique<btCapsuleShape>(rad, cyl);
  };

  switch (k.type) {
    case kController: {
      auto& cc = static_cast<const CharacterController&>(c);
      capsule(cc.radius, cc.height);
      break;
    }
    case kBox: {
      const Vector3 half = Vector3::Max(Vector3::Scale(Abs(k.dims), s) * 0.5f, {1e-3f, 1e-3f, 1e-3f});
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // Bullet keeps its margin inside the box; a thin box needs a thinner one.
      box->setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
      volume = 8 * half.x * half.y * half.z;
      shape = std::move(box);
      break;
    }
    case kSphere: {
      const float rad = std::max(1e-3f, k.a * std::max({s.x, s.y, s.z}));
      volume = 4.0f / 3.0f * Pi * rad * rad * rad;
      shape = std::make_unique<btSphereShape>(rad);
      break;
    }
    case kCapsule:
      capsule(k.a, k.b);
      break;
    case kMesh: {
      auto& m = static_cast<const MeshCollider&>(c);
      auto tm = std::make_unique<btTriangleMesh>(true, false);
      const int count = static_cast<int>(m.vertices.size());
      bool bad = m.indices.size() % 3 != 0;
      for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const int a = m.indices[i], b = m.indices[i + 1], d = m.indices[i + 2];
        if (a < 0 || b < 0 || d < 0 || a >= count || b >= count || d >= count) {
          bad = true;
          continue;
        }
        tm->addTriangle(ToBt(Vector3::Scale(m.vertices[size_t(a)], s)),
                        ToBt(Vector3::Scale(m.vertices[size_t(b)], s)),
                        ToBt(Vector3::Scale(m.vertices[size_t(d)], s)), false);
      }
      if (bad && !r.loggedNoShape)
        Log::Error("MeshCollider: '" + name +
                   "' has indices out of range or not in threes; those triangles are left out.");
      if (tm->getNumTriangles() == 0) {
        problem = "MeshCollider: '" + name + "' has no triangles; give it vertices and indices in threes.";
        break;
      }
      shape = std::make_unique<btBvhTriangleMeshShape>(tm.get(), true, true);
      mesh = std::move(tm);
      break;
    }
    case kTerrain: {
      const Terrain& t = *c.GetNode().GetComponent<Terrain>();
      const int res = t.heightmapResolution;
      if (res < 2 || t.heights.size() != size_t(res) * size_t(res)) {
        problem = "TerrainCollider: the Terrain of '" + name +
                  "' needs heightmapResolution² heights (run Validate after setting them).";
        break;
      }
      const float maxHeight = std::max(1e-3f, t.size.y);
      heights.resize(t.heights.size());
      for (size_t i = 0; i < heights.size(); ++i) heights[i] = Clamp01(t.heights[i]) * t.size.y;
      auto hf = std::make_unique<btHeightfieldTerrainShape>(res, res, heights.data(), 0.0f, maxHeight, 1, false);
      hf->setLocalScaling(btVector3(t.size.x / float(res - 1) * s.x, s.y, t.size.z / float(res - 1) * s.z));
      // Bullet centres a height field on its bounds; our terrain starts at the node.
      offset = {t.size.x * 0.5f, maxHeight * 0.5f, t.size.z * 0.5f};
      shape = std::move(hf);
      break;
    }
    case kTerrainMissing:
      problem = "TerrainCollider: '" + name + "' has no Terrain component; add one to the same node.";
      break;
    default:
      problem = std::string(TypeName(c)) + ": '" + name + "' has a collider type the physics world does not know.";
      break;
  }
  if (!shape) {
    if (!r.loggedNoShape && !problem.empty()) Log::Error(problem);
    r.loggedNoShape = true;
    return false;
  }
  r.shape.reset();
  r.mesh = std::move(mesh);
  r.heights = std::move(heights);
  r.shape = std::move(shape);
  r.key = k;
  r.shapeOffset = offset;
  r.volume = volume;
  return true;
}

void WorldImpl::RefreshInfo(ColliderRecord& r) {
  Node& n = r.collider->GetNode();
  r.info.collider = &r;
  r.info.node = &n;
  r.info.layer = ClampLayer(n.layer);
  r.info.controller = r.controller != nullptr;
  r.info.trigger = !r.controller && r.collider->isTrigger;
  r.info.body = r.role == Role::Satellite ? r.body : nullptr;
  r.info.mover = r.role == Role::Satellite || r.role == Role::Controller;
  r.info.dynamic = false;
}

void WorldImpl::CreateOwnObject(ColliderRecord& r) {
  r.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *r.object;
  o.setCollisionShape(r.shape.get());
  o.setUserPointer(&r.info);
  int flags =
      o.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  flags |= r.role == Role::Static ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
  if (r.controller) flags |= btCollisionObject::CF_CHARACTER_OBJECT;
  if (r.info.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  // Solid static objects and controllers sleep, so that bodies resting on or near
  // them may sleep too (Bullet wakes whatever touches an awake kinematic object);
  // triggers stay awake so that bodies asleep inside them still count as inside.
  const bool awake = r.info.trigger || r.role == Role::Satellite;
  o.forceActivationState(awake ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  o.setFriction(r.collider->Material().friction);
  o.setRestitution(r.collider->Material().bounciness);
}

void WorldImpl::AddOwnObject(ColliderRecord& r) {
  if (!r.object || r.inWorld) return;
  if (r.controller && !r.controller->detectCollisions) return;
  bt.addCollisionObject(r.object.get(), LayerBit(r.info.layer), -1);
  r.inWorld = true;
}

void WorldImpl::RemoveOwnObject(ColliderRecord& r) {
  if (!r.inWorld) return;
  bt.removeCollisionObject(r.object.get());
  r.inWorld = false;
}

void WorldImpl::SyncOwnPose(ColliderRecord& r, bool force) {
  const Node& n = r.collider->GetNode();
  const Vector3 p = n.TransformPoint(r.collider->center + r.shapeOffset);
  const Quaternion q = r.controller ? Quaternion::Identity() : n.Rotation();
  if (!force && p == r.posCache && q == r.rotCache) return;
  r.posCache = p;
  r.rotCache = q;
  r.object->setWorldTransform(ToBt(p, q));
  r.object->setInterpolationWorldTransform(r.object->getWorldTransform());
  if (r.inWorld) bt.updateSingleAabb(r.object.get());
}

void WorldImpl::BindCollider(ColliderRecord& r) {
  if (!BuildShape(r)) {
    r.role = Role::None;
    r.body = nullptr;
    return;
  }
  RefreshInfo(r);
  if (r.role == Role::Child) {
    DetachBody(*r.body);
    r.body->children.push_back(&r);
    r.body->needsRebuild = true;
    return;
  }
  CreateOwnObject(r);
  SyncOwnPose(r, true);
  AddOwnObject(r);
}

void WorldImpl::UnbindCollider(ColliderRecord& r) {
  if (r.role == Role::Child) {
    if (r.body) {
      // The compound still points at this shape: take the body out of Bullet
      // until it is rebuilt.
      DetachBody(*r.body);
      std::erase(r.body->children, &r);
      r.body->needsRebuild = true;
    }
  } else {
    RemoveOwnObject(r);
    r.object.reset();
  }
  r.role = Role::None;
  r.body = nullptr;
}

// ---- bodies ------------------------------------------------------------------------------------

void WorldImpl::DetachBody(BodyRecord& b) {
  if (b.vehicle) b.vehicle->driving = false;
  if (b.inWorld) {
    bt.removeRigidBody(b.body.get());
    b.inWorld = false;
  }
}

void WorldImpl::AttachBody(BodyRecord& b) {
  if (!b.body) return;
  if (!b.inWorld) {
    int group = LayerBit(b.layer);
    for (ColliderRecord* c : b.children) group |= LayerBit(c->collider->GetNode().layer);
    bt.addRigidBody(b.body.get(), group, -1);
    b.inWorld = true;
  }
  if (b.vehicle && b.vehicle->vehicle && !b.kinematic) b.vehicle->driving = true;
}

void WorldImpl::RebuildBody(BodyRecord& b) {
  DetachBody(b);
  const bool keepMotion = b.body && !b.kinematic;
  const btVector3 velocity = keepMotion ? b.body->getLinearVelocity() : btVector3(0, 0, 0);
  const btVector3 spin = keepMotion ? b.body->getAngularVelocity() : btVector3(0, 0, 0);

  Rigidbody& rb = *b.rb;
  Node& n = rb.GetNode();
  const Vector3 P = n.Position();
  const Quaternion R = n.Rotation();
  const Quaternion Rinv = R.Inverse();

  std::erase_if(b.children, [this](ColliderRecord* c) {
    if (BuildShape(*c)) return false;
    c->role = Role::None;
    c->body = nullptr;
    return true;
  });

  // Centre of mass: the volume-weighted centre of the children unless set.
  Vector3 com;
  if (rb.customCenterOfMass_) {
    com = Vector3::Scale(n.LossyScale(), rb.centerOfMass_);
  } else {
    float total = 0;
    for (ColliderRecord* c : b.children) {
      const Vector3 local = Rinv * (c->collider->GetNode().TransformPoint(c->collider->center) - P);
      com += local * c->volume;
      total += c->volume;
    }
    com = total > 0 ? com / total : Vector3::Zero();
  }
  b.com = com;

  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
  for (ColliderRecord* c : b.children) {
    const Node& cn = c->collider->GetNode();
    const Vector3 local = Rinv * (cn.TransformPoint(c->collider->center) - P) - com;
    compound->addChildShape(ToBt(local, Rinv * cn.Rotation()), c->shape.get());
  }

  const float mass = std::max(1e-4f, rb.mass);
  btVector3 inertia(0, 0, 0);
  if (!b.children.empty()) compound->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(rb.isKinematic ? 0 : mass, nullptr, compound.get(),
                                                rb.isKinematic ? btVector3(0, 0, 0) : inertia);
  if (!b.children.empty()) {
    info.m_friction = b.children.front()->collider->Material().friction;
    info.m_restitution = b.children.front()->collider->Material().bounciness;
  }
  if (b.vehicle) b.vehicle->vehicle.reset();  // it drives the old body; rebuilt below
  b.body.reset();
  b.compound = std::move(compound);
  b.body = std::make_unique<btRigidBody>(info);
  btRigidBody& body = *b.body;
  body.setUserPointer(&b.info);
  body.setWorldTransform(ToBt(P + R * com, R));
  body.setInterpolationWorldTransform(body.getWorldTransform());
  if (!b.children.empty()) {
    // Small fast bodies (grenades) would tunnel through walls in one step.
    btVector3 lo, hi;
    b.compound->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    const float smallest = float(std::min({half.x(), half.y(), half.z()}));
    body.setCcdMotionThreshold(smallest);
    body.setCcdSweptSphereRadius(smallest * 0.9f);
  }

  b.info.body = &b;
  b.info.node = &n;
  b.info.mover = true;
  // Force every setting to be applied afresh.
  b.kinematic = !rb.isKinematic;
  b.mass = -1;
  b.drag = b.angularDrag = -1;
  b.gravity = !rb.useGravity;
  b.constraints = RigidbodyConstraints(~uint32_t(rb.constraints));
  b.needsRebuild = false;
  ApplyBodySettings(b);
  if (keepMotion && !b.kinematic) {
    body.setLinearVelocity(velocity);
    body.setAngularVelocity(spin);
  }
  b.writtenPos = P;
  b.writtenRot = R;
  if (b.vehicle) RebuildVehicle(*b.vehicle);
}

void WorldImpl::ApplyBodySettings(BodyRecord& b) {
  if (!b.body) return;
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  const bool kinematic = rb.isKinematic;
  const float mass = std::max(1e-4f, rb.mass);
  const int layer = ClampLayer(rb.GetNode().layer);
  if (kinematic != b.kinematic || mass != b.mass || layer != b.layer) {
    // Bullet files bodies by kind when they are added: take it out and back in.
    DetachBody(b);
    int flags = body.getCollisionFlags();
    if (kinematic) {
      body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      body.setMassProps(0, btVector3(0, 0, 0));
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
      body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      btVector3 inertia(0, 0, 0);
      if (b.compound && b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(mass, inertia);
      body.setMassProps(mass, inertia);
      body.forceActivationState(b.vehicle ? DISABLE_DEACTIVATION : ACTIVE_TAG);
      body.activate(true);
    }
    body.updateInertiaTensor();
    b.kinematic = kinematic;
    b.mass = mass;
    b.layer = layer;
    b.info.layer = layer;
    b.info.dynamic = !kinematic;
    b.gravity = !rb.useGravity;  // re-apply below: adding a body resets its gravity
    AttachBody(b);
  }
  if (rb.useGravity != b.gravity) {
    b.gravity = rb.useGravity;
    int flags = body.getFlags();
    body.setFlags(b.gravity ? (flags & ~BT_DISABLE_WORLD_GRAVITY) : (flags | BT_DISABLE_WORLD_GRAVITY));
    body.setGravity(b.gravity && !b.kinematic ? ToBt(gravity) : btVector3(0, 0, 0));
  }
  const float step = world.Time().fixedStep;
  if (rb.drag != b.drag || rb.angularDrag != b.angularDrag || step != b.dampingStep) {
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    b.dampingStep = step;
    body.setDamping(BulletDamping(rb.drag, step), BulletDamping(rb.angularDrag, step));
  }
  if (rb.constraints != b.constraints) {
    b.constraints = rb.constraints;
    auto axis = [&](RigidbodyConstraints f) { return HasFlag(rb.constraints, f) ? 0.0f : 1.0f; };
    using RC = RigidbodyConstraints;
    body.setLinearFactor(
        btVector3(axis(RC::FreezePositionX), axis(RC::FreezePositionY), axis(RC::FreezePositionZ)));
    body.setAngularFactor(
        btVector3(axis(RC::FreezeRotationX), axis(RC::FreezeRotationY), axis(RC::FreezeRotationZ)));
    body.activate(true);
  }
}

void WorldImpl::SyncBodyPose(BodyRecord& b) {
  if (!b.body || !b.inWorld) return;
  const Node& n = b.rb->GetNode();
  const Vector3 P = n.Position();
  const Quaternion R = n.Rotation();
  if (P == b.writtenPos && R == b.writtenRot) return;
  // A kinematic body follows its node; a simulated one whose node gameplay moved
  // is teleported there and keeps its velocity.
  b.writtenPos = P;
  b.writtenRot = R;
  const btTransform t = ToBt(P + R * b.com, R);
  b.body->setWorldTransform(t);
  if (!b.kinematic) {
    b.body->setInterpolationWorldTransform(t);
    b.body->activate(true);
  }
  bt.updateSingleAabb(b.body.get());
}

void WorldImpl::WriteBackBodies() {
  writeOrder_.clear();
  for (auto& b : bodies)
    if (b->inWorld && !b->kinematic) writeOrder_.push_back({Depth(b->rb->GetNode()), b.get()});
  // Parents first: a child's world pose is written through its parent's.
  std::sort(writeOrder_.begin(), writeOrder_.end(),
            [](const auto& x, const auto& y) { return x.first < y.first; });
  for (auto& [depth, b] : writeOrder_) {
    const btTransform& t = b->body->getWorldTransform();
    const Quaternion R = FromBt(t.getRotation()).Normalized();
    Node& n = b->rb->GetNode();
    n.SetPosition(FromBt(t.getOrigin()) - R * b->com);
    n.SetRotation(R);
  }
  for (auto& [depth, b] : writeOrder_) {
    b->writtenPos = b->rb->GetNode().Position();
    b->writtenRot = b->rb->GetNode().Rotation();
  }
}

// ---- structure and poses ------------------------------------------------------------------------

void WorldImpl::SyncStructure() {
  if (filterDirty_) {
    // The collision matrix changed: every pair is filtered afresh.
    filterDirty_ = false;
    for (auto& c : colliders)
      if (c->inWorld) {
        RemoveOwnObject(*c);
        AddOwnObject(*c);
      }
    for (auto& b : bodies)
      if (b->inWorld) {
        DetachBody(*b);
        AttachBody(*b);
      }
  }
  if (structureDirty_) {
    structureDirty_ = false;
    for (auto& up : colliders) {
      ColliderRecord& r = *up;
      Role want = Role::Controller;
      BodyRecord* wantBody = nullptr;
      if (!r.controller) {
        wantBody = AttachedBody(*r.collider);
        if (!wantBody)
          want = Role::Static;
        else
          want = !r.collider->isTrigger && Compoundable(r.shapeType) ? Role::Child : Role::Satellite;
      }
      if (r.role == want && r.body == wantBody) continue;
      if (r.role != Role::None) UnbindCollider(r);
      r.role = want;
      r.body = wantBody;
      BindCollider(r);
    }
  }
  for (auto& b : bodies)
    if (b->needsRebuild) RebuildBody(*b);
  if (wheelsDirty_) SyncVehicles();
}

void WorldImpl::SyncPoses() {
  for (auto& up : colliders) {
    ColliderRecord& r = *up;
    if (r.role == Role::None) continue;
    const bool trigger = !r.controller && r.collider->isTrigger;
    if (r.role == Role::Child) {
      if (trigger) {
        UnbindCollider(r);
        structureDirty_ = true;
      } else if (!(KeyOf(r) == r.key)) {
        DetachBody(*r.body);
        r.body->needsRebuild = true;
      }
      continue;
    }
    if (trigger != r.info.trigger) {  // may change its role: bind afresh
      UnbindCollider(r);
      structureDirty_ = true;
      continue;
    }
    const int layer = ClampLayer(r.collider->GetNode().layer);
    const bool shapeChanged = !(KeyOf(r) == r.key);
    if (layer != r.info.layer || shapeChanged) {
      RemoveOwnObject(r);
      if (shapeChanged && !BuildShape(r)) {
        r.object.reset();
        r.role = Role::None;
        r.body = nullptr;
        continue;
      }
      r.info.layer = layer;
      r.object->setCollisionShape(r.shape.get());
      SyncOwnPose(r, true);
      AddOwnObject(r);
      continue;
    }
    if (r.controller && r.controller->detectCollisions != r.inWorld) {
      if (r.inWorld)
        RemoveOwnObject(r);
      else {
        SyncOwnPose(r, true);
        AddOwnObject(r);
      }
    }
    SyncOwnPose(r, false);
  }
  if (structureDirty_) SyncStructure();
  for (auto& b : bodies) {
    if (b->needsRebuild) RebuildBody(*b);
    ApplyBodySettings(*b);
    SyncBodyPose(*b);
  }
}

void WorldImpl::SyncForQuery() {
  SyncStructure();
  const uint64_t frame = world.Time().frameCount;
  if (frame != syncedFrame_) {
    syncedFrame_ = frame;
    SyncPoses();
  }
}

btRigidBody* WorldImpl::ReadyBody(Rigidbody& rb, bool requireDynamic) {
  SyncStructure();
  BodyRecord* b = rb.record_;
  if (!b || !b->body) return nullptr;
  ApplyBodySettings(*b);
  SyncBodyPose(*b);
  if (requireDynamic && b->kinematic) return nullptr;
  return b->body.get();
}

// ---- the step -----------------------------------------------------------------------------------

void WorldImpl::Step(float step) {
  SyncStructure();
  SyncPoses();
  const int substeps = PrepareVehicles(step);
  bt.StepExactly(step, substeps);
  WriteBackBodies();
  for (auto& c : colliders)
    if (c->role == Role::Satellite) SyncOwnPose(*c, false);
  CollectPairs();
  DeliverEvents();
}

bool WorldImpl::Pair::operator<(const Pair& o) const {
  const ObjectId a0 = a.Id(), b0 = b.Id(), a1 = o.a.Id(), b1 = o.b.Id();
  if (a0.index != a1.index) return a0.index < a1.index;
  if (a0.generation != a1.generation) return a0.generation < a1.generation;
  if (b0.index != b1.index) return b0.index < b1.index;
  if (b0.generation != b1.generation) return b0.generation < b1.generation;
  return trigger < o.trigger;
}

Collider* WorldImpl::ColliderOf(const btCollisionObject* o, int childIndex) {
  auto* info = o ? static_cast<const ObjectInfo*>(o->getUserPointer()) : nullptr;
  if (!info) return nullptr;
  if (info->collider) return info->collider->collider;
  if (!info->body) return nullptr;
  const auto& children = info->body->children;
  if (childIndex >= 0 && childIndex < static_cast<int>(children.size()))
    return children[size_t(childIndex)]->collider;
  return children.size() == 1 ? children.front()->collider : nullptr;
}

void WorldImpl::CollectPairs() {
  // Solid contacts count from 1 cm apart, so that a body resting on the ground
  // does not flicker in and out of touch; triggers count on real overlap.
  constexpr float kContactSlop = 0.01f;
  pairs_.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    auto* i0 = static_cast<const ObjectInfo*>(m->getBody0()->getUserPointer());
    auto* i1 = static_cast<const ObjectInfo*>(m->getBody1()->getUserPointer());
    if (!i0 || !i1) continue;
    const bool trigger = i0->trigger || i1->trigger;
    for (int p = 0; p < points; ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      if (pt.getDistance() > (trigger ? 0.0f : kContactSlop)) continue;
      Collider* c0 = ColliderOf(m->getBody0(), pt.m_index0);
      Collider* c1 = ColliderOf(m->getBody1(), pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      const bool ordered = c0->Id().index < c1->Id().index;
      Pair pair;
      pair.a = Ref<Collider>(ordered ? c0 : c1);
      pair.b = Ref<Collider>(ordered ? c1 : c0);
      pair.trigger = trigger;
      pairs_.push_back(pair);
    }
  }
  std::sort(pairs_.begin(), pairs_.end());
  pairs_.erase(std::unique(pairs_.begin(), pairs_.end()), pairs_.end());

  events_.clear();
  size_t i = 0, j = 0;
  while (i < pairs_.size() || j < previousPairs_.size()) {
    if (j == previousPairs_.size() || (i < pairs_.size() && pairs_[i] < previousPairs_[j])) {
      const Pair& p = pairs_[i++];
      events_.push_back({p.trigger ? Event::TriggerEnter : Event::ContactBegin, p.a, p.b});
    } else if (i == pairs_.size() || previousPairs_[j] < pairs_[i]) {
      const Pair& p = previousPairs_[j++];
      if (p.trigger && p.a && p.b) events_.push_back({Event::TriggerExit, p.a, p.b});
    } else {
      ++i;
      ++j;
    }
  }
  previousPairs_.swap(pairs_);
}

namespace {

void CallBehaviours(Node& node, const Ref<Collider>& other, uint8_t kind) {
  Ref<Node> alive(node);
  for (size_t i = 0; alive && i < node.Components().size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(node.Components()[i].get());
    if (!b || !b->IsLive()) continue;
    Collider* o = other.Get();
    if (!o) return;
    switch (kind) {
      case 0:
        b->OnTriggerEnter(*o);
        break;
      case 1:
        b->OnTriggerExit(*o);
        break;
      default:
        b->OnContactBegin(*o);
        break;
    }
  }
}

void Notify(Collider& self, const Ref<Collider>& other, uint8_t kind) {
  Node& own = self.GetNode();
  Rigidbody* rb = self.AttachedRigidbody();
  Ref<Node> bodyNode(rb && &rb->GetNode() != &own ? &rb->GetNode() : nullptr);
  CallBehaviours(own, other, kind);
  if (Node* n = bodyNode.Get()) CallBehaviours(*n, other, kind);
}

}  // namespace

void WorldImpl::DeliverEvents() {
  // Behaviours may remove or disable anything; every call re-checks its handles.
  for (size_t i = 0; i < events_.size(); ++i) {
    const Event e = events_[i];
    const uint8_t kind = e.kind;
    if (Collider* a = e.a.Get(); a && e.b) Notify(*a, e.b, kind);
    if (Collider* b = e.b.Get(); b && e.a) Notify(*b, e.a, kind);
  }
  events_.clear();
}

}  // namespace Engine::PhysicsDetail
