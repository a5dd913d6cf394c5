// Colliders and rigid bodies joining and leaving the world, and which body a
// node's colliders belong to.
#include "physics/WorldImpl.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/core/Node.h"

namespace Engine::PhysicsDetail {

// Registers the collider once: a second call finds record_ set and does nothing. The record lives
// on the heap, so the raw pointers to it in record_ and info.collider stay valid when the
// colliders vector grows.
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
    // Swap and pop does not keep the order of colliders, so an index into the vector must not be
    // held across a removal.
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
  // Set before MarkRebuild, so that the record already knows the world's flag when it is marked.
  b->anyRebuild = &anyRebuild_;
  b->MarkRebuild();
  rb.record_ = b.get();
  bodies.push_back(std::move(b));
  structureDirty_ = true;
  wheelsDirty_ = true;
}

// Colliders outlive their body here: they lose their objects and go back to Role::None but stay
// registered, and structureDirty_ is raised. The record is erased last, because the steps before
// it still use b.
void WorldImpl::RemoveBody(Rigidbody& rb) {
  BodyRecord* b = rb.record_;
  if (!b) return;
  DetachBody(*b);
  for (auto& c : colliders) {
    if (c->body != b) continue;
    // A child has no object of its own to take out; it was part of the body's.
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

// Bullet keeps one friction and restitution per object, so a body made of several colliders takes
// them from its first child. With children A and B, a change to B's material leaves the body as it
// is.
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

// Walks from the node itself up to the root, so the nearest live, registered body wins; null if
// there is none.
BodyRecord* WorldImpl::AttachedBody(const Node& from) const {
  for (const Node* n = &from; n; n = n->Parent())
    for (const auto& comp : n->Components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->IsLive() && rb->record_) return rb->record_;
  return nullptr;
}

BodyRecord* WorldImpl::AttachedBody(const Collider& c) const { return AttachedBody(c.GetNode()); }

}  // namespace Engine::PhysicsDetail
