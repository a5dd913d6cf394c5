#pragma once
namespace Engine {
class Scene;
}

namespace Brakka::Scenes {

/// Open hills of 360 x 360 m: rolling grass and woods, a river winding north to
/// south through its valley with a bridge and a ford, a farm on the flat west of
/// it (farmhouse, barn and shed with doors, fenced fields, a tractor track), and
/// a rocky ridge along the north. Soldiers guard the farm and the bridge, zombies
/// roam the woods. The whole match (BuildMatch): the plane crosses the valley and
/// drops the player on the meadows east of the farm.
void BuildHills(Engine::Scene& scene);

}  // namespace Brakka::Scenes
