#pragma once
#include <vector>

#include "engine/core/Module.h"
#include "engine/math/Vector3.h"

namespace Engine {

class LineRenderer;
class ParticleSystem;
class World;

/// Advances every live ParticleSystem in frame stage 5 (Simulate), in game time,
/// and lists the live particle systems and line renderers for a renderer to draw.
/// The world owns it (world.GetModule<EffectsSystem>()).
class EffectsSystem final : public Module {
 public:
  explicit EffectsSystem(World& world);
  ~EffectsSystem() override;

  /// What ParticleSystem::gravityModifier multiplies, m/s². Set it to the physics
  /// world's gravity if that differs.
  Vector3 gravity{0, -9.81f, 0};

  void Simulate(float gameDelta, float realDelta) override;

  const std::vector<ParticleSystem*>& ParticleSystems() const { return particles_; }
  const std::vector<LineRenderer*>& LineRenderers() const { return lines_; }

 private:
  friend class ParticleSystem;
  friend class LineRenderer;
  std::vector<ParticleSystem*> particles_;
  std::vector<LineRenderer*> lines_;
};

}  // namespace Engine
