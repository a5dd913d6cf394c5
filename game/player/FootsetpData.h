#pragma once
// The surface table of the footsteps (a shared data asset): which textures make
// which surface, and the clips of each surface. Rows are searched in order.
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class AudioClip;
}

namespace Brakka {

/// One surface kind.
struct TextureType {
  /// A label for people (grass, concrete, ...).
  std::string name;
  /// Texture ids that mean this surface: a mesh's main texture or a terrain layer's.
  std::vector<int> textures;
  /// The steps on it; one is picked at random for each step. A row with none
  /// silences every step that reaches it.
  std::vector<std::shared_ptr<const Engine::AudioClip>> footstepSounds;
};

struct FootsetpData {
  std::vector<TextureType> textureTypes;
};

}  // namespace Brakka
