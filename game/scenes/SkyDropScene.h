#pragma once
namespace Engine {
class Scene;
}

namespace Brakka::Scenes {

/// The test field for a match from the sky: flat ground of 200 x 200 m north of
/// the jump point (z = 200) with one small house and its door, and the whole
/// match of BuildMatch on it: the plane drop, the zone about the field, a little
/// loot, soldiers in two waves and by parachute from 10 s on (20 in all), the
/// helicopter circling, the enemies-left counter and the end of the match.
void BuildSkyDrop(Engine::Scene& scene);

}  // namespace Brakka::Scenes
