#pragma once
// The surfaces the footsteps know (scene data): the texture ids that stand for
// grass, concrete, wood and metal on meshes and terrain layers, and the shared
// surface table with our generated steps for each.
#include <memory>

namespace Engine {
class Scene;
}

namespace Brakka {

struct FootsetpData;

namespace SurfaceTextures {
inline constexpr int Grass = 101;
inline constexpr int Concrete = 102;
inline constexpr int Wood = 103;
inline constexpr int Metal = 104;
}  // namespace SurfaceTextures

namespace Scenes {

/// The table, made once per process and shared (clips are immutable): rows grass,
/// concrete, wood, metal, each with Sounds::FootstepVariants takes.
std::shared_ptr<const FootsetpData> FootstepSurfaces();

}  // namespace Scenes
}  // namespace Brakka
