#pragma once
// The game's scenes in build-list order: index 0 is the menu, the others are
// locations. The program hands this list to the world's SceneManager.
#include <vector>

#include "engine/core/SceneManager.h"

namespace Brakka::Scenes {

/// 0 "Menu", 1 "Arena", 2 "SkyDrop".
std::vector<Engine::SceneEntry> BuildList();

}  // namespace Brakka::Scenes
