#pragma once
// The process-wide services that exist before the first scene loads, started in a
// fixed order: the application object, then the tween set-up.

namespace Vessik::Core {

class AutoLoader {
 public:
  /// Runs every start-up initialiser not yet run in this process, in order. Call it
  /// once the world exists and before the first scene is loaded.
  static void LoadAutoLoadableObjects();
};

}  // namespace Vessik::Core
