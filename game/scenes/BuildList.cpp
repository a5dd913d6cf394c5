#include "game/scenes/BuildList.h"

#include "engine/core/Scene.h"
#include "game/scenes/ArenaScene.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/SkyDropScene.h"

namespace Brakka::Scenes {

std::vector<Engine::SceneEntry> BuildList() {
  return {
      {"Menu", &BuildMenu},
      {"Arena", &BuildArena},
      {"SkyDrop", &BuildSkyDrop},
  };
}

}  // namespace Brakka::Scenes
