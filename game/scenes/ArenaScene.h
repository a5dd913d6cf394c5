#pragma once
namespace Engine {
class Scene;
}

namespace Brakka::Scenes {

/// A placeholder location: a 100 x 100 m floor, a few crates, the sun, the main
/// camera looking at the crates from behind and above, and a "Brakka" HUD label.
void BuildArena(Engine::Scene& scene);

}  // namespace Brakka::Scenes
