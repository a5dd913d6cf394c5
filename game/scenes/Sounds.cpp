#include "game/scenes/Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace Brakka::Sounds {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kDt = 1.0f / SampleRate;

// A clip under construction: seconds of silence to add voices into.
struct Synth {
  explicit Synth(float seconds, uint32_t seed)
      : samples(static_cast<size_t>(seconds * SampleRate)), noise(seed) {}

  // White noise in -1..1, taken from the generator's raw output (the standard
  // distributions differ between libraries; this stays the same everywhere).
  float Noise() { return float(noise() - noise.min()) / float(noise.max() - noise.min()) * 2.0f - 1.0f; }

  /// Noise from `start` s, `gain` loud, dying by e every `decay` s; `smooth`
  /// 0..1 darkens it (a one-pole low-pass: nearer 1 is duller).
  void NoiseBurst(float start, float gain, float decay, float smooth) {
    float low = 0;
    for (size_t i = First(start); i < samples.size(); ++i) {
      const float t = float(i) * kDt - start;
      low += (Noise() - low) * (1.0f - smooth);
      samples[i] += low * gain * std::exp(-t / decay) * Attack(t);
    }
  }

  /// A sine from `start` s gliding from `fromHz` toward `toHz` (glide time
  /// `glide` s), dying by e every `decay` s.
  void Tone(float start, float gain, float fromHz, float toHz, float glide, float decay) {
    float phase = 0;
    for (size_t i = First(start); i < samples.size(); ++i) {
      const float t = float(i) * kDt - start;
      const float hz = toHz + (fromHz - toHz) * std::exp(-t / glide);
      phase += kTwoPi * hz * kDt;
      samples[i] += std::sin(phase) * gain * std::exp(-t / decay) * Attack(t);
    }
  }

  /// Scales the loudest sample to `peak`, fades the last 5 ms to nothing (no
  /// pop when the clip ends) and makes the clip.
  std::shared_ptr<Engine::AudioClip> Finish(const char* name, float peak) {
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::fabs(s));
    const float scale = loudest > 0 ? peak / loudest : 0;
    const size_t fade = std::min(samples.size(), size_t(0.005f * SampleRate));
    for (size_t i = 0; i < samples.size(); ++i) {
      const size_t left = samples.size() - 1 - i;
      const float tail = left < fade ? float(left) / float(fade) : 1.0f;
      samples[i] *= scale * tail;
    }
    return Engine::AudioClip::FromSamples(name, samples, SampleRate, 1);
  }

  std::vector<float> samples;

 private:
  static size_t First(float start) { return static_cast<size_t>(std::max(0.0f, start) * SampleRate); }
  // One millisecond of rise: a sound that starts at full level clicks.
  static float Attack(float t) { return std::min(1.0f, t / 0.001f); }

  std::minstd_rand noise;
};

}  // namespace

std::shared_ptr<Engine::AudioClip> Gunshot() {
  Synth s(0.4f, 101);
  s.NoiseBurst(0, 1.0f, 0.045f, 0.15f);   // the crack
  s.NoiseBurst(0, 0.6f, 0.12f, 0.85f);    // the boom behind it
  s.Tone(0, 0.8f, 160, 55, 0.03f, 0.09f);  // the thump in the chest
  return s.Finish("gunshot", 0.95f);
}

std::shared_ptr<Engine::AudioClip> EnemyShot() {
  Synth s(0.3f, 202);
  s.NoiseBurst(0, 1.0f, 0.035f, 0.35f);
  s.NoiseBurst(0.012f, 0.35f, 0.08f, 0.9f);  // the echo arrives a little later
  s.Tone(0, 0.3f, 220, 90, 0.02f, 0.05f);
  return s.Finish("enemy shot", 0.6f);
}

std::shared_ptr<Engine::AudioClip> Click() {
  Synth s(0.03f, 303);
  s.Tone(0, 1.0f, 2200, 1800, 0.01f, 0.004f);
  s.NoiseBurst(0, 0.3f, 0.002f, 0.2f);
  return s.Finish("click", 0.5f);
}

std::shared_ptr<Engine::AudioClip> Footstep() {
  Synth s(0.18f, 404);
  s.Tone(0, 1.0f, 95, 50, 0.02f, 0.04f);
  s.NoiseBurst(0, 0.5f, 0.03f, 0.92f);  // grit under the sole
  return s.Finish("footstep", 0.55f);
}

