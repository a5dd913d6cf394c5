#pragma once
#include "engine/core/Component.h"

namespace Engine {

class AudioSystem;

/// The ears for spatial sound: its node's world position and facing. Put one on
/// the camera. With none, the listener stands at the origin facing +Z; with
/// several, the first that became live is used.
class AudioListener final : public Component {
 public:
  AudioListener() = default;
  AudioListener(const AudioListener& o) : Component(o) {}
  ~AudioListener() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  AudioSystem* system_ = nullptr;
};

}  // namespace Engine
