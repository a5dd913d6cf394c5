#pragma once
// The process-wide random sequence for gameplay: spawn points, spread, loot.
// One std::mt19937 shared by everything that asks here, seeded once at start-up
// (the program's --seed), so a headless run with the same seed and the same
// frames repeats exactly. Not thread-safe: use it from the frame loop's thread.
// Systems that must not disturb the shared sequence (particles, generated
// sounds) keep their own generators.
#include <cstdint>
#include <random>

namespace Engine::Random {

/// The seed a process starts with when nobody calls Seed.
inline constexpr uint32_t DefaultSeed = 1;

/// Restarts the sequence from `seed`.
void Seed(uint32_t seed);
/// The seed of the last Seed call (DefaultSeed if none).
uint32_t CurrentSeed();

/// A float in [min, max] (either order; equal bounds give that value).
float Range(float min, float max);
/// An integer in [min, max): max is excluded, so RangeInt(0, count) is an index.
/// Returns min when max <= min.
int RangeInt(int min, int max);
/// A float in [0, 1].
float Value();

/// The generator itself, for the standard distributions.
std::mt19937& Generator();

}  // namespace Engine::Random
