#pragma once
// Hit zones of a zombie. ZombieDamagable passes a bullet's damage × its
// multiplier to the ZombieBehaviour on its node or an ancestor.
// ZombieDamagableHead is a kind of EnemyDamagable (it keeps that multiplier) that
// does the same for a zombie and then raises Events::ZombieHeadshot.
#include "engine/core/Behaviour.h"
#include "game/enemies/EnemyDamagable.h"

namespace Brakka {

class PlayerBullet;

class ZombieDamagable : public Engine::Behaviour, public DamageReceiver {
 public:
  float _damageMultiplier = 1;

  /// Passes the hit to the zombie that owns this zone (bullets scaled by the multiplier).
  void TakeDamage(const Damage& hit) override;
  /// A player bullet's hit on this zone, as a Damage record.
  void OnBulletHit(PlayerBullet* bullet);

  void VisitFields(Engine::FieldVisitor& v) override { v("_damageMultiplier", _damageMultiplier); }
};

class ZombieDamagableHead : public EnemyDamagable {
 protected:
  void PassToOwner(const Damage& hit) override;
  /// Events::ZombieHeadshot.
  void AnnounceHeadshot() override;
};

}  // namespace Brakka
