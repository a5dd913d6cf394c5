#include "game/player/bullets/PlayerBullet.h"

#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/Attackers.h"
#include "game/combat/EnemyTarget.h"

namespace Brakka {

void PlayerBullet::OnBulletCollision(const Engine::RayHit& hit) {
  // The body that moves the struck collider: a car's door pushes the car.
  if (Engine::Rigidbody* body = hit.collider ? hit.collider->AttachedRigidbody() : nullptr)
    body->AddForceAtPosition(GetNode().Forward() * HitForce, hit.point, Engine::ForceMode::Force);
  if (!hit.node) return;
  // Only the struck node itself: every hit-zone collider carries its own zone, so
  // a body collider without one (the soldier's root) takes nothing.
  if (DamageReceiver* zone = hit.node->GetComponent<DamageReceiver>()) {
    if (const EnemyTarget* enemy = hit.node->GetComponentInParent<EnemyTarget>(true); enemy && enemy->IsAlive())
      ++HitsOnEnemies;
    zone->TakeDamage({damage, DamageKind::Bullet, GetNode(), hit.point, GetNode().Forward()});
  }
}

Damage BulletDamage(const PlayerBullet& bullet) {
  Engine::Node& node = bullet.GetNode();
  return {bullet.damage, DamageKind::Bullet, node, node.Position(), node.Forward()};
}

}  // namespace Brakka
