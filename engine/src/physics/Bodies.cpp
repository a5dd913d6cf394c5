// Rigid bodies in Bullet: the compound built from their colliders, the centre of
// mass, settings as the component has them, and poses in and out each step.
#include "physics/WorldImpl.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "physics/BulletConvert.h"
#include "physics/LayerBits.h"

namespace Engine::PhysicsDetail {

namespace {

// Bullet damps as v *= (1 - d)^dt; we want v *= 1 - drag × step each step.
float BulletDamping(float drag, float step) {
  // With drag 1 and a step of 0.02, keep is 0.98 and the result is 1 - 0.98^50, about 0.64; Bullet
  // raises the remaining 0.36 to 0.02 and gets 0.98 back. If drag × step reaches 1 the body loses
  // all its speed, so damping is 1.
  if (drag <= 0 || step <= 0) return 0;
  const float keep = 1.0f - drag * step;
  if (keep <= 0) return 1;
  return 1.0f - std::pow(keep, 1.0f / step);
}

// Number of ancestors, 0 for a root. WriteBackBodies sorts by it.
int Depth(const Node& n) {
  int d = 0;
  for (const Node* p = n.Parent(); p; p = p->Parent()) ++d;
  return d;
}

}  // namespace

// Takes the body out of the simulation but keeps the Bullet object, so AttachBody can add it
// again. AttachBody does not bring back the joints dropped here.
void WorldImpl::DetachBody(BodyRecord& b) {
  if (b.vehicle) b.vehicle->driving = false;
  DropJointsOf(b);
  if (b.inWorld) {
    bt.removeRigidBody(b.body.get());
    b.inWorld = false;
  }
}

void WorldImpl::AttachBody(BodyRecord& b) {
  if (!b.body) return;
  if (!b.inWorld) {
    // The body answers to its own layer and to those of its colliders. The mask of -1 has all bits
    // set, so this side of Bullet's group test accepts any group.
    int group = LayerBit(b.layer);
    for (ColliderRecord* c : b.children) group |= LayerBit(c->collider->GetNode().layer);
    bt.addRigidBody(b.body.get(), group, -1);
    b.inWorld = true;
  }
  if (b.vehicle && b.vehicle->vehicle && !b.kinematic) b.vehicle->driving = true;
}

// Makes a new Bullet body from the current colliders and component. The old velocities are read
// before the old body goes, and the new body enters the world through ApplyBodySettings.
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

  // A collider whose shape cannot be built is released from the body, so the loops below meet only
  // usable shapes.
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
      // Offsets are in the node's rotated frame but in world units, as scale is already applied. A
      // volume of 1 at x = 0 and one of 3 at x = 4 put the centre at 3.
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
    // Bullet takes a body's origin as its centre of mass, so the children are shifted by -com to
    // stay in place around it.
    const Vector3 local = Rinv * (cn.TransformPoint(c->collider->center) - P) - com;
    compound->addChildShape(ToBt(local, Rinv * cn.Rotation()), c->shape.get());
  }

  // Bullet reads a mass of 0 as immovable, so a simulated body gets at least a tiny one.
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
  // The old body points at the old compound, so it must go first.
  b.body.reset();
  b.compound = std::move(compound);
  b.body = std::make_unique<btRigidBody>(info);
  btRigidBody& body = *b.body;
  // Bullet keeps this raw pointer, so the record must not move while the body exists.
  body.setUserPointer(&b.info);
  body.setWorldTransform(ToBt(P + R * com, R));
  body.setInterpolationWorldTransform(body.getWorldTransform());
  if (!b.children.empty()) {
    // Small fast bodies (grenades) would tunnel through walls in one step.
    btVector3 lo, hi;
    b.compound->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    const float smallest = float(std::min({half.x(), half.y(), half.z()}));
    // Bullet sweeps the body once it moves further than this in a step. A smallest half extent of
    // 0.1 gives a threshold of 0.1 and a swept sphere of radius 0.09, which stays inside the
    // shape.
    body.setCcdMotionThreshold(smallest);
    body.setCcdSweptSphereRadius(smallest * 0.9f);
  }

  b.info.body = &b;
  b.info.node = &n;
  b.info.mover = true;
  // Force every setting to be applied afresh.
  b.kinematic = !rb.isKinematic;
  // Real masses are at least 1e-4, so -1 never matches. The flags are inverted for the same
  // reason.
  b.mass = -1;
  b.drag = b.angularDrag = -1;
  b.gravity = !rb.useGravity;
  b.constraints = RigidbodyConstraints(~uint32_t(rb.constraints));
  b.needsRebuild = false;
  ApplyBodySettings(b);
  // `kinematic` now holds the new setting, so a body that has just become kinematic does not get
  // its old motion back.
  if (keepMotion && !b.kinematic) {
    body.setLinearVelocity(velocity);
    body.setAngularVelocity(spin);
  }
  // Records the node's present pose so that SyncBodyPose does not take it for a move by gameplay.
  b.writtenPos = P;
  b.writtenRot = R;
  if (b.vehicle) RebuildVehicle(*b.vehicle);
}

