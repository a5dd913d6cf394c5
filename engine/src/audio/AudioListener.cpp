/*
 * Adds the listener to the world's AudioSystem while it is enabled. The list keeps the order of
 * enabling, and the system hears through its first entry.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace Engine {

AudioListener::~AudioListener() = default;

void AudioListener::OnEnable() {
  system_ = &GetWorld().GetModule<AudioSystem>();
  system_->listeners_.push_back(this);
}

void AudioListener::OnDisable() {
  if (system_) std::erase(system_->listeners_, this);
  system_ = nullptr;
}

}  // namespace Engine
