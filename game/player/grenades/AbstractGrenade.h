#pragma once
// A hand grenade: a behaviour on a node with a Rigidbody (and a collider), plus
// an explosion effect and sound as children. The player spawns one into the
// hand and calls OnReady, which lights the fuse; Throw lets it fly; at the end of
// the fuse it explodes wherever it is, in the hand included. The fuse runs from
// OnReady on and the throw never resets it.
//
// The explosion pushes every body with a collider in the radius (an explosion
// force falling off with distance, once per collider) and hands the colliders to
// AbstractImpact, which says what the blast does to them; then the grenade is
// removed. The effect and the sound are detached first and removed once they are
// done. Game time; metres, seconds, newtons.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

namespace Engine {
class AudioSource;
class Collider;
class ParticleSystem;
}  // namespace Engine

namespace Brakka {

class AbstractGrenade : public Engine::Behaviour {
 public:
  /// Fuse length, seconds.
  float delay = 5;
  /// Blast radius, metres.
  float explosionRadius = 5;
  /// Strength of the push given to bodies in the radius (newtons over one physics
  /// step at the centre, nothing at the edge).
  float explosionForce = 1000;
  Engine::Ref<Engine::ParticleSystem> explosionParticle;
  Engine::Ref<Engine::AudioSource> explosionSound;
  /// Fuse time left, seconds.
  float currentDelay = 0;
  /// Held, not yet thrown.
  bool isInHand = false;
  /// Placement under the hand captured by OnReady (position, Euler degrees).
  Engine::Vector3 localPos, localRot;

  AbstractGrenade() = default;
  /// A copy keeps the tuning; its fuse is not lit until its own OnReady.
  AbstractGrenade(const AbstractGrenade& o);

  /// Into the hand: held fixed where it was placed, its body kinematic, the fuse lit.
  void OnReady();
  /// Out of the hand with `velocity` (m/s): unparented, simulated again.
  void Throw(Engine::Vector3 velocity);
  /// Pushes, hurts (AbstractImpact) and removes the grenade; once.
  void Explode();
  bool HasExploded() const { return exploded_; }

  void VisitFields(Engine::FieldVisitor& v) override;
  void Validate() override;

 protected:
  /// What the blast does to the colliders found in the radius.
  virtual void AbstractImpact(const std::vector<Engine::Collider*>& nearbyColliders) = 0;
  void OnPhysicsStep() override;

 private:
  Engine::Routine ExplosionTimer();
  void HoldInHand();

  bool exploded_ = false;
  Engine::RoutineHandle fuse_;
};

}  // namespace Brakka
