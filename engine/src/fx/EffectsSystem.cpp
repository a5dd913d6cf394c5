#include "engine/fx/EffectsSystem.h"

#include "engine/fx/LineRenderer.h"
#include "engine/fx/ParticleSystem.h"

namespace Engine {

EffectsSystem::EffectsSystem(World& /*world*/) {}

EffectsSystem::~EffectsSystem() = default;

void EffectsSystem::Simulate(float gameDelta, float /*realDelta*/) {
  if (gameDelta <= 0) return;
  // Particle systems run no gameplay code, so the list cannot change meanwhile.
  for (ParticleSystem* p : particles_) p->Simulate(gameDelta);
}

}  // namespace Engine
