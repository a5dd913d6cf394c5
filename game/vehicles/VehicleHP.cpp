/*
 * Turns a car into a wreck: TakeDamage passes a grenade blast on to Explode, which sets WasExplode
 * before anything else so that further blasts change nothing.
 */
#include "game/vehicles/VehicleHP.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicles/WheelDrive.h"

namespace Brakka {

void VehicleHP::Explode() {
  if (WasExplode) return;
  WasExplode = true;
  if (WheelDrive* d = GetNode().GetComponent<WheelDrive>()) d->Brake();
  if (Engine::ParticleSystem* p = explosionParticle.Get()) p->Play();
  if (Engine::AudioSource* s = explosionSound.Get()) s->Play();
  for (Engine::MeshRenderer* m : GetNode().GetComponentsInChildren<Engine::MeshRenderer>(true)) {
    // Scales the mesh's present colour and leaves alpha alone: with the default tint, a red of 0.5
    // becomes 0.09.
    m->color.r *= burntTint.r;
    m->color.g *= burntTint.g;
    m->color.b *= burntTint.b;
  }
}

void VehicleHP::TakeDamage(const Damage& hit) {
  if (hit.kind == DamageKind::GrenadeBlast) Explode();
}

}  // namespace Brakka
