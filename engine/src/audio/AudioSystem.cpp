/*
 * Plays clips for sources on a limited pool of voices and keeps each voice's time itself, so
 * sounds end when they should even on a silent backend. Start claims a slot, Simulate advances the
 * active voices each frame, Push passes their values to the backend, and Finish frees the slot.
 * The backend opens on first need. An active voice has an owner and a clip, and the owner's voice_
 * or oneShots_ accounts for it, so slots have to be released through Finish.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioBackend.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"

namespace Engine {
namespace {
// Gameplay writes pitch and volume every frame (an engine's revs); keep what
// reaches the timing and the device in range whatever it writes.
float PitchOf(const AudioSource& s) { return std::isfinite(s.pitch) ? std::clamp(s.pitch, 0.01f, 4.0f) : 1.0f; }
float VolumeOf(const AudioSource& s) { return std::isfinite(s.volume) ? std::clamp(s.volume, 0.0f, 1.0f) : 1.0f; }
}  // namespace

struct AudioSystem::Voice {
  AudioSource* owner = nullptr;
  std::shared_ptr<const AudioClip> clip;
  float position = 0;  // seconds into the clip
  float volumeScale = 1;
  uint64_t startFrame = 0;
  uint64_t age = 0;  // start order, for cutting off the oldest
  bool active = false;
  bool oneShot = false;
  bool paused = false;
  VoiceParams sent;  // last values given to the backend
};

void AudioSettings::Validate() {
  maxVoices = std::clamp(maxVoices, 1, 256);
  loopbackSampleRate = std::clamp(loopbackSampleRate, 8000, 192000);
  masterVolume = std::isfinite(masterVolume) ? std::clamp(masterVolume, 0.0f, 1.0f) : 1.0f;
}

AudioSystem::AudioSystem(World& world) : world_(&world) { settings_.Validate(); }

AudioSystem::~AudioSystem() {
  for (size_t i = 0; i < voices_.size(); ++i)
    if (voices_[i].active) Finish(static_cast<int>(i));
  // A listener disabled after this point finds a null pointer and leaves the dead list alone.
  for (AudioListener* l : listeners_) l->system_ = nullptr;
}

void AudioSystem::Configure(const AudioSettings& settings) {
  settings_ = settings;
  settings_.Validate();
  // Open returns at once while a backend exists, so the old one is dropped first. If nothing has
  // been opened yet, the settings simply wait for the first use.
  if (backend_) {
    backend_.reset();
    Open();
  }
}

bool AudioSystem::IsSilent() {
  Open();
  return backend_->Silent();
}

void AudioSystem::Open() {
  if (backend_) return;
  const size_t count = static_cast<size_t>(settings_.maxVoices);
  // When the pool shrinks, say from 32 to 8, slots 8 to 31 are finished before the resize, so no
  // owner keeps an index past the end.
  for (size_t i = count; i < voices_.size(); ++i)
    if (voices_[i].active) Finish(static_cast<int>(i));
  voices_.resize(count);

  if (settings_.muted) {
    backend_ = std::make_unique<SilentAudioBackend>();
    Log::Info("AudioSystem: audio is silent: " +
              (settings_.mutedReason.empty() ? std::string("muted by the settings") : settings_.mutedReason) + ".");
  } else {
    std::string whyNot;
    backend_ = OpenOpenAlBackend(settings_, settings_.maxVoices, whyNot);
    if (!backend_) {
      backend_ = std::make_unique<SilentAudioBackend>();
      Log::Info("AudioSystem: audio is silent: " + whyNot + "; sounds keep their timing.");
    }
  }
  // Voices that outlived a Configure call are started on the new backend from their stored
  // positions.
  for (size_t i = 0; i < voices_.size(); ++i)
    if (voices_[i].active) Push(static_cast<int>(i), true);
}

int AudioSystem::PlayingVoiceCount() const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

float AudioSystem::VoiceTime(int voice) const { return voices_[static_cast<size_t>(voice)].position; }

bool AudioSystem::RenderLoopback(float* interleavedStereo, int frames) {
  Open();
  return backend_->Render(interleavedStereo, frames);
}

// Returns the slot used, or -1 when every voice is taken by a looping sound.
int AudioSystem::Start(AudioSource& owner, std::shared_ptr<const AudioClip> clip, bool oneShot, float volumeScale) {
  Open();
  int slot = -1;
  for (size_t i = 0; i < voices_.size() && slot < 0; ++i)
    if (!voices_[i].active) slot = static_cast<int>(i);
  if (slot < 0) {
    // With no free slot, the oldest voice that does not loop gives way. Given ages 7 (looping), 9
    // and 12, the voice of age 9 is cut off.
    uint64_t oldest = UINT64_MAX;
    for (size_t i = 0; i < voices_.size(); ++i) {
      const Voice& v = voices_[i];
      const bool loops = !v.oneShot && v.owner->loop;
      if (!loops && v.age < oldest) {
        oldest = v.age;
        slot = static_cast<int>(i);
      }
    }
    if (slot < 0) {
      if (!warnedFull_)
        Log::Warning("AudioSystem: all " + std::to_string(voices_.size()) + " voices play looping sounds, so '" +
                     clip->Name() + "' is not played; raise AudioSettings::maxVoices.");
      warnedFull_ = true;
      return -1;
    }
    Finish(slot);
  }
  Voice& v = voices_[static_cast<size_t>(slot)];
  // Clears what the last sound left in the slot, above all its position.
  v = Voice{};
  v.owner = &owner;
  v.clip = std::move(clip);
  v.oneShot = oneShot;
  // With 0 as the first argument, a NaN scale also comes out as 0.
  v.volumeScale = std::max(0.0f, volumeScale);
  v.startFrame = world_->Time().frameCount;
  v.age = ++nextAge_;
  v.active = true;
  // A sound started while the game is paused is born paused; Push then pauses it right after
  // starting it.
  v.paused = !owner.ignoreTimeScale && world_->Time().timeScale <= 0;
  if (oneShot) ++owner.oneShots_;
  else owner.voice_ = slot;
  Push(slot, true);
  return slot;
}

// Does nothing for a voice already finished. The backend can be null here, as when Open trims the
// pool. Dropping the clip reference lets an otherwise unused clip be freed.
void AudioSystem::Finish(int voice) {
  Voice& v = voices_[static_cast<size_t>(voice)];
  if (!v.active) return;
  v.active = false;
  if (backend_) backend_->Stop(voice);
  if (v.oneShot) --v.owner->oneShots_;
  else if (v.owner->voice_ == voice) v.owner->voice_ = -1;
  v.owner = nullptr;
  v.clip.reset();
}

void AudioSystem::StopAll(AudioSource& owner) {
  for (size_t i = 0; i < voices_.size(); ++i)
    if (voices_[i].active && voices_[i].owner == &owner) Finish(static_cast<int>(i));
}

void AudioSystem::Push(int voice, bool restart) {
  Voice& v = voices_[static_cast<size_t>(voice)];
  const AudioSource& s = *v.owner;
  VoiceParams p;
  // Volume 0.5, scale 2 and master volume 0.8 give a gain of 0.8.
  p.gain = s.mute ? 0.0f : VolumeOf(s) * v.volumeScale * settings_.masterVolume;
  p.pitch = PitchOf(s);
  p.loop = !v.oneShot && s.loop;
  // Only mono clips are placed in space. For other voices the position keeps its default, so a
  // moving node causes no updates for them.
  p.spatial = s.spatial && v.clip->Channels() == 1;
  if (p.spatial) p.position = s.GetNode().Position();
  p.minDistance = s.minDistance;
  p.maxDistance = s.maxDistance;
  if (restart) {
    backend_->Play(voice, v.clip, p, v.position);
    if (v.paused) backend_->SetPaused(voice, true);
  } else if (!(p == v.sent)) {
    backend_->Update(voice, p);
  }
  v.sent = p;
}

void AudioSystem::Simulate(float gameDelta, float realDelta) {
  if (!backend_) return;  // nothing has played yet
  const Clock& clock = world_->Time();
  const bool gamePaused = clock.timeScale <= 0;

  // One listener counts: the one enabled longest ago. Without any, the ears sit at the world
  // origin.
  AudioListener* listener = nullptr;
  for (AudioListener* l : listeners_)
    if (l) {
      listener = l;
      break;
    }
  if (listener) {
    const Node& n = listener->GetNode();
    backend_->SetListener(n.Position(), n.Forward(), n.Up());
  } else {
    backend_->SetListener(Vector3::Zero(), Vector3::Forward(), Vector3::Up());
  }

  for (size_t i = 0; i < voices_.size(); ++i) {
    Voice& v = voices_[i];
    if (!v.active) continue;
    const AudioSource& s = *v.owner;
    const bool followsGame = !s.ignoreTimeScale;
    const bool pause = followsGame && gamePaused;
    if (pause != v.paused) {
      backend_->SetPaused(static_cast<int>(i), pause);
      v.paused = pause;
    }
    // A voice started during this frame starts counting next frame.
    if (clock.frameCount > v.startFrame) v.position += (followsGame ? gameDelta : realDelta) * PitchOf(s);
    const float length = v.clip->Length();
    // A loop keeps its overshoot: 2.3 s into a 2 s clip becomes 0.3 s. An empty clip ends even
    // when looping, since fmod by zero gives NaN.
    if (v.position >= length) {
      if (!v.oneShot && s.loop && length > 0) {
        v.position = std::fmod(v.position, length);
      } else {
        Finish(static_cast<int>(i));
        // Finish has cleared the owner and clip that Push would dereference.
        continue;
      }
    }
    Push(static_cast<int>(i), false);
  }
}

}  // namespace Engine
