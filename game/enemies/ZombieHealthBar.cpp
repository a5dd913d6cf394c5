/*
 * Looks the zombie up once on the bar's own node and keeps the reference for later reads.
 */
#include "game/enemies/ZombieHealthBar.h"

#include "engine/core/Node.h"
#include "game/enemies/ZombieBehaviour.h"

namespace Brakka {

EnemyCore* ZombieHealthBar::FindEnemy() {
  zombie = GetNode().GetComponent<ZombieBehaviour>();
  return zombie.Get();
}

EnemyCore* ZombieHealthBar::Enemy() const { return zombie.Get(); }

}  // namespace Brakka
