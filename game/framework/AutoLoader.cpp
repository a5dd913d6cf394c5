/*
 * Runs each start-up initialiser once per process, in table order; later calls find them done and
 * skip them.
 */
#include "game/framework/AutoLoader.h"

#include "game/framework/ApplicationManager.h"
#include "game/framework/TweenManager.h"

namespace Vessik::Core {

void AutoLoader::LoadAutoLoadableObjects() {
  struct Initialiser {
    void (*run)();
    bool done;
  };
  static Initialiser initialisers[] = {
      {&ApplicationManagerLoader::Initialise, false},
      {&TweenManager::Initialise, false},
  };
  for (auto& i : initialisers) {
    if (i.done) continue;
    // Marked before running, so a nested call would not start it again.
    i.done = true;
    i.run();
  }
}

}  // namespace Vessik::Core
