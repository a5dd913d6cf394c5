#pragma once
// Sets up the tween library once at start and pauses and resumes every tween
// when the application leaves and regains the foreground.

namespace Vessik::Core {

class TweenManager {
 public:
  /// Sizes the current world's tween system (500 tweens, 100 sequences, linear
  /// ease, game time) and, once per process, subscribes the pause and resume
  /// handlers to the application events.
  static void Initialise();

  void OnApplicationPaused();
  void OnApplicationResumed();
};

}  // namespace Vessik::Core
