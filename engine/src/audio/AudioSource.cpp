/*
 * Lets a node play clips through the world's AudioSystem, which owns the voices. The source keeps
 * its settings and the index of one main voice, while one-shots run on voices of their own.
 * Playing works only between OnEnable, which fetches the system, and OnDisable, which stops all of
 * the source's voices.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"

namespace Engine {

// Copies the settings but no playback state. A copied voice index would let the new source cut off
// the original's sound.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o),
      clip(o.clip),
      volume(o.volume),
      pitch(o.pitch),
      loop(o.loop),
      playOnEnable(o.playOnEnable),
      mute(o.mute),
      spatial(o.spatial),
      minDistance(o.minDistance),
      maxDistance(o.maxDistance),
      ignoreTimeScale(o.ignoreTimeScale) {}

AudioSource::~AudioSource() = default;

void AudioSource::VisitFields(FieldVisitor& v) {
  v("volume", volume);
  v("pitch", pitch);
  v("loop", loop);
  v("playOnEnable", playOnEnable);
  v("mute", mute);
  v("spatial", spatial);
  v("minDistance", minDistance);
  v("maxDistance", maxDistance);
  v("ignoreTimeScale", ignoreTimeScale);
}

// Non-finite values are replaced first, because clamping leaves a NaN as it is. minDistance is
// settled before it serves as the floor of maxDistance: 10 and 5 become 10 and 10.
void AudioSource::Validate() {
  auto finite = [](float x, float fallback) { return std::isfinite(x) ? x : fallback; };
  volume = std::clamp(finite(volume, 1), 0.0f, 1.0f);
  pitch = std::clamp(finite(pitch, 1), 0.01f, 4.0f);
  minDistance = std::max(0.01f, finite(minDistance, 1));
  maxDistance = std::max(minDistance, finite(maxDistance, 500));
}

void AudioSource::OnEnable() {
  system_ = &GetWorld().GetModule<AudioSystem>();
  if (playOnEnable) Play();
}

void AudioSource::OnDisable() {
  if (system_) system_->StopAll(*this);
  system_ = nullptr;
}

bool AudioSource::CanPlay(const AudioClip* c, const char* what) {
  if (!IsLive() || !system_) {
    Log::Warning(std::string("AudioSource: cannot ") + what + " on node '" + GetNode().name +
                 "' while the source is disabled or its node inactive; enable it first.");
    return false;
  }
  if (!c) {
    // Warns once per source, so a Play call repeated each frame does not flood the log.
    if (!warnedNoClip_)
      Log::Warning(std::string("AudioSource: node '") + GetNode().name + "' was asked to " + what +
                   " with no clip; set the clip first.");
    warnedNoClip_ = true;
    return false;
  }
  return true;
}

void AudioSource::Play() {
  if (!CanPlay(clip.get(), "play")) return;
  // A source has one main voice, so playing again restarts it. Without this the old voice would
  // run on while voice_ pointed at the new one.
  if (voice_ >= 0) system_->Finish(voice_);
  system_->Start(*this, clip, false, 1);
}

void AudioSource::Stop() {
  if (system_) system_->StopAll(*this);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
  if (!CanPlay(oneShot.get(), "play a one-shot")) return;
  system_->Start(*this, std::move(oneShot), true, volumeScale);
}

// Follows the main voice only; one-shots do not count, and the result is 0 when nothing plays.
float AudioSource::Time() const { return voice_ >= 0 && system_ ? system_->VoiceTime(voice_) : 0.0f; }

}  // namespace Engine
