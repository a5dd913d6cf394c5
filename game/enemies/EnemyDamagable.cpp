#include "game/enemies/EnemyDamagable.h"

#include "engine/core/Node.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/framework/Events.h"
#include "game/player/bullets/PlayerBullet.h"

namespace Brakka {

Damage BulletDamage(PlayerBullet& bullet) {
  Engine::Node& node = bullet.GetNode();
  return {bullet.damage, DamageKind::Bullet, node, node.Position(), node.Forward()};
}

void EnemyDamagable::TakeDamage(const Damage& hit) {
  PassToOwner(hit);
  if (hit.kind == DamageKind::Bullet) AnnounceHeadshot();
}

void EnemyDamagable::OnBulletHit(PlayerBullet* bullet) {
  if (bullet) TakeDamage(BulletDamage(*bullet));
}

void EnemyDamagable::PassToOwner(const Damage& hit) {
  if (EnemyBehaviour* enemy = GetNode().GetComponentInParent<EnemyBehaviour>(true)) enemy->TakeDamage(hit, _damageMultiplier);
}

void EnemyDamagableHead::AnnounceHeadshot() { Vessik::Core::Events::EnemyHeadshot.Call(); }

}  // namespace Brakka
