#pragma once
// A car's one-shot explosion. On the car's root node beside its Vehicle and
// WheelDrive. A grenade blast (DamageKind::GrenadeBlast) sets it off; every
// other kind of hit does nothing to a car. Exploding brakes every wheel, plays
// the effect and the sound, and darkens every mesh of the car to a burnt
// colour; the car stays in the scene, a wreck that can no longer be entered
// (the vehicle ability checks WasExplode).
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/combat/Damage.h"

namespace Engine {
class AudioSource;
class ParticleSystem;
}  // namespace Engine

namespace Brakka {

class VehicleHP : public Engine::Behaviour, public DamageReceiver {
 public:
  /// Optional.
  Engine::Ref<Engine::AudioSource> explosionSound;
  /// Optional.
  Engine::Ref<Engine::ParticleSystem> explosionParticle;
  /// The car has exploded; never set back.
  bool WasExplode = false;
  /// What every mesh of the car is multiplied by at the explosion.
  Engine::Color burntTint{0.18f, 0.16f, 0.15f, 1};

  /// Once: brakes on, effect and sound, burnt look. Later calls do nothing.
  void Explode();
  /// A grenade blast explodes the car; other hits are ignored.
  void TakeDamage(const Damage& hit) override;

  void VisitFields(Engine::FieldVisitor& v) override {
    v("explosionSound", explosionSound);
    v("explosionParticle", explosionParticle);
    v("WasExplode", WasExplode);
    v("burntTint", burntTint);
  }
};

}  // namespace Brakka
