#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace Engine {

class AudioSystem;

/// Plays a clip from its node: 2-D (the same everywhere) or, with `spatial`,
/// from the node's world position relative to the AudioListener. The AudioSystem
/// mixes it on the device, or keeps its timing without sound when audio is
/// silent (no device, or muted): IsPlaying() and Time() behave the same either way.
///
/// Timing follows game time scaled by pitch, so a 2 s clip at pitch 2 plays for
/// 1 s; at time scale 0 the source pauses (and its sound with it) unless
/// `ignoreTimeScale` is set, for menu sounds that play on while the game is paused.
/// A disabled source, or one on an inactive node, is stopped.
class AudioSource final : public Component {
 public:
  std::shared_ptr<const AudioClip> clip;
  /// 0..1.
  float volume = 1;
  /// Playback rate; it also raises or lowers the sound. Used within 0.01..4.
  float pitch = 1;
  bool loop = false;
  /// Plays the clip whenever the source becomes live.
  bool playOnEnable = false;
  /// Keeps playing, and timing, without sound.
  bool mute = false;
  /// From the node's position (mono clips; stereo clips always play 2-D).
  bool spatial = false;
  /// Metres: full volume up to minDistance, fading with distance, no further fade
  /// past maxDistance.
  float minDistance = 1;
  float maxDistance = 500;
  /// Runs on real time and ignores pauses (time scale 0).
  bool ignoreTimeScale = false;

  AudioSource() = default;
  /// Copies the settings; the copy is not playing.
  AudioSource(const AudioSource& o);
  ~AudioSource() override;

  /// Plays `clip` from the start, cutting off what this source was playing
  /// (its one-shots go on).
  void Play();
  /// Stops the clip and every one-shot of this source.
  void Stop();
  /// Plays another clip once over whatever this source plays, at volume *
  /// volumeScale; `clip` and IsPlaying's clip are not changed by it.
  void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1);
  /// The clip or any one-shot is playing (or paused by time scale 0).
  bool IsPlaying() const { return voice_ >= 0 || oneShots_ > 0; }
  /// Seconds into the clip (0 when not playing).
  float Time() const;

  void VisitFields(FieldVisitor& v) override;
  void Validate() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  bool CanPlay(const AudioClip* c, const char* what);
  AudioSystem* system_ = nullptr;
  int voice_ = -1;    // the voice playing `clip`
  int oneShots_ = 0;  // voices playing one-shots
  bool warnedNoClip_ = false;
};

}  // namespace Engine
