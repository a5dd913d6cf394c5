/*
 * Ties a radar mark to the life of the soldier or zombie on its node. It listens to the kill
 * events from creation to destruction and removes the mark when the one killed is its own.
 */
#include "game/ui/hud/EnemyRadarableObject.h"

#include "engine/core/Node.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/enemies/ZombieBehaviour.h"
#include "game/framework/Events.h"

namespace Brakka::UI {

using Vessik::Core::Event;
using Vessik::Core::Events;

void EnemyRadarableObject::OnCreate() {
  RadarableObject::OnCreate();
  enemy = GetNode().GetComponent<EnemyBehaviour>();
  zombie = GetNode().GetComponent<ZombieBehaviour>();
  Events::EnemyKilled += Event<EnemyBehaviour*>::Listener::Of<&EnemyRadarableObject::OnEnemyKilled>(this);
  Events::ZobmieKilled += Event<ZombieBehaviour*>::Listener::Of<&EnemyRadarableObject::OnZombieKilled>(this);
}

// Skipping the base start is what leaves a dead enemy unmarked. Either reference may be empty, so
// each is tested before use.
void EnemyRadarableObject::OnStart() {
  const EnemyBehaviour* soldier = enemy.Get();
  const ZombieBehaviour* z = zombie.Get();
  if ((soldier && !soldier->IsAlive()) || (z && !z->IsAlive())) return;
  RadarableObject::OnStart();
}

void EnemyRadarableObject::OnDestroy() {
  Events::EnemyKilled -= Event<EnemyBehaviour*>::Listener::Of<&EnemyRadarableObject::OnEnemyKilled>(this);
  Events::ZobmieKilled -= Event<ZombieBehaviour*>::Listener::Of<&EnemyRadarableObject::OnZombieKilled>(this);
  RadarableObject::OnDestroy();
}

// Kills of other soldiers arrive here too. The null test matters because on a zombie the soldier
// reference is empty, and a null argument would otherwise match it.
void EnemyRadarableObject::OnEnemyKilled(EnemyBehaviour* killed) {
  if (killed && enemy.Get() == killed) DestroyRadarableObject();
}

void EnemyRadarableObject::OnZombieKilled(ZombieBehaviour* killed) {
  if (killed && zombie.Get() == killed) DestroyRadarableObject();
}

}  // namespace Brakka::UI
