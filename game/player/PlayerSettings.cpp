/*
 * Brings the player's editor-set speeds and crouch capsule into usable ranges and plays the
 * player's sounds, logging an error where a clip or source is unset.
 */
#include "game/player/PlayerSettings.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace Brakka {

void PlayerMovementSettings::Validate() {
  for (float* f : {&AirSpeed, &JumpSpeed, &JumpTime, &ForwardSpeed, &StrafeSpeed, &SprintSpeed, &CrouchForwardSpeed,
                   &CrouchStrafeSpeed})
    *f = std::max(*f, 0.0f);
}

void PlayerCrouchSettings::Validate(float standingHeight) {
  // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
  // Standing at 1.8, a crouch height of 2.5 becomes 1.8.
  CharacterHeightCrouching = std::clamp(CharacterHeightCrouching, 0.0f, std::max(standingHeight, 0.0f));
  CharacterCenterCrouching.y = std::max(CharacterCenterCrouching.y, 0.0f);
}

void PlayerSounds::PlaySound(const std::shared_ptr<const Engine::AudioClip>& clip) const {
  if (!clip) {
    Engine::Log::Error("PlayerBehaviour: AudioClip is not settuped.");
    return;
  }
  Engine::AudioSource* source = AudioSource.Get();
  if (!source) {
    Engine::Log::Error("PlayerBehaviour: sounds.AudioSource is not set; give the player an AudioSource to play its "
                       "sounds.");
    return;
  }
  source->clip = clip;
  source->Play();
}

}  // namespace Brakka
