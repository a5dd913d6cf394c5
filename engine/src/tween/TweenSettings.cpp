/*
 * Replaces out-of-range tween settings with usable ones and logs each replacement, before
 * TweenSystem hands them to its core.
 */
#include "engine/tween/TweenSettings.h"

#include <string>

#include "engine/core/Log.h"

namespace Engine {

// Goes on after a bad value, so one call reports and repairs them all.
bool TweenSettings::Validate() {
  bool valid = true;
  if (tweenCapacity < 1) {
    Log::Error("TweenSettings: tweenCapacity must be at least 1 (got " + std::to_string(tweenCapacity) +
               "); using 1.");
    tweenCapacity = 1;
    valid = false;
  }
  if (sequenceCapacity < 1) {
    Log::Error("TweenSettings: sequenceCapacity must be at least 1 (got " + std::to_string(sequenceCapacity) +
               "); using 1.");
    sequenceCapacity = 1;
    valid = false;
  }
  if (static_cast<int>(defaultEase) >= EaseCount) {
    Log::Error("TweenSettings: defaultEase is not a known ease; using Linear.");
    defaultEase = Ease::Linear;
    valid = false;
  }
  if (defaultUpdate != TweenUpdate::GameTime && defaultUpdate != TweenUpdate::RealTime) {
    Log::Error("TweenSettings: defaultUpdate is neither GameTime nor RealTime; using GameTime.");
    defaultUpdate = TweenUpdate::GameTime;
    valid = false;
  }
  // False says that something was replaced; the settings are usable either way, and
  // TweenSystem::Configure goes on with them.
  return valid;
}

}  // namespace Engine
