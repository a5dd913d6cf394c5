/*
 * Routes a hit to the zone's owning enemy, looked up anew for each hit; a player bullet is first
 * converted to a Damage record.
 */
#include "game/enemies/HitZone.h"

#include "game/combat/Attackers.h"
#include "game/enemies/EnemyCore.h"

namespace Brakka {

void HitZone::TakeDamage(const Damage& hit) {
  if (EnemyCore* enemy = Owner()) enemy->TakeDamage(hit, _damageMultiplier);
  if (hit.kind == DamageKind::Bullet) AnnounceHeadshot();
}

void HitZone::OnBulletHit(PlayerBullet* bullet) {
  if (bullet) TakeDamage(BulletDamage(*bullet));
}

}  // namespace Brakka