// Compares the component with the values last applied and calls Bullet only for what differs, so
// repeated calls cost little.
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
      // A kinematic body must not fall asleep, or Bullet would stop following its motion.
      body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
      body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      btVector3 inertia(0, 0, 0);
      // Without shapes the inertia stays zero, which Bullet treats as a body that cannot be
      // turned.
      if (b.compound && b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(mass, inertia);
      body.setMassProps(mass, inertia);
      // Forced because the ordinary setter does not leave DISABLE_DEACTIVATION, which a formerly
      // kinematic body is still in.
      body.forceActivationState(ACTIVE_TAG);
      if (b.vehicle) body.setSleepingThresholds(kCarSleepSpeed, kCarSleepSpin);
      body.activate(true);
    }
    body.updateInertiaTensor();
    // The record is updated before AttachBody, which reads both the layer and the kinematic flag.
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
  // The step is compared too, because the converted damping depends on it.
  if (rb.drag != b.drag || rb.angularDrag != b.angularDrag || step != b.dampingStep) {
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    b.dampingStep = step;
    body.setDamping(BulletDamping(rb.drag, step), BulletDamping(rb.angularDrag, step));
  }
  if (rb.constraints != b.constraints) {
    b.constraints = rb.constraints;
    // Bullet multiplies motion on an axis by this factor: 0 freezes it and 1 leaves it free.
    auto axis = [&](RigidbodyConstraints f) { return HasFlag(rb.constraints, f) ? 0.0f : 1.0f; };
    using RC = RigidbodyConstraints;
    body.setLinearFactor(
        btVector3(axis(RC::FreezePositionX), axis(RC::FreezePositionY), axis(RC::FreezePositionZ)));
    body.setAngularFactor(
        btVector3(axis(RC::FreezeRotationX), axis(RC::FreezeRotationY), axis(RC::FreezeRotationZ)));
    // A sleeping body would not react to an axis that has just been freed.
    body.activate(true);
  }
}

void WorldImpl::SyncBodyPose(BodyRecord& b) {
  if (!b.body || !b.inWorld) return;
  const Node& n = b.rb->GetNode();
  if (!n.PlacementChangedSince(b.posedAt)) return;
  // Stamped before the poses are compared, so a change that left the node in place is not examined
  // again.
  b.posedAt = Node::PlacementClock();
  const Vector3 P = n.Position();
  const Quaternion R = n.Rotation();
  if (P == b.writtenPos && R == b.writtenRot) return;
  // A kinematic body follows its node; a simulated one whose node gameplay moved
  // is teleported there and keeps its velocity.
  b.writtenPos = P;
  b.writtenRot = R;
  const btTransform t = ToBt(P + R * b.com, R);
  b.body->setWorldTransform(t);
  // For a kinematic body the interpolation pose is left behind on purpose: Bullet derives its
  // velocity from the difference. A move of 0.1 m in a 0.02 s step gives 5 m/s.
  if (!b.kinematic) {
    b.body->setInterpolationWorldTransform(t);
    b.body->activate(true);
  }
  // Refreshes the broadphase box now, so queries made before the next step find the body at its
  // new place.
  bt.updateSingleAabb(b.body.get());
}

// Copies simulated poses to the nodes. Kinematic bodies are left out because their nodes lead
// them.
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
    // Undoes the offset from node to centre of mass: a body at height 1.5 with com 0.5 and no
    // rotation puts the node at 1.
    n.SetPosition(FromBt(t.getOrigin()) - R * b->com);
    n.SetRotation(R);
  }
  for (auto& [depth, b] : writeOrder_) {
    // Read back from the node because going through a parent may round the values, and
    // SyncBodyPose compares exactly.
    b->writtenPos = b->rb->GetNode().Position();
    b->writtenRot = b->rb->GetNode().Rotation();
  }
  // Taken after the last write, so these writes do not count as changes made since.
  const uint64_t now = Node::PlacementClock();
  for (auto& [depth, b] : writeOrder_) b->posedAt = now;
}

}  // namespace Engine::PhysicsDetail
