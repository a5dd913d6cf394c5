#pragma once
// The game's scenes in build-list order: index 0 is the menu, then the locations
// the menu offers, then the test grounds (the arena and the sky-drop field) that
// tests, benchmarks and `--scene` still load by index. The program hands this
// list to the world's SceneManager.
#include <vector>

#include "engine/core/SceneManager.h"

namespace Brakka::Scenes {

inline constexpr int MenuSceneIndex = 0;
inline constexpr int TownSceneIndex = 1;
inline constexpr int HillsSceneIndex = 2;
inline constexpr int ArenaSceneIndex = 3;
inline constexpr int SkyDropSceneIndex = 4;

/// 0 "Menu", 1 "Town", 2 "Hills", 3 "Arena", 4 "SkyDrop".
std::vector<Engine::SceneEntry> BuildList();

}  // namespace Brakka::Scenes
