#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

/// A sound held in memory as 16-bit PCM, mono or stereo, shared by every source
/// that plays it (std::shared_ptr<const AudioClip>). Made from a WAV file or from
/// generated samples; immutable afterwards. The audio device's copy (an OpenAL
/// buffer) is made on first play and dropped when the clip is gone.
class AudioClip {
 public:
  /// Reads a PCM WAV file (8 or 16 bit, mono or stereo). On failure logs an
  /// error saying what is wrong with the file and returns nullptr.
  static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& path);
  /// The same from the bytes of a WAV file; `name` labels the clip and the errors.
  static std::shared_ptr<AudioClip> FromWavBytes(std::span<const uint8_t> bytes, std::string name);
  /// From generated samples in -1..1 (clamped), interleaved when stereo.
  /// Returns nullptr (and logs) for a bad rate, channel count or sample count.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::span<const float> samples, int sampleRate,
                                                int channels = 1);

  const std::string& Name() const { return name_; }
  /// Seconds at pitch 1.
  float Length() const { return sampleRate_ > 0 ? static_cast<float>(frames_) / static_cast<float>(sampleRate_) : 0; }
  int Channels() const { return channels_; }
  int SampleRate() const { return sampleRate_; }
  /// Sample frames (one sample per channel each).
  int FrameCount() const { return frames_; }
  /// Interleaved 16-bit samples, FrameCount() * Channels() of them.
  const std::vector<int16_t>& Samples() const { return samples_; }
  /// Tells clips apart for the device's buffer cache (addresses can be reused).
  uint64_t Serial() const { return serial_; }

 private:
  struct Key {};

 public:
  AudioClip(Key, std::string name, std::vector<int16_t> samples, int sampleRate, int channels);

 private:
  std::string name_;
  std::vector<int16_t> samples_;
  int sampleRate_ = 0;
  int channels_ = 1;
  int frames_ = 0;
  uint64_t serial_ = 0;
};

}  // namespace Engine
