/*
 * Passes the public calls on to the WorldImpl it owns, which holds the Bullet world and the
 * records behind it.
 */
#include "engine/physics/PhysicsWorld.h"

#include "physics/BulletConvert.h"
#include "physics/WorldImpl.h"

namespace Engine {

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<PhysicsDetail::WorldImpl>(*this, world)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::PhysicsStep(float step) {
  // A zero, negative or NaN step fails this test and does nothing.
  if (step > 0) impl_->Step(step);
}

Vector3 PhysicsWorld::Gravity() const { return impl_->gravity; }
void PhysicsWorld::SetGravity(Vector3 g) { impl_->SetGravity(g); }

const LayerCollisionMatrix& PhysicsWorld::CollisionMatrix() const { return impl_->matrix; }
void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) { impl_->SetLayerCollision(a, b, collide); }

int PhysicsWorld::ObjectCount() const { return impl_->bt.getNumCollisionObjects(); }

int PhysicsWorld::BodyCount() const {
  int n = 0;
  // Bodies with a record but not in the Bullet world are left out.
  for (const auto& b : impl_->bodies)
    if (b->inWorld) ++n;
  return n;
}

}  // namespace Engine
