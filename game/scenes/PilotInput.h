#pragma once
// What the headless pilots (Autopilot, MatchPilot) share to play like a player at
// the keys: the keys held down from frame to frame, and their own numbers.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/input/Key.h"
#include "engine/input/ScriptedInput.h"

namespace Brakka::Scenes {

/// The keys a pilot holds: a key is pressed on the frame it starts being held and
/// released on the frame it stops, never twice.
class HeldKeys {
 public:
  HeldKeys() { held_.reserve(8); }

  void Hold(Engine::ScriptedInput::FrameScript& at, Engine::Key key, bool down) {
    const auto it = std::find(held_.begin(), held_.end(), key);
    const bool isDown = it != held_.end();
    if (down == isDown) return;
    if (down) {
      at.Press(key);
      held_.push_back(key);
    } else {
      at.Release(key);
      held_.erase(it);
    }
  }

  void ReleaseAll(Engine::ScriptedInput::FrameScript& at) {
    for (Engine::Key key : held_) at.Release(key);
    held_.clear();
  }

 private:
  std::vector<Engine::Key> held_;
};

/// The next of a pilot's numbers (xorshift32 over a `state` that is never 0): the
/// same numbers on every machine, apart from the game's own random sequence.
inline uint32_t NextPilotNumber(uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

}  // namespace Brakka::Scenes
