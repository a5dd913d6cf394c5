#pragma once
// The small rules every part of the tween core keeps: what a run returns, the
// time tolerance at a loop's end, slot generations and once-only callbacks.
// Private to engine/src/tween.
#ifndef BRAKKA_ENGINE_INTERNALS
#error "this header is private to the engine: include the public ones under engine/include/engine/ instead"
#endif
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>

#include "engine/core/Object.h"
#include "tween/TweenCore.h"

namespace Engine {

/// What advancing a tween or running a sequence returns while it still plays,
/// and when a callback killed it on the way; 0 or more is the time left over.
inline constexpr float Running = -1.0f;
inline constexpr float Aborted = -2.0f;
// Frame times are floats (1/50 s is not exact), so fifty of them may sum to a
// hair under a second; a tween due within this much of its end lands on it this
// frame rather than a frame late.
inline constexpr double TimeEpsilon = 1e-5;
inline constexpr float Forever = std::numeric_limits<float>::infinity();
inline constexpr size_t StepsPerSequence = 4;

inline double LoopEnd(float duration) { return static_cast<double>(duration) - TimeEpsilon; }
inline uint32_t NextGeneration(uint32_t g) { return ++g == 0 ? 1 : g; }

inline bool TargetAlive(const TweenSlot& t) { return t.liveId.IsNull() || ObjectTable::IsAlive(t.liveId); }

// Runs a once-only callback. It is moved out first, so the callback may replace
// itself or kill its tween while it runs.
inline void FireOnce(TweenAction& slot) {
  TweenAction fn = std::move(slot);
  slot = nullptr;
  if (fn) fn();
}

}  // namespace Engine
