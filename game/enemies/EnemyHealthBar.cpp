/*
 * FindEnemy stores the behaviour found on this node; Enemy returns that stored reference without
 * searching again.
 */
#include "game/enemies/EnemyHealthBar.h"

#include "engine/core/Node.h"
#include "game/enemies/EnemyBehaviour.h"

namespace Brakka {

EnemyCore* EnemyHealthBar::FindEnemy() {
  enemy = GetNode().GetComponent<EnemyBehaviour>();
  return enemy.Get();
}

EnemyCore* EnemyHealthBar::Enemy() const { return enemy.Get(); }

}  // namespace Brakka
