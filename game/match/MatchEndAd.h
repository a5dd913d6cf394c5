#pragma once
// The advertisement shown when a match ends, before the menu returns: "show the
// end-of-match ad, then call back". The ad hook plugs in here: bind a function
// that shows the rewarded unit and calls `done` once the player is back (shown,
// skipped or failed alike, so the match always reaches the menu). Until a hook is
// bound the default shows nothing and calls back at once.
//
// `done` must be called exactly once, on the main thread; later calls are
// ignored by MatchEnd.
#include <functional>

using MatchEndAd = std::function<void(std::function<void()> done)>;

/// The stand-in that shows nothing and calls `done` at once.
inline MatchEndAd ImmediateMatchEndAd() {
  return [](std::function<void()> done) {
    if (done) done();
  };
}
