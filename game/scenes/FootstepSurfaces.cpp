/*
 * Builds a four-row table that ties a texture id to its generated footstep sounds. The lambda
 * behind the function-local static runs on the first call, and later calls return the same shared,
 * read-only table.
 */
#include "game/scenes/FootstepSurfaces.h"

#include "game/player/FootsetpData.h"
#include "game/scenes/Sounds.h"

namespace Brakka::Scenes {

std::shared_ptr<const FootsetpData> FootstepSurfaces() {
  static const std::shared_ptr<const FootsetpData> table = [] {
    auto data = std::make_shared<FootsetpData>();
    auto row = [&](const char* name, int texture, Sounds::Ground ground) {
      TextureType t;
      t.name = name;
      t.textures = {texture};
      // Takes are numbered from 0 up to FootstepVariants - 1.
      for (int v = 0; v < Sounds::FootstepVariants; ++v) t.footstepSounds.push_back(Sounds::FootstepOn(ground, v));
      data->textureTypes.push_back(std::move(t));
    };
    row("grass", SurfaceTextures::Grass, Sounds::Ground::Grass);
    row("concrete", SurfaceTextures::Concrete, Sounds::Ground::Concrete);
    row("wood", SurfaceTextures::Wood, Sounds::Ground::Wood);
    row("metal", SurfaceTextures::Metal, Sounds::Ground::Metal);
    return data;
  }();
  return table;
}

}  // namespace Brakka::Scenes
