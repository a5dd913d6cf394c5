#pragma once
// Hit zones of a zombie. ZombieDamagable passes a bullet's damage × its
// multiplier to the ZombieBehaviour on its node or an ancestor.
// ZombieDamagableHead is a kind of EnemyDamagable (it keeps that multiplier) that
// does the same for a zombie and then raises Events::ZombieHeadshot.
#include "engine/core/Behaviour.h"
#include "game/enemies/EnemyDamagable.h"

namespace Brakka {

class PlayerBullet;

class ZombieDamagable : public Engine::Behaviour {
 public:
  float _damageMultiplier = 1;

  virtual void OnBulletHit(PlayerBullet* bullet);

  void VisitFields(Engine::FieldVisitor& v) override { v("_damageMultiplier", _damageMultiplier); }
};

class ZombieDamagableHead : public EnemyDamagable {
 public:
  void OnBulletHit(PlayerBullet* bullet) override;
};

}  // namespace Brakka
