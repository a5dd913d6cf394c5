#pragma once
// Draws the effects: particles as camera-facing soft dots and line renderers
// as ribbons, into the renderer's 3-D list.
#include <vector>

#include "engine/core/Module.h"
#include "engine/math/Vector3.h"

namespace Engine {

class EffectsSystem;
class Renderer;
class World;

/// In the Render stage (Order 800, before the renderer draws), queues every live
/// particle of every live ParticleSystem as a billboard of its size and colour
/// (alpha-blended soft dots; local-space particles follow their node), and
/// every live LineRenderer with two or more points as a polyline of its width
/// and colour. Does nothing while the renderer is headless. Nothing is allocated
/// per frame once the longest line has been seen.
class EffectsRenderer final : public Module {
 public:
  explicit EffectsRenderer(World& world);
  ~EffectsRenderer() override;
  EffectsRenderer(const EffectsRenderer&) = delete;
  EffectsRenderer& operator=(const EffectsRenderer&) = delete;

  int Order() const override { return 800; }
  void Render() override;

 private:
  Renderer& renderer_;
  EffectsSystem& effects_;
  std::vector<Vector3> points_;  // a local-space line's points in world space
};

}  // namespace Engine
