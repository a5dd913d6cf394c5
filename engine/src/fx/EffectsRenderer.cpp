/*
 * Queues the world's particles and lines in the renderer's world draw list, taking both sets from
 * the effects system. Particles become soft-dot billboards and lines become polylines. Positions
 * kept in a node's own space are brought into world space on the way, while those already in world
 * space pass through unchanged.
 */
#include "engine/fx/EffectsRenderer.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/fx/EffectsSystem.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace Engine {

EffectsRenderer::EffectsRenderer(World& world)
    : renderer_(world.GetModule<Renderer>()), effects_(world.GetModule<EffectsSystem>()) {}

EffectsRenderer::~EffectsRenderer() = default;

void EffectsRenderer::Render() {
  // Outside drawing, Render leaves the draw list untouched.
  if (!renderer_.IsDrawing()) return;
  WorldDrawList& list = renderer_.WorldLines();

  for (const ParticleSystem* system : effects_.ParticleSystems()) {
    if (system->ParticleCount() == 0) continue;
    // The node's placement once per system, not once per particle.
    const Node& node = system->GetNode();
    const bool local = system->simulationSpace == ParticleSpace::Local;
    const Vector3 origin = local ? node.Position() : Vector3{};
    const Quaternion rotation = local ? node.Rotation() : Quaternion::Identity();
    const Vector3 scale = local ? node.LossyScale() : Vector3::One();
    for (const Particle& p : system->Particles()) {
      // Scale first, then rotation, then translation: a local x of 1 under an unrotated node
      // scaled by 2 and standing at x = 10 is drawn at x = 12. The node's scale moves the particle
      // but does not change p.size.
      const Vector3 at = local ? origin + rotation * Vector3{p.position.x * scale.x, p.position.y * scale.y,
                                                             p.position.z * scale.z}
                               : p.position;
      list.Billboard(at, {p.size, p.size}, p.color, TextureHandle::SoftDot());
    }
  }

  for (const LineRenderer* line : effects_.LineRenderers()) {
    const int count = line->PositionCount();
    if (count < 2) continue;
    LineStyle style;
    style.startWidth = style.endWidth = line->width;
    style.startColor = style.endColor = line->color;
    if (line->useWorldSpace) {
      list.Polyline(line->Positions(), style);
      continue;
    }
    // The scratch buffer is kept between lines and calls, so its storage is reused.
    points_.resize(size_t(count));
    for (int i = 0; i < count; ++i) points_[size_t(i)] = line->WorldPosition(i);
    list.Polyline(points_, style);
  }
}

}  // namespace Engine
