#include "game/enemies/ZombieDamagable.h"

#include "engine/core/Node.h"
#include "game/enemies/ZombieBehaviour.h"
#include "game/framework/Events.h"

namespace Brakka {

void ZombieDamagable::OnBulletHit(PlayerBullet* bullet) {
  if (ZombieBehaviour* zombie = GetNode().GetComponentInParent<ZombieBehaviour>(true))
    zombie->OnBulletHit(bullet, _damageMultiplier);
}

void ZombieDamagableHead::OnBulletHit(PlayerBullet* bullet) {
  if (ZombieBehaviour* zombie = GetNode().GetComponentInParent<ZombieBehaviour>(true))
    zombie->OnBulletHit(bullet, _damageMultiplier);
  Vessik::Core::Events::ZombieHeadshot.Call();
}

}  // namespace Brakka
