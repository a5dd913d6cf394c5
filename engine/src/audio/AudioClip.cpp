/*
 * Turns WAV files, WAV bytes in memory or float samples into clips of 16-bit PCM. LoadWav reads
 * the whole file and passes its bytes to FromWavBytes, where a chunk reader checks the format and
 * converts the sample data; FromSamples does its own checks and conversion. Refused input is
 * logged and gives a null pointer, so callers have to test the result.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/core/Log.h"

namespace Engine {
namespace {

// Serials start at 1 and do not repeat within a run. The OpenAL backend keys its buffers by
// serial, which stays distinct even when a new clip lands at the address of a deleted one.
uint64_t NextSerial() {
  static uint64_t serial = 0;
  return ++serial;
}

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Builds the value from little-endian bytes one at a time, so neither alignment nor the host's
// byte order matters: 44 AC 00 00 (hex) gives 44100. Each byte is widened before its shift,
// because a byte promoted to int could be shifted into the sign bit.
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
bool Tag(const uint8_t* p, const char* tag) { return std::equal(p, p + 4, tag); }

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

struct Format {
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint16_t bits = 0;
};

struct Decoded {
  std::vector<int16_t> samples;
  int sampleRate = 0;
  int channels = 0;
};

/// Reads RIFF/WAVE chunks; logs the first problem found.
class WavReader {
 public:
  WavReader(std::span<const uint8_t> bytes, const std::string& name) : bytes_(bytes), name_(name) {}

  std::optional<Decoded> Read() {
    if (bytes_.size() < 12 || !Tag(bytes_.data(), "RIFF") || !Tag(bytes_.data() + 8, "WAVE"))
      return Fail("is not a WAV file (it does not start with a RIFF/WAVE header)");
    std::optional<Format> format;
    size_t pos = 12;
    while (pos + 8 <= bytes_.size()) {
      const uint8_t* chunk = bytes_.data() + pos;
      const uint32_t size = U32(chunk + 4);
      const size_t body = pos + 8;
      // The loop condition keeps body within the input, so the subtraction cannot wrap. Comparing
      // with the bytes left also avoids body + size, which could overflow where size_t has 32
      // bits.
      if (size > bytes_.size() - body)
        return Fail("is cut short: its '" + std::string(reinterpret_cast<const char*>(chunk), 4) + "' chunk claims " +
                    std::to_string(size) + " bytes but only " + std::to_string(bytes_.size() - body) + " follow");
      if (Tag(chunk, "fmt ")) {
        if (size < 16) return Fail("has a format chunk of " + std::to_string(size) + " bytes (at least 16 expected)");
        const uint8_t* f = bytes_.data() + body;
        uint16_t tag = U16(f);
        if (tag == kFormatExtensible && size >= 40) tag = U16(f + 24);  // the sub-format's first two bytes
        if (tag != kFormatPcm)
          return Fail("is encoded with format " + std::to_string(tag) + "; only PCM (format 1) can be read");
        format = Format{U16(f + 2), U32(f + 4), U16(f + 14)};
        if (format->channels != 1 && format->channels != 2)
          return Fail("has " + std::to_string(format->channels) + " channels; only mono and stereo can be read");
        if (format->bits != 8 && format->bits != 16)
          return Fail("has " + std::to_string(format->bits) + "-bit samples; only 8 and 16 bit can be read");
        if (format->sampleRate < 1000 || format->sampleRate > 384000)
          return Fail("has a sample rate of " + std::to_string(format->sampleRate) + " Hz");
      } else if (Tag(chunk, "data")) {
        if (!format) return Fail("has its sample data before its format chunk");
        return Decode(*format, bytes_.subspan(body, size));
      }
      // A 5-byte chunk at 12 has its body at 20, so the next header is at 20 + 5 + 1 = 26. Unknown
      // chunks are passed over the same way.
      pos = body + size + (size & 1);  // chunks are padded to even sizes
    }
    return Fail(format ? "has no sample data (no 'data' chunk)" : "has no format chunk");
  }

 private:
  static Decoded Decode(const Format& f, std::span<const uint8_t> data) {
    // Read lets through only 1 or 2 channels of 8 or 16 bits, so this divisor is 1, 2 or 4. A
    // partial frame at the end is dropped: 10 bytes of 16-bit stereo give 10 / 4 = 2 frames, or 4
    // samples.
    const size_t bytesPerFrame = static_cast<size_t>(f.channels) * (f.bits / 8);
    const size_t frames = data.size() / bytesPerFrame;
    std::vector<int16_t> samples(frames * f.channels);
    for (size_t i = 0; i < samples.size(); ++i) {
      if (f.bits == 8) {
        // Byte 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
        samples[i] = static_cast<int16_t>((static_cast<int>(data[i]) - 128) * 256);  // 8-bit WAV is unsigned
      } else {
        samples[i] = static_cast<int16_t>(U16(data.data() + 2 * i));
      }
    }
    return {std::move(samples), static_cast<int>(f.sampleRate), f.channels};
  }

  std::optional<Decoded> Fail(const std::string& why) {
    Log::Error("AudioClip: '" + name_ + "' " + why + ".");
    return std::nullopt;
  }

  std::span<const uint8_t> bytes_;
  // Borrowed, not copied: the string has to outlive the reader.
  const std::string& name_;
};

}  // namespace

// The frame count reads the member samples_, since the parameter has been moved from by then.
// Members are initialized in declaration order, so samples_ has to stay declared before frames_.
AudioClip::AudioClip(Key, std::string name, std::vector<int16_t> samples, int sampleRate, int channels)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      sampleRate_(sampleRate),
      channels_(channels),
      frames_(channels > 0 ? static_cast<int>(samples_.size()) / channels : 0),
      serial_(NextSerial()) {}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("AudioClip: cannot open '" + path.string() + "'; check the path.");
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return FromWavBytes(bytes, path.string());
}

std::shared_ptr<AudioClip> AudioClip::FromWavBytes(std::span<const uint8_t> bytes, std::string name) {
  // The reader is a temporary that ends with this statement, so name can be moved into the clip
  // afterwards.
  std::optional<Decoded> d = WavReader(bytes, name).Read();
  if (!d) return nullptr;
  return std::make_shared<AudioClip>(Key{}, std::move(name), std::move(d->samples), d->sampleRate, d->channels);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::span<const float> samples, int sampleRate,
                                                  int channels) {
  if (channels != 1 && channels != 2) {
    Log::Error("AudioClip: '" + name + "' asks for " + std::to_string(channels) + " channels; use 1 or 2.");
    return nullptr;
  }
  if (sampleRate < 1000 || sampleRate > 384000) {
    Log::Error("AudioClip: '" + name + "' has a sample rate of " + std::to_string(sampleRate) +
               " Hz; use 1000 to 384000 Hz.");
    return nullptr;
  }
  // The channel check above has to come first, as it keeps this divisor from being zero.
  if (samples.size() % static_cast<size_t>(channels) != 0) {
    Log::Error("AudioClip: '" + name + "' has " + std::to_string(samples.size()) +
               " samples, which is not a whole number of stereo frames.");
    return nullptr;
  }
  std::vector<int16_t> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    // Clamping would let a NaN through, and rounding one to an integer has no defined value, so
    // non-finite samples become silence.
    const float s = std::isfinite(samples[i]) ? std::clamp(samples[i], -1.0f, 1.0f) : 0.0f;
    // The scale is the same on both sides of zero: -1 gives -32767, 1 gives 32767, and 0.5 gives
    // 16383.5, rounded to 16384.
    pcm[i] = static_cast<int16_t>(std::lround(s * 32767.0f));
  }
  return std::make_shared<AudioClip>(Key{}, std::move(name), std::move(pcm), sampleRate, channels);
}

}  // namespace Engine
