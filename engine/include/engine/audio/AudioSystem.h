#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Module.h"

namespace Engine {

class AudioBackend;
class AudioListener;
class AudioSource;
class World;

struct AudioSettings {
  enum class Output {
    /// The system's audio device (OpenAL Soft).
    Device,
    /// OpenAL Soft's loopback device: nothing reaches the speakers; the mix is
    /// pulled with AudioSystem::RenderLoopback (tests, offline capture).
    Loopback,
  };
  Output output = Output::Device;
  /// Silent output with the same timing (servers, CI, a "sound off" option).
  bool muted = false;
  /// Why it is muted, for the info line ("headless runs are silent by design");
  /// empty says "muted by the settings".
  std::string mutedReason;
  /// An OpenAL device name; empty for the default device.
  std::string deviceName;
  /// Sounds that can play at once (>= 1). When all are busy the oldest sound
  /// that does not loop is cut off for a new one.
  int maxVoices = 32;
  /// Mixing rate of the loopback output, Hz.
  int loopbackSampleRate = 44100;
  /// 0..1, applied to every source.
  float masterVolume = 1;

  void Validate();
};

/// The world's sound: opens the audio device when first needed and plays the
/// voices of every AudioSource in frame stage 5 (Simulate). It keeps each voice's
/// timing itself (game or real seconds times pitch), so when no device opens, or
/// audio is muted, a silent output keeps exactly the same timing; one info line
/// then says that audio is silent and why.
///
/// Voices come from a fixed pool (AudioSettings::maxVoices); nothing is allocated
/// per frame. Each clip is copied to the device once, on its first play.
class AudioSystem final : public Module {
 public:
  explicit AudioSystem(World& world);
  ~AudioSystem() override;

  /// Replaces the settings. The output is (re)opened on next use; sounds already
  /// playing continue on the new output from where they are.
  void Configure(const AudioSettings& settings);
  const AudioSettings& Settings() const { return settings_; }
  /// True when nothing can be heard: muted, or no device opened. Opens the output
  /// if it is not open yet.
  bool IsSilent();

  void Simulate(float gameDelta, float realDelta) override;

  /// Voices playing now.
  int PlayingVoiceCount() const;
  /// Loopback output only: mixes `frames` frames of stereo float samples
  /// (interleaved, 2 * frames floats) of what plays now. False for other outputs.
  bool RenderLoopback(float* interleavedStereo, int frames);

 private:
  friend class AudioSource;
  friend class AudioListener;
  struct Voice;  // one playing sound (defined with the system)

  void Open();
  int Start(AudioSource& owner, std::shared_ptr<const AudioClip> clip, bool oneShot, float volumeScale);
  void Finish(int voice);
  void StopAll(AudioSource& owner);
  void Push(int voice, bool restart);
  float VoiceTime(int voice) const;

  World* world_;
  AudioSettings settings_;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<Voice> voices_;
  std::vector<AudioListener*> listeners_;
  uint64_t nextAge_ = 0;
  bool warnedFull_ = false;
};

}  // namespace Engine
