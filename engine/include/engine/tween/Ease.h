#pragma once
// The easing curves tweens use to shape their progress.
#include <cmath>
#include <cstdint>

#include "engine/math/MathUtil.h"

namespace Engine {

/// How a tween's value moves between its start and end. Every curve maps
/// progress 0 to 0 and 1 to 1; OutBack overshoots past 1 on the way and settles.
enum class Ease : uint8_t {
  Linear,
  InSine,     // starts slowly, ends at full speed
  OutSine,    // starts at full speed, slows to a stop
  InOutQuad,  // slow at both ends, fastest halfway
  OutBack,    // overshoots the end by about 10% and comes back
};
inline constexpr int EaseCount = 5;

/// The eased progress for linear progress `t` in [0, 1]. Cheap: inlined into the
/// tween step, no table or function object.
inline float EaseValue(Ease ease, float t) {
  if (ease == Ease::Linear) return t;  // the game's default: first, without a jump table
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * (Pi * 0.5f));
    case Ease::OutSine:
      return std::sin(t * (Pi * 0.5f));
    case Ease::InOutQuad:
      if (t < 0.5f) return 2.0f * t * t;
      t = 2.0f - 2.0f * t;
      return 1.0f - 0.5f * t * t;
    case Ease::OutBack: {
      constexpr float c1 = 1.70158f, c3 = c1 + 1.0f;
      const float u = t - 1.0f;
      return 1.0f + c3 * u * u * u + c1 * u * u;
    }
  }
  return t;
}

}  // namespace Engine
