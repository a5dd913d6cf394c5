#pragma once
// Where the AudioSystem's voices are heard. The system keeps the timing; a
// backend only makes (or does not make) the sound, so every backend behaves the
// same to gameplay.
#ifndef BRAKKA_ENGINE_INTERNALS
#error "this header is private to the engine: include the public ones under engine/include/engine/ instead"
#endif
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/math/Vector3.h"

namespace Engine {

struct VoiceParams {
  float gain = 1;
  float pitch = 1;
  bool loop = false;
  bool spatial = false;
  Vector3 position;  // world, metres
  float minDistance = 1;
  float maxDistance = 500;
  bool operator==(const VoiceParams&) const = default;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual bool Silent() const = 0;
  /// Starts `voice` (0..voices-1) on `clip` at `offset` seconds.
  virtual void Play(int voice, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& p, float offset) = 0;
  virtual void Update(int voice, const VoiceParams& p) = 0;
  virtual void SetPaused(int voice, bool paused) = 0;
  virtual void Stop(int voice) = 0;
  virtual void SetListener(Vector3 position, Vector3 forward, Vector3 up) = 0;
  virtual bool Render(float* /*interleavedStereo*/, int /*frames*/) { return false; }
};

/// Makes no sound. Used when no device opens or audio is muted; it stands in
/// for the missing device, the AudioSystem's timing carries on unchanged.
class SilentAudioBackend final : public AudioBackend {
 public:
  bool Silent() const override { return true; }
  void Play(int, const std::shared_ptr<const AudioClip>&, const VoiceParams&, float) override {}
  void Update(int, const VoiceParams&) override {}
  void SetPaused(int, bool) override {}
  void Stop(int) override {}
  void SetListener(Vector3, Vector3, Vector3) override {}
};

/// OpenAL Soft on the default (or named) device, or on its loopback device.
/// Returns nullptr and says why in `whyNot` when it cannot open.
std::unique_ptr<AudioBackend> OpenOpenAlBackend(const AudioSettings& settings, int voices, std::string& whyNot);

}  // namespace Engine
