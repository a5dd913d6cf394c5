#pragma once
#include <cstdint>
#include <vector>

#include "engine/input/InputEvent.h"

namespace Engine {

/// Where input comes from: the window (which translates its library's events) or
/// ScriptedInput in tests and autoplay. The input system polls its source once
/// per frame, at the start of the platform-events stage.
class InputSource {
 public:
  virtual ~InputSource() = default;
  /// Appends, in order, every event that happened since the last poll. `frame` is
  /// the world's frame count of the frame being started (the first frame is 1).
  virtual void Poll(uint64_t frame, std::vector<InputEvent>& out) = 0;
};

}  // namespace Engine
