#pragma once
namespace Engine {
class Scene;
}

namespace Brakka::Scenes {

/// A small town of 320 x 320 m in a bowl of hills: a main street north to south
/// with three cross streets and two side streets, a paved square in the middle,
/// some thirty houses with doors facing the streets, parked cars, soldiers on
/// patrol in the streets and zombies in the back yards. The whole match
/// (BuildMatch): the plane flies up the main street and drops the player over it.
void BuildTown(Engine::Scene& scene);

}  // namespace Brakka::Scenes
