#pragma once
// Which kind of input a location gets: the touch panels or keyboard and mouse.
// Phones and tablets always play by touch. A desktop plays with keyboard and
// mouse unless the program asks for the touch panels (its --touch flag), which
// also makes the mouse act as one finger.
#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace Brakka {

struct TouchMode {
  /// Set by the program before the first scene loads; tests set and reset it.
  static inline bool forced = false;

  /// Built for a phone or tablet.
  static constexpr bool PlatformIsTouch() {
#if defined(__ANDROID__) || (defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE)
    return true;
#else
    return false;
#endif
  }

  /// Whether the location scenes build the touch panels instead of the desktop input.
  static bool IsActive() { return forced || PlatformIsTouch(); }
};

}  // namespace Brakka