std::shared_ptr<Engine::AudioClip> Hit() {
  Synth s(0.22f, 505);
  s.NoiseBurst(0, 1.0f, 0.03f, 0.6f);
  s.Tone(0, 0.7f, 260, 120, 0.015f, 0.05f);
  return s.Finish("hit", 0.75f);
}

std::shared_ptr<Engine::AudioClip> EmptyClick() {
  Synth s(0.09f, 606);
  for (float at : {0.0f, 0.035f}) {  // the trigger, then the hammer
    s.Tone(at, 1.0f, 3300, 3200, 0.01f, 0.006f);
    s.Tone(at, 0.5f, 4700, 4600, 0.01f, 0.004f);
    s.NoiseBurst(at, 0.25f, 0.003f, 0.1f);
  }
  return s.Finish("empty click", 0.45f);
}

std::shared_ptr<Engine::AudioClip> EngineHum() {
  // 0.5 s holds whole periods of 40, 80 and 120 Hz, so the loop point is silent.
  std::vector<float> samples(static_cast<size_t>(0.5f * SampleRate));
  for (size_t i = 0; i < samples.size(); ++i) {
    const float t = float(i) * kDt;
    samples[i] = 0.5f * std::sin(kTwoPi * 40 * t) + 0.3f * std::sin(kTwoPi * 80 * t) +
                 0.15f * std::sin(kTwoPi * 120 * t + 1.0f) - 0.15f * std::sin(1.0f);
  }
  for (float& v : samples) v *= 0.4f;
  return Engine::AudioClip::FromSamples("engine hum", samples, SampleRate, 1);
}

std::shared_ptr<Engine::AudioClip> Explosion() {
  Synth s(1.5f, 707);
  s.NoiseBurst(0, 1.0f, 0.35f, 0.8f);      // the roar
  s.NoiseBurst(0, 0.5f, 0.05f, 0.2f);      // the crack at its front
  s.Tone(0, 1.0f, 90, 35, 0.08f, 0.4f);    // the thump
  return s.Finish("explosion", 0.95f);
}

std::shared_ptr<Engine::AudioClip> FootstepOn(Ground ground, int variant) {
  variant = ((variant % FootstepVariants) + FootstepVariants) % FootstepVariants;
  const float v = float(variant);
  const uint32_t seed = 700 + 10 * static_cast<uint32_t>(ground) + static_cast<uint32_t>(variant);
  switch (ground) {
    case Ground::Grass: {
      Synth s(0.22f, seed);
      s.NoiseBurst(0, 1.0f, 0.05f + 0.01f * v, 0.55f);        // blades brushed aside
      s.NoiseBurst(0.03f + 0.01f * v, 0.5f, 0.04f, 0.7f);     // the sole settling
      s.Tone(0, 0.35f, 80 + 6 * v, 45, 0.02f, 0.03f);         // soft earth under it
      return s.Finish("step grass", 0.4f);
    }
    case Ground::Concrete: {
      Synth s(0.16f, seed);
      s.NoiseBurst(0, 1.0f, 0.012f, 0.25f);                   // the heel's tap
      s.Tone(0, 0.6f, 190 + 12 * v, 130, 0.01f, 0.02f);
      s.NoiseBurst(0.055f + 0.008f * v, 0.45f, 0.01f, 0.35f);  // then the toe
      return s.Finish("step concrete", 0.5f);
    }
    case Ground::Wood: {
      Synth s(0.2f, seed);
      s.Tone(0, 1.0f, 210 + 15 * v, 180 + 10 * v, 0.02f, 0.05f);  // the board's hollow body
      s.Tone(0, 0.45f, 420 + 25 * v, 400, 0.02f, 0.03f);
      s.NoiseBurst(0, 0.5f, 0.015f, 0.6f);
      return s.Finish("step wood", 0.5f);
    }
    case Ground::Metal: {
      Synth s(0.3f, seed);
      s.NoiseBurst(0, 0.7f, 0.008f, 0.15f);                   // the strike
      for (float hz : {880.0f, 1370.0f, 2110.0f})             // and the plate ringing after it
        s.Tone(0, 0.4f, hz * (1 + 0.03f * v), hz * (1 + 0.03f * v), 0.01f, 0.09f);
      s.Tone(0, 0.5f, 160, 110, 0.01f, 0.03f);
      return s.Finish("step metal", 0.45f);
    }
  }
  return Footstep();
}

const Library& Shared() {
  static const Library library{Gunshot(), EnemyShot(), Click(), Footstep(), Hit(), EmptyClick(), EngineHum(),
                               Explosion()};
  return library;
}

}  // namespace Brakka::Sounds
