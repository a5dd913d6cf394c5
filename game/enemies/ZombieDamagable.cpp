#include "game/enemies/ZombieDamagable.h"

#include "engine/core/Node.h"
#include "game/enemies/ZombieBehaviour.h"
#include "game/framework/Events.h"

namespace Brakka {

void ZombieDamagable::TakeDamage(const Damage& hit) {
  if (ZombieBehaviour* zombie = GetNode().GetComponentInParent<ZombieBehaviour>(true)) zombie->TakeDamage(hit, _damageMultiplier);
}

void ZombieDamagable::OnBulletHit(PlayerBullet* bullet) {
  if (bullet) TakeDamage(BulletDamage(*bullet));
}

void ZombieDamagableHead::PassToOwner(const Damage& hit) {
  if (ZombieBehaviour* zombie = GetNode().GetComponentInParent<ZombieBehaviour>(true)) zombie->TakeDamage(hit, _damageMultiplier);
}

void ZombieDamagableHead::AnnounceHeadshot() { Vessik::Core::Events::ZombieHeadshot.Call(); }

}  // namespace Brakka
