// A collider's own Bullet object (static, satellite or controller) or its place
// in a body's compound: binding and unbinding, flags, pose, and the collider an
// object stands for.
#include "physics/WorldImpl.h"

#include <memory>

#include "engine/core/Node.h"
#include "physics/BulletConvert.h"
#include "physics/LayerBits.h"

namespace Engine::PhysicsDetail {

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
  // Most colliders (walls, floors, props) never move: an unmoved node costs a few
  // integer compares here instead of its world pose and a bounding-box refresh.
  if (!force && !n.PlacementChangedSince(r.posedAt) && r.collider->center == r.centerCache) return;
  r.posedAt = Node::PlacementClock();
  r.centerCache = r.collider->center;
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
    r.body->MarkRebuild();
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
      r.body->MarkRebuild();
    }
  } else {
    RemoveOwnObject(r);
    r.object.reset();
  }
  r.role = Role::None;
  r.body = nullptr;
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

}  // namespace Engine::PhysicsDetail
