/*
 * Connects the Rigidbody component to its Bullet body through record_, which is set while the
 * component is registered with the physics world. Enabling adds the record and disabling removes
 * it; the Bullet body itself can be missing in between, so getters fall back to a default. Setters
 * and forces act on a live component only, ask ReadyBody for the body and then wake it.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "physics/BulletConvert.h"
#include "physics/WorldImpl.h"

namespace Engine {

using PhysicsDetail::FromBt;
using PhysicsDetail::ToBt;
using PhysicsDetail::WorldImpl;

// Copies the settings but not record_, so the copy does not share the source's Bullet body;
// velocities are not carried over either.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      mass(o.mass),
      drag(o.drag),
      angularDrag(o.angularDrag),
      useGravity(o.useGravity),
      isKinematic(o.isKinematic),
      constraints(o.constraints),
      customCenterOfMass_(o.customCenterOfMass_),
      centerOfMass_(o.centerOfMass_) {}

Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() {
  if (auto* w = WorldImpl::Of(*this, true)) w->AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (auto* w = WorldImpl::Of(*this, false)) w->RemoveBody(*this);
}

void Rigidbody::Validate() {
  // Written as a negated comparison so that a NaN mass is caught too.
  if (!(mass >= 1e-4f)) {
    Log::Warning("Rigidbody: '" + GetNode().name + "' has mass " + std::to_string(mass) +
                 "; a body needs a mass of at least 0.0001 kg (set to 0.0001).");
    mass = 1e-4f;
  }
  if (drag < 0) drag = 0;
  if (angularDrag < 0) angularDrag = 0;
}

Vector3 Rigidbody::Velocity() const {
  return record_ && record_->body ? FromBt(record_->body->getLinearVelocity()) : Vector3::Zero();
}

void Rigidbody::SetVelocity(Vector3 v) {
  if (!IsLive()) return;
  if (btRigidBody* b = WorldImpl::Of(*this, true)->ReadyBody(*this, true)) {
    b->setLinearVelocity(ToBt(v));
    // Bullet does not move a sleeping body, so a new velocity would have no effect until something
    // else woke it.
    b->activate(true);
  }
}

Vector3 Rigidbody::AngularVelocity() const {
  return record_ && record_->body ? FromBt(record_->body->getAngularVelocity()) : Vector3::Zero();
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
  if (!IsLive()) return;
  if (btRigidBody* b = WorldImpl::Of(*this, true)->ReadyBody(*this, true)) {
    b->setAngularVelocity(ToBt(w));
    b->activate(true);
  }
}

// The record holds the offset with the node's scale applied, so it is divided out again: 1 at
// scale 2 gives 0.5. An axis with almost no scale gives 0 instead of a division by zero.
Vector3 Rigidbody::CenterOfMass() const {
  if (!record_ || !record_->body) return customCenterOfMass_ ? centerOfMass_ : Vector3::Zero();
  const Vector3 s = GetNode().LossyScale();
  const Vector3 c = record_->com;
  auto div = [](float a, float b) { return std::fabs(b) < Epsilon ? 0.0f : a / b; };
  return {div(c.x, s.x), div(c.y, s.y), div(c.z, s.z)};
}

void Rigidbody::SetCenterOfMass(Vector3 local) {
  customCenterOfMass_ = true;
  centerOfMass_ = local;
  // With no record the value is just stored; AddBody marks a new record for rebuild anyway.
  if (record_) record_->MarkRebuild();
}

void Rigidbody::ResetCenterOfMass() {
  customCenterOfMass_ = false;
  if (record_) record_->MarkRebuild();
}

Vector3 Rigidbody::WorldCenterOfMass() const {
  // The origin of a Bullet body is its centre of mass, so no offset is added.
  if (record_ && record_->body) return FromBt(record_->body->getCenterOfMassPosition());
  return GetNode().TransformPoint(CenterOfMass());
}

bool Rigidbody::IsSleeping() const {
  // A kinematic body never counts as asleep, nor does one without a Bullet body.
  return record_ && record_->body && !record_->kinematic && !record_->body->isActive();
}

void Rigidbody::WakeUp() {
  if (record_ && record_->body) record_->body->activate(true);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (!IsLive()) return;
  btRigidBody* b = WorldImpl::Of(*this, true)->ReadyBody(*this, true);
  if (!b) return;
  // Mass as Bullet has it, taken from the inverse; 0 for a body that forces cannot move.
  // Acceleration and VelocityChange multiply by it to cancel Bullet's division: at mass 2, a
  // change of 3 becomes an impulse of 6, which adds 3 to the velocity.
  const btScalar m = b->getInvMass() > 0 ? 1 / b->getInvMass() : 0;
  switch (mode) {
    case ForceMode::Force:
      b->applyCentralForce(ToBt(force));
      break;
    case ForceMode::Acceleration:
      b->applyCentralForce(ToBt(force) * m);
      break;
    case ForceMode::Impulse:
      b->applyCentralImpulse(ToBt(force));
      break;
    case ForceMode::VelocityChange:
      b->applyCentralImpulse(ToBt(force) * m);
      break;
  }
  b->activate(true);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
  if (!IsLive()) return;
  btRigidBody* b = WorldImpl::Of(*this, true)->ReadyBody(*this, true);
  if (!b) return;
  // Bullet wants the offset from the centre of mass in world axes; a force whose line misses that
  // centre also turns the body.
  const btVector3 rel = ToBt(worldPoint) - b->getCenterOfMassPosition();
  const btScalar m = b->getInvMass() > 0 ? 1 / b->getInvMass() : 0;
  switch (mode) {
    case ForceMode::Force:
      b->applyForce(ToBt(force), rel);
      break;
    case ForceMode::Acceleration:
      b->applyForce(ToBt(force) * m, rel);
      break;
    case ForceMode::Impulse:
      b->applyImpulse(ToBt(force), rel);
      break;
    case ForceMode::VelocityChange:
      b->applyImpulse(ToBt(force) * m, rel);
      break;
  }
  b->activate(true);
}

void Rigidbody::AddExplosionForce(float force, Vector3 centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
  if (!IsLive()) return;
  btRigidBody* b = WorldImpl::Of(*this, true)->ReadyBody(*this, true);
  if (!b) return;
  const Vector3 at = FromBt(b->getCenterOfMassPosition());
  const float d = Vector3::Distance(at, centre);
  if (radius > 0 && d > radius) return;
  // Falls off in a straight line: with radius 10, a body 2.5 away gets 0.75 of the force and one
  // at 10 gets none. A radius of zero or less means full force at any distance.
  const float falloff = radius > 0 ? 1.0f - d / radius : 1.0f;
  // The modifier lowers the centre for the direction only, which tips the push upwards; the
  // falloff still uses the real centre.
  Vector3 dir = (at - (centre - Vector3::Up() * upwardsModifier)).Normalized();
  // A body right at the lowered centre has no direction away from it, so it is pushed straight up.
  if (dir.SqrMagnitude() < 0.5f) dir = Vector3::Up();
  AddForce(dir * (force * falloff), mode);
}

}  // namespace Engine
