#pragma once
namespace Engine {
class Scene;
}

namespace Brakka::Scenes {

/// The first location: a walled yard of 60 x 60 m with ramps and crates (some of
/// them pushable), the player with its camera and a rifle and pistol in hand, two
/// more weapons on the ground, two cars to drive, loot to collect, the danger
/// zone closing in, soldiers patrolling their waypoints, zombies, the game-state
/// controller, desktop input, and the heads-up display (HudRig) with the soldiers
/// and zombies marked on its radar.
void BuildArena(Engine::Scene& scene);

}  // namespace Brakka::Scenes
