/*
 * Runs a grenade from the hand to the blast. OnReady records its placement, freezes its body and
 * starts the fuse routine, Throw frees the body, and Explode ends it, whether called by the fuse
 * or directly. While isInHand is set, each physics step puts the node back at the recorded
 * placement.
 */
#include "game/player/grenades/AbstractGrenade.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace Brakka {

AbstractGrenade::AbstractGrenade(const AbstractGrenade& o)
    : Engine::Behaviour(o),
      delay(o.delay),
      explosionRadius(o.explosionRadius),
      explosionForce(o.explosionForce),
      explosionParticle(o.explosionParticle),
      explosionSound(o.explosionSound) {}

void AbstractGrenade::OnReady() {
  isInHand = true;
  Engine::Node& node = GetNode();
  // Recorded before HoldInHand, which writes these values back; the caller must have placed the
  // node under the hand already.
  localPos = node.LocalPosition();
  localRot = node.LocalEulerAngles();
  HoldInHand();
  if (auto* body = node.GetComponent<Engine::Rigidbody>()) body->isKinematic = true;
  // A second OnReady restarts the fuse at full length instead of leaving two running.
  StopRoutine(fuse_);
  fuse_ = StartRoutine(ExplosionTimer());
}

void AbstractGrenade::HoldInHand() {
  GetNode().SetLocalPosition(localPos);
  GetNode().SetLocalEulerAngles(localRot);
}

void AbstractGrenade::OnPhysicsStep() {
  if (isInHand) HoldInHand();
}

Engine::Routine AbstractGrenade::ExplosionTimer() {
  currentDelay = delay;
  for (;;) {
    // With delay 1 and frames of 0.25 s, four passes bring the time to 0 and the fifth explodes; a
    // delay of 0 explodes on the first pass.
    if (currentDelay > 0) {
      currentDelay -= GetWorld().Time().gameDelta;
      co_await Engine::NextFrame{};
    } else {
      Explode();
      co_return;
    }
  }
}

void AbstractGrenade::Throw(Engine::Vector3 velocity) {
  // Cleared first, or the next physics step would pull the grenade back to its placement in the
  // hand.
  isInHand = false;
  Engine::Node& node = GetNode();
  node.SetParent(nullptr, true);
  if (auto* body = node.GetComponent<Engine::Rigidbody>()) {
    body->isKinematic = false;
    body->SetVelocity(velocity);
  }
}

void AbstractGrenade::Explode() {
  // The fuse and an outside caller can both get here; the second call must not push and hurt
  // again.
  if (exploded_) return;
  exploded_ = true;
  Engine::Node& node = GetNode();
  const Engine::Vector3 centre = node.Position();
  if (Engine::ParticleSystem* p = explosionParticle.Get()) {
    Engine::Node& fx = p->GetNode();
    // Still a child, the effect would vanish with the grenade's node at the end of this method.
    fx.SetParent(nullptr, true);
    p->Play();
    // A particle emitted at the very end of the duration still has its own lifetime to run.
    fx.RemoveAfter(p->duration + p->startLifetime);
  }
  if (Engine::AudioSource* s = explosionSound.Get()) {
    Engine::Node& sound = s->GetNode();
    sound.SetParent(nullptr, true);
    s->Play();
    sound.RemoveAfter(s->clip ? s->clip->Length() : 0.0f);
  }
  const std::vector<Engine::Collider*> nearby = Engine::Physics::OverlapSphere(centre, explosionRadius);
  const Engine::Rigidbody* own = node.GetComponent<Engine::Rigidbody>();
  for (Engine::Collider* c : nearby)
    if (auto* body = c->GetNode().GetComponent<Engine::Rigidbody>(); body && body != own)
      body->AddExplosionForce(explosionForce, centre, explosionRadius);
  AbstractImpact(nearby);
  node.Remove();
}

void AbstractGrenade::VisitFields(Engine::FieldVisitor& v) {
  v("delay", delay);
  v("explosionRadius", explosionRadius);
  v("explosionForce", explosionForce);
  v("explosionParticle", explosionParticle);
  v("explosionSound", explosionSound);
  v("currentDelay", currentDelay);
  v("isInHand", isInHand);
  v("localPos", localPos);
  v("localRot", localRot);
}

void AbstractGrenade::Validate() {
  // A negative delay or radius becomes 0.
  delay = std::max(0.0f, delay);
  explosionRadius = std::max(0.0f, explosionRadius);
}

}  // namespace Brakka
