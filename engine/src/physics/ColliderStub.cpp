// Stand-in for the two Collider members that the physics module implements, so
// that the navigation code links on its own. Drop this file when the physics
// module's Collider.cpp joins the build.
#include "engine/physics/Collider.h"

namespace Engine {

Rigidbody* Collider::AttachedRigidbody() const { return nullptr; }

void Collider::SetMaterial(const PhysicsMaterial& m) {
  material_ = m;
  material_.name += " (Instance)";
}

}  // namespace Engine
