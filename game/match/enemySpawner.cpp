/*
 * Releases copies through two routines that hand over to each other: openAfter releases one and
 * starts openAfter2, which releases the next and starts openAfter with a random gap. Only one
 * timer is pending at a time, and the chain ends when AllReleased says so.
 */
#include "game/match/enemySpawner.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

void enemySpawner::OnStart() {
  released_ = 0;
  if (!Enemys) {
    Engine::Log::Error("enemySpawner: no Enemys template set on '" + GetNode().name + "'; nothing will be released.");
    return;
  }
  StartRoutine(openAfter(firstDelay));
}

void enemySpawner::Release() {
  const Engine::Node* original = Enemys.Get();
  if (!original) return;
  Engine::Node& copy = GetNode().GetScene().Spawn(*original, &GetNode());
  // Spawned as a child to take the template's relative placement, then detached with its world
  // placement kept, so a moving spawner does not drag it along.
  copy.SetParent(nullptr, true);
  ++released_;
}

// A limit of 0 never reports true, which keeps the chain going.
bool enemySpawner::AllReleased() const { return maxReleases > 0 && released_ >= maxReleases; }

Engine::Routine enemySpawner::openAfter(float seconds) {
  co_await Engine::WaitSeconds{seconds};
  Release();
  if (!AllReleased()) StartRoutine(openAfter2(1));
}

Engine::Routine enemySpawner::openAfter2(float seconds) {
  co_await Engine::WaitSeconds{seconds};
  Release();
  if (!AllReleased()) StartRoutine(openAfter(static_cast<float>(Engine::Random::RangeInt(1, 3))));
}

void enemySpawner::Validate() {
  if (firstDelay < 0) {
    Engine::Log::Warning("enemySpawner: firstDelay " + std::to_string(firstDelay) + " is negative; using 0.");
    firstDelay = 0;
  }
  if (maxReleases < 0) {
    Engine::Log::Warning("enemySpawner: maxReleases " + std::to_string(maxReleases) +
                         " is negative; using 0 (no limit).");
    maxReleases = 0;
  }
}
