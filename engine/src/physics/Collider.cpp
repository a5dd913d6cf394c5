/*
 * Connects collider components to the physics world and keeps their fields usable. Enabling a
 * collider hands it to the node's WorldImpl and disabling takes it out again; record_ is the link
 * between the two while it is registered. A material is stored as the collider's own copy, and a
 * registered collider reports the change to the world. The Validate methods turn negative sizes
 * positive with a warning, while a mesh with odd index counts is only reported.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Rigidbody.h"
#include "physics/WorldImpl.h"

namespace Engine {

namespace {
constexpr std::string_view kInstance = " (Instance)";

void NotNegative(float& v, const char* type, const char* field, const Node& n) {
  if (v >= 0) return;
  Log::Warning(std::string(type) + ": '" + n.name + "' has a negative " + field + "; it is made positive.");
  v = std::fabs(v);
}
}  // namespace

Collider::Collider(const Collider& o)
    : Component(o), isTrigger(o.isTrigger), center(o.center), material_(o.material_) {}

Collider::~Collider() = default;

void Collider::SetMaterial(const PhysicsMaterial& m) {
  material_ = m;
  // The copy is marked once, however often it is set again from itself.
  const std::string& n = m.name;
  // Tests whether the name already ends in the suffix; the length check comes first because the
  // subtraction would wrap for a shorter name.
  if (n.size() < kInstance.size() || n.compare(n.size() - kInstance.size(), kInstance.size(), kInstance) != 0)
    material_.name = n + std::string(kInstance);
  if (record_)
    if (auto* w = PhysicsDetail::WorldImpl::Of(*this, false)) w->MaterialChanged(*this);
}

// Walks from the collider's own node up to the root and takes the first live body, so the nearest
// one wins and disabled ones are passed over.
Rigidbody* Collider::AttachedRigidbody() const {
  for (const Node* n = &GetNode(); n; n = n->Parent())
    for (const auto& c : n->Components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->IsLive()) return rb;
  return nullptr;
}

void Collider::OnEnable() {
  if (auto* w = PhysicsDetail::WorldImpl::Of(*this, true)) w->AddCollider(*this);
}

void Collider::OnDisable() {
  if (auto* w = PhysicsDetail::WorldImpl::Of(*this, false)) w->RemoveCollider(*this);
}

void BoxCollider::Validate() {
  NotNegative(size.x, "BoxCollider", "size", GetNode());
  NotNegative(size.y, "BoxCollider", "size", GetNode());
  NotNegative(size.z, "BoxCollider", "size", GetNode());
}

void SphereCollider::Validate() { NotNegative(radius, "SphereCollider", "radius", GetNode()); }

void CapsuleCollider::Validate() {
  NotNegative(radius, "CapsuleCollider", "radius", GetNode());
  NotNegative(height, "CapsuleCollider", "height", GetNode());
}

void MeshCollider::Validate() {
  if (indices.size() % 3 != 0)
    Log::Error("MeshCollider: '" + GetNode().name + "' has " + std::to_string(indices.size()) +
               " indices; triangles take them in threes, the rest is left out.");
}

}  // namespace Engine
