/*
 * Passes a soldier's bullet hit to the player and carries the link to the weapon that fired it,
 * which a reused bullet takes over from its template before the new shot.
 */
#include "game/player/bullets/EnemyBullet.h"

#include "game/combat/Attackers.h"
#include "game/player/PlayerBehaviour.h"

namespace Brakka {

void EnemyBullet::OnBulletCollision(const Engine::RayHit& hit) {
  if (!hit.node) return;
  if (PlayerBehaviour* player = hit.node->GetComponent<PlayerBehaviour>()) player->OnBulletHit(*this);
}

// Has to be called after every shot, since reuse resets the link; a node without an EnemyBullet is
// left alone.
void SetBulletMaster(Engine::Node& bullet, Engine::Node& master) {
  if (EnemyBullet* b = bullet.GetComponent<EnemyBullet>()) b->MasterOfBullet = &master;
}

void EnemyBullet::CopySettings(const AbstractBullet& original, const Engine::Node& prefab) {
  AbstractBullet::CopySettings(original, prefab);
  const auto* o = dynamic_cast<const EnemyBullet*>(&original);
  if (!o) return;
  // As Spawn remaps it: a handle to the template itself names the copy.
  MasterOfBullet = o->MasterOfBullet.Get() == &prefab ? &GetNode() : o->MasterOfBullet;
}

void EnemyBullet::VisitFields(Engine::FieldVisitor& v) {
  AbstractBullet::VisitFields(v);
  v("MasterOfBullet", MasterOfBullet);
}

}  // namespace Brakka
