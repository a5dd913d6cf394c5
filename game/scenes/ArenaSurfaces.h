#pragma once
namespace Engine {
class Scene;
}

namespace Brakka::Scenes {

/// Gives the arena's ground and props the textures their footsteps go by: grass
/// underfoot, concrete walls and cover, a steel platform and barrel, a wooden ramp
/// and crates. The yard's visible ground becomes its floor collider too, so the
/// probe under a foot meets the surface it sees. Run after the yard is built.
void PaintArenaSurfaces(Engine::Scene& scene);

}  // namespace Brakka::Scenes
