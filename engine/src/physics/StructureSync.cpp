// Bringing Bullet up to what the scene holds before a step or a query: roles and
// bodies after changes, then shapes, layers and poses.
#include "physics/WorldImpl.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "physics/LayerBits.h"

namespace Engine::PhysicsDetail {

// The stages run in a fixed order, each behind its own dirty flag. Roles settle before bodies are
// rebuilt, and cars come last because RebuildVehicle can build nothing until the body has its
// btRigidBody.
void WorldImpl::SyncStructure() {
  if (filterDirty_) {
    // The collision matrix changed: every pair is filtered afresh.
    filterDirty_ = false;
    for (auto& c : colliders)
      if (c->inWorld) {
        // Bullet asks the overlap filter when a pair forms, so a pair already cached would outlive
        // the change unless its object leaves the world and comes back.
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
      // A controller keeps this role and a null body, even with a rigid body above it.
      Role want = Role::Controller;
      BodyRecord* wantBody = nullptr;
      if (!r.controller) {
        wantBody = AttachedBody(*r.collider);
        if (!wantBody)
          want = Role::Static;
        else
          want = !r.collider->isTrigger && Compoundable(r.shapeType) ? Role::Child : Role::Satellite;
      }
      // The body is compared too: a box moved from one car to another stays a Child but needs a
      // new compound. A record left at None by a failed shape differs here, so each structural
      // pass tries it again.
      if (r.role == want && r.body == wantBody) continue;
      if (r.role != Role::None) UnbindCollider(r);
      r.role = want;
      r.body = wantBody;
      BindCollider(r);
    }
  }
  // Queries come here too, many a frame: the bodies are walked only when one asked.
  if (anyRebuild_) {
    anyRebuild_ = false;
    for (auto& b : bodies)
      if (b->needsRebuild) RebuildBody(*b);
  }
  if (wheelsDirty_) SyncVehicles();
}

void WorldImpl::SyncPoses() {
  const uint64_t now = Node::PlacementClock();
  for (auto& up : colliders) {
    ColliderRecord& r = *up;
    if (r.role == Role::None) continue;
    const bool trigger = !r.controller && r.collider->isTrigger;
    // The scale in the shape key changes only with a placement.
    const bool placed = r.collider->GetNode().PlacementChangedSince(r.keyedAt);
    const Vector3* knownScale = placed ? nullptr : &r.key.scale;
    r.keyedAt = now;
    if (r.role == Role::Child) {
      if (trigger) {
        UnbindCollider(r);
        structureDirty_ = true;
      } else if (!(KeyOf(r, knownScale) == r.key)) {
        // The compound is made anew in the body loop below, once however many of its children
        // changed.
        DetachBody(*r.body);
        r.body->MarkRebuild();
      }
      continue;
    }
    if (trigger != r.info.trigger) {  // may change its role: bind afresh
      UnbindCollider(r);
      structureDirty_ = true;
      continue;
    }
    const int layer = ClampLayer(r.collider->GetNode().layer);
    const bool shapeChanged = !(KeyOf(r, knownScale) == r.key);
    if (layer != r.info.layer || shapeChanged) {
      // Taken out first, because BuildShape replaces the shape the object points to, and pairs
      // must be filtered again for a new layer.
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
  // Colliders unbound above get their new role here, before the bodies are brought up to date.
  if (structureDirty_) SyncStructure();
  for (auto& b : bodies) {
    if (b->needsRebuild) RebuildBody(*b);
    ApplyBodySettings(*b);
    SyncBodyPose(*b);
  }
}

// Structure is checked on each call but poses once a frame: a node moved after the frame's first
// query keeps its old pose for later ones until the next frame or step.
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
  // Tested after ApplyBodySettings, since the flag records what Bullet was last given.
  if (requireDynamic && b->kinematic) return nullptr;
  return b->body.get();
}

}  // namespace Engine::PhysicsDetail
