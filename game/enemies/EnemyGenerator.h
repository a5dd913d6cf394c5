#pragma once
// Brings soldiers into play in waves. Before its first frame it spawns the first
// wave: one copy of the wave's template at each of its spawn points (world
// position and rotation, at the scene root). When the last living soldier of the
// current wave is gone the next wave is spawned; after the last wave nothing
// more happens.
//
// Only its own spawns count: a soldier's Events::EnemyKilled (or a zombie's
// Events::ZobmieKilled) is matched against the copies this generator made, so
// kills elsewhere in the scene (parachutists, the arena's soldiers) neither
// bring a wave early nor push the count below zero. A spawn removed from the
// scene without dying counts as gone on the next frame. A wave that cannot
// spawn anything (no template, no spawn points) is a set-up error: it is logged
// and skipped.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Node;
}

namespace Brakka {

class EnemyBehaviour;
class ZombieBehaviour;

struct GenerationWave {
  /// The soldier template to copy (normally kept inactive).
  Engine::Ref<Engine::Node> enemyPrefab;
  /// One soldier per point.
  std::vector<Engine::Ref<Engine::Node>> spawnPoints;
};

class EnemyGenerator : public Engine::Behaviour {
 public:
  /// In spawning order.
  std::vector<GenerationWave> generationWaves;
  /// The current wave; equals the number of waves once all have been spawned.
  int _currentWaveIndex = 0;
  /// Spawns of the current wave still alive.
  int _aliveEnemies = 0;

  EnemyGenerator() = default;
  /// Copies the waves; the copy tracks only what it spawns itself.
  EnemyGenerator(const EnemyGenerator& o)
      : Engine::Behaviour(o), generationWaves(o.generationWaves), _currentWaveIndex(o._currentWaveIndex) {}

  /// Spawns the current wave, moving past waves that cannot spawn anything.
  void SpawnEnemies();
  /// Events::EnemyKilled: counts the death when `enemy` is one of this generator's.
  void OnEnemyKilled(EnemyBehaviour* enemy);
  void OnZombieKilled(ZombieBehaviour* zombie);

  void VisitFields(Engine::FieldVisitor& v) override;

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  struct Spawn {
    Engine::Ref<Engine::Node> node;
    bool gone = false;
  };
  void CountGone(const Engine::Node* node);
  void Gone(Spawn& s);

  std::vector<Spawn> spawns_;
  bool subscribed_ = false;
};

}  // namespace Brakka
