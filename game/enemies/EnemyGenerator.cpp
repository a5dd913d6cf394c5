/*
 * Runs the waves off one counter: SpawnEnemies fills spawns_ and raises _aliveEnemies, and Gone
 * lowers it for each loss, whether a kill event reported it or OnFrame found the reference empty.
 * At zero, Gone moves the index on and calls SpawnEnemies again. The gone flag keeps a spawn that
 * is killed and later removed from being counted twice.
 */
#include "game/enemies/EnemyGenerator.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/enemies/ZombieBehaviour.h"
#include "game/framework/Events.h"

namespace Brakka {

using Vessik::Core::Events;

void EnemyGenerator::OnStart() {
  spawns_.clear();
  _aliveEnemies = 0;
  SpawnEnemies();
  Events::EnemyKilled += Vessik::Core::Event<EnemyBehaviour*>::Listener::Of<&EnemyGenerator::OnEnemyKilled>(this);
  Events::ZobmieKilled += Vessik::Core::Event<ZombieBehaviour*>::Listener::Of<&EnemyGenerator::OnZombieKilled>(this);
  subscribed_ = true;
}

void EnemyGenerator::OnDestroy() {
  // Without a completed OnStart there are no listeners to take off.
  if (!subscribed_) return;
  Events::EnemyKilled -= Vessik::Core::Event<EnemyBehaviour*>::Listener::Of<&EnemyGenerator::OnEnemyKilled>(this);
  Events::ZobmieKilled -= Vessik::Core::Event<ZombieBehaviour*>::Listener::Of<&EnemyGenerator::OnZombieKilled>(this);
  subscribed_ = false;
}

void EnemyGenerator::SpawnEnemies() {
  const int waves = static_cast<int>(generationWaves.size());
  while (_currentWaveIndex < waves) {
    const GenerationWave& wave = generationWaves[static_cast<size_t>(_currentWaveIndex)];
    spawns_.clear();
    if (const Engine::Node* prefab = wave.enemyPrefab.Get()) {
      Engine::Scene& scene = GetNode().GetScene();
      for (const auto& point : wave.spawnPoints)
        if (const Engine::Node* p = point.Get()) {
          Engine::Node& copy = scene.Spawn(*prefab, p->Position(), p->Rotation());
          spawns_.push_back({&copy});
          ++_aliveEnemies;
        }
    }
    // One copy is enough for the wave to count: three points with one null give two enemies and no
    // error.
    if (!spawns_.empty()) return;
    Engine::Log::Error("EnemyGenerator: wave " + std::to_string(_currentWaveIndex) + " of '" + GetNode().name +
                       "' has no enemyPrefab or no spawn points; it is skipped.");
    ++_currentWaveIndex;
  }
}

void EnemyGenerator::Gone(Spawn& s) {
  s.gone = true;
  --_aliveEnemies;
  // With two alive, the first loss leaves 1 and the second starts the next wave. After the last
  // wave SpawnEnemies changes nothing, and the old entries stay marked gone.
  if (_aliveEnemies == 0) {
    ++_currentWaveIndex;
    SpawnEnemies();
  }
}

void EnemyGenerator::CountGone(const Engine::Node* node) {
  for (Spawn& s : spawns_)
    if (!s.gone && s.node.Get() == node) {
      Gone(s);
      // Gone may have cleared and refilled spawns_, which leaves s dangling, so the loop must end
      // here.
      return;
    }
}

void EnemyGenerator::OnEnemyKilled(EnemyBehaviour* enemy) {
  if (enemy) CountGone(&enemy->GetNode());
}

void EnemyGenerator::OnZombieKilled(ZombieBehaviour* zombie) {
  if (zombie) CountGone(&zombie->GetNode());
}

// Counts at most one removed spawn per frame; further ones wait for the next frames.
void EnemyGenerator::OnFrame() {
  // Index loop: a wave that ends here replaces the list.
  for (size_t i = 0; i < spawns_.size(); ++i)
    if (!spawns_[i].gone && !spawns_[i].node) {
      Gone(spawns_[i]);
      return;
    }
}

void EnemyGenerator::VisitFields(Engine::FieldVisitor& v) {
  for (GenerationWave& w : generationWaves) {
    v("generationWaves.enemyPrefab", w.enemyPrefab);
    for (auto& p : w.spawnPoints) v("generationWaves.spawnPoints", p);
  }
  v("_currentWaveIndex", _currentWaveIndex);
  v("_aliveEnemies", _aliveEnemies);
}

}  // namespace Brakka
