/*
 * Maps the ad result enums to fixed upper-case names and reports whether the build targets an
 * Apple mobile platform. The names are string literals, so callers may keep the pointers and must
 * not free them. The return after each switch covers values outside the listed cases.
 */
#include "engine/ads/AdProvider.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace Engine::Ads {

const char* ErrorName(LoadError e) {
  switch (e) {
    case LoadError::Unknown: return "UNKNOWN";
    case LoadError::Initialization: return "INITIALIZE_FAILED";
    case LoadError::Internal: return "INTERNAL_ERROR";
    case LoadError::InvalidArgument: return "INVALID_ARGUMENT";
    case LoadError::NoFill: return "NO_FILL";
    case LoadError::Timeout: return "TIMEOUT";
  }
  return "UNKNOWN";
}

const char* ErrorName(ShowError e) {
  switch (e) {
    case ShowError::NotInitialized: return "NOT_INITIALIZED";
    case ShowError::NotReady: return "NOT_READY";
    case ShowError::VideoPlayerError: return "VIDEO_PLAYER_ERROR";
    case ShowError::InvalidArgument: return "INVALID_ARGUMENT";
    case ShowError::NoConnection: return "NO_CONNECTION";
    case ShowError::AlreadyShowing: return "ALREADY_SHOWING";
    case ShowError::Internal: return "INTERNAL_ERROR";
  }
  // The fallback shares the Internal name, as no case here yields UNKNOWN.
  return "INTERNAL_ERROR";
}

const char* CompletionName(ShowCompletion c) {
  switch (c) {
    case ShowCompletion::Completed: return "COMPLETED";
    case ShowCompletion::Skipped: return "SKIPPED";
    case ShowCompletion::Unknown: return "UNKNOWN";
  }
  return "UNKNOWN";
}

// Decided at compile time; TARGET_OS_IPHONE is also 1 for iPad and simulator builds, and 0 for
// macOS.
bool RunningOnIPhone() {
#if defined(__APPLE__) && TARGET_OS_IPHONE
  return true;
#else
  return false;
#endif
}

}  // namespace Engine::Ads
