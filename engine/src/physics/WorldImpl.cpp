// The physics world's set-up and teardown, its settings (gravity, the layer
// matrix, the broadphase filter that applies it) and the order of a fixed step.
#include "physics/WorldImpl.h"

#include <memory>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "physics/BulletConvert.h"

namespace Engine::PhysicsDetail {

void SteppedWorld::StepExactly(btScalar step, int substeps) {
  // Bullet counts sub-steps from accumulated time; clear it on both sides so
  // rounding never adds or drops one.
  const btScalar sub = step / btScalar(substeps);
  m_localTime = 0;
  stepSimulation(sub * (btScalar(substeps) + btScalar(0.5)), substeps, sub);
  m_localTime = 0;
}

void SteppedWorld::updateAabbs() {
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* o = m_collisionObjects[i];
    if (o->getInternalType() == btCollisionObject::CO_RIGID_BODY && o->isKinematicObject()) continue;
    if (m_forceUpdateAllAabbs || o->isActive()) updateSingleAabb(o);
  }
}

void SteppedWorld::saveKinematicState(btScalar timeStep) {
  if (timeStep == btScalar(0)) return;
  // Bullet's own way (btTransformUtil::calculateVelocity) inverts the old basis and
  // turns the difference into a quaternion and back through an arc cosine, for
  // hundreds of hit zones a step. The same velocities from the difference matrix
  // directly: its skew part is 2 sin(angle) times the axis, its trace 1 + 2 cos(angle).
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
    if (!body || !body->isKinematicObject() || body->getActivationState() == ISLAND_SLEEPING) continue;
    const btTransform& now = body->getWorldTransform();
    const btTransform& before = body->getInterpolationWorldTransform();
    const btVector3 linear = (now.getOrigin() - before.getOrigin()) / timeStep;
    btVector3 angular(0, 0, 0);
    if (!(now.getBasis() == before.getBasis())) {
      const btMatrix3x3 d = now.getBasis() * before.getBasis().transpose();
      const btVector3 skew(d[2][1] - d[1][2], d[0][2] - d[2][0], d[1][0] - d[0][1]);
      const btScalar twiceSin = skew.length();
      if (twiceSin > btScalar(1e-12)) {
        const btScalar cosine = (d[0][0] + d[1][1] + d[2][2] - 1) * btScalar(0.5);
        const btScalar angle = btAtan2(twiceSin * btScalar(0.5), cosine);
        angular = skew * (angle / (twiceSin * timeStep));
      }
    }
    body->setLinearVelocity(linear);
    body->setAngularVelocity(angular);
    body->setInterpolationLinearVelocity(linear);
    body->setInterpolationAngularVelocity(angular);
    body->setInterpolationWorldTransform(now);
  }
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
  // Static objects and kinematic bodies are refreshed by us when their node
  // moves; Bullet refreshes the other awake ones every step.
  bt.setForceUpdateAllAabbs(false);
  // Hit zones and controllers walk a few centimetres a frame; a broadphase box
  // that reaches ahead of a moving object by its own half size lets the tree
  // re-file it (and look for its new neighbours) every ten frames or so instead
  // of every other.
  broadphase.setVelocityPrediction(1.0f);
  bt.setInternalTickCallback(&WorldImpl::DriveVehicles, this, true);
}

WorldImpl::~WorldImpl() {
  for (auto& j : joints) {
    DropConstraint(*j);
    j->joint->record_ = nullptr;
  }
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

void WorldImpl::Step(float step) {
  SyncStructure();
  SyncPoses();
  SyncJoints();
  const int substeps = PrepareVehicles(step);
  bt.StepExactly(step, substeps);
  WriteBackBodies();
  for (auto& c : colliders)
    if (c->role == Role::Satellite) SyncOwnPose(*c, false);
  CollectPairs();
  DeliverEvents();
}

}  // namespace Engine::PhysicsDetail
