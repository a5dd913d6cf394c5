#pragma once
namespace Engine {
class Scene;
}

namespace Brakka::Scenes {

/// A location that opens from the sky: the player rides the transport plane,
/// jumps past the jump point, falls, opens the parachute, steers down (the
/// movement keys steer in the air, Space jumps out early) and lands on a field
/// of 200 x 200 m. Soldiers come in two waves, by parachute from 10 s on, and a
/// helicopter circles the field. The enemies-left counter, the end of the match
/// (won or dead: finish, ad, menu), a house door with its button and the turning
/// sun are there too. The danger zone is an empty stand-in node that the
/// touchdown switches on.
void BuildSkyDrop(Engine::Scene& scene);

}  // namespace Brakka::Scenes
