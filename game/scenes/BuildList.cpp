#include "game/scenes/BuildList.h"

#include "engine/core/Scene.h"
#include "game/scenes/ArenaScene.h"
#include "game/scenes/HillsScene.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/SkyDropScene.h"
#include "game/scenes/TownScene.h"

namespace Brakka::Scenes {

std::vector<Engine::SceneEntry> BuildList() {
  // In index order (see the constants in the header).
  return {
      {"Menu", &BuildMenu},   {"Town", &BuildTown},       {"Hills", &BuildHills},
      {"Arena", &BuildArena}, {"SkyDrop", &BuildSkyDrop},
  };
}

}  // namespace Brakka::Scenes
