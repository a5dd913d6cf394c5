#include "game/player/bullets/PlayerBullet.h"

#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/EnemyDamagable.h"
#include "game/enemies/ZombieDamagable.h"

namespace Brakka {

void PlayerBullet::OnBulletCollision(const Engine::RayHit& hit) {
  // The body that moves the struck collider: a car's door pushes the car.
  if (Engine::Rigidbody* body = hit.collider ? hit.collider->AttachedRigidbody() : nullptr)
    body->AddForceAtPosition(GetNode().Forward() * HitForce, hit.point, Engine::ForceMode::Force);
  if (!hit.node) return;
  // Only the struck node itself: every hit-zone collider carries its own zone.
  if (EnemyDamagable* zone = hit.node->GetComponent<EnemyDamagable>())
    zone->OnBulletHit(this);
  else if (ZombieDamagable* zombieZone = hit.node->GetComponent<ZombieDamagable>())
    zombieZone->OnBulletHit(this);
}

}  // namespace Brakka
