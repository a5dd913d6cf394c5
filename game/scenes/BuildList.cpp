#include "game/scenes/BuildList.h"

#include "engine/core/Scene.h"
#include "game/scenes/ArenaScene.h"

namespace Brakka::Scenes {

std::vector<Engine::SceneEntry> BuildList() {
  return {
      {"Menu", [](Engine::Scene&) {}},
      {"Arena", &BuildArena},
  };
}

}  // namespace Brakka::Scenes
