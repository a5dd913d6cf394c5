#include "game/enemies/EnemyDamagable.h"

#include "engine/core/Node.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/framework/Events.h"

namespace Brakka {

void EnemyDamagable::OnBulletHit(PlayerBullet* bullet) {
  if (EnemyBehaviour* enemy = GetNode().GetComponentInParent<EnemyBehaviour>(true))
    enemy->OnBulletHit(bullet, _damageMultiplier);
}

void EnemyDamagableHead::OnBulletHit(PlayerBullet* bullet) {
  EnemyDamagable::OnBulletHit(bullet);
  Vessik::Core::Events::EnemyHeadshot.Call();
}

}  // namespace Brakka
