#include "engine/core/Random.h"

namespace Engine::Random {
namespace {

struct State {
  std::mt19937 generator{DefaultSeed};
  uint32_t seed = DefaultSeed;
};

State& Shared() {
  static State state;
  return state;
}

}  // namespace

void Seed(uint32_t seed) {
  Shared().generator.seed(seed);
  Shared().seed = seed;
}

uint32_t CurrentSeed() { return Shared().seed; }

std::mt19937& Generator() { return Shared().generator; }

// Drawn from the raw 32-bit output rather than std::uniform_*_distribution,
// whose results differ between standard libraries: a seed gives the same game
// on every build.
float Value() { return static_cast<float>(static_cast<double>(Generator()()) / 4294967295.0); }

float Range(float min, float max) { return min + (max - min) * Value(); }

int RangeInt(int min, int max) {
  if (max <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Multiply-shift keeps the spread even enough for game use without a loop.
  const uint64_t pick = (static_cast<uint64_t>(Generator()()) * span) >> 32;
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(pick));
}

}  // namespace Engine::Random
