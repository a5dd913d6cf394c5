/*
 * Repairs window settings in place: an unusable size, title or sample count is replaced by a
 * usable one and logged, rather than reported to the caller as a failure.
 */
#include "engine/platform/WindowSettings.h"

#include <string>

#include "engine/core/Log.h"

namespace Engine {

namespace {
int ClampSize(int value, const char* name) {
  constexpr int kMin = 64, kMax = 16384;
  if (value >= kMin && value <= kMax) return value;
  const int fixed = value < kMin ? kMin : kMax;
  Log::Warning(std::string("WindowSettings: ") + name + " " + std::to_string(value) + " is outside " +
               std::to_string(kMin) + ".." + std::to_string(kMax) + "; using " + std::to_string(fixed) + ".");
  return fixed;
}
}  // namespace

void WindowSettings::Validate() {
  width = ClampSize(width, "width");
  height = ClampSize(height, "height");
  if (title.empty()) {
    Log::Warning("WindowSettings: the title is empty; using \"Brakka\".");
    title = "Brakka";
  }
  if (msaaSamples != 0 && msaaSamples != 2 && msaaSamples != 4 && msaaSamples != 8) {
    // Other counts move to a supported one: 1 becomes 2, 3 and 5 become 4, 6 and anything above 8
    // become 8, and negatives become 0.
    const int fixed = msaaSamples <= 0 ? 0 : (msaaSamples < 3 ? 2 : (msaaSamples < 6 ? 4 : 8));
    Log::Warning("WindowSettings: msaaSamples " + std::to_string(msaaSamples) +
                 " is not 0, 2, 4 or 8; using " + std::to_string(fixed) + ".");
    msaaSamples = fixed;
  }
}

}  // namespace Engine
