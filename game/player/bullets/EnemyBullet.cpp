#include "game/player/bullets/EnemyBullet.h"

#include "game/combat/Attackers.h"
#include "game/player/PlayerBehaviour.h"

namespace Brakka {

void EnemyBullet::OnBulletCollision(const Engine::RayHit& hit) {
  if (!hit.node) return;
  if (PlayerBehaviour* player = hit.node->GetComponent<PlayerBehaviour>()) player->OnBulletHit(*this);
}

void SetBulletMaster(Engine::Node& bullet, Engine::Node& master) {
  if (EnemyBullet* b = bullet.GetComponent<EnemyBullet>()) b->MasterOfBullet = &master;
}

void EnemyBullet::VisitFields(Engine::FieldVisitor& v) {
  AbstractBullet::VisitFields(v);
  v("MasterOfBullet", MasterOfBullet);
}

}  // namespace Brakka
