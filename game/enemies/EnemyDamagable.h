#pragma once
// Hit zones of a soldier: behaviours on the colliders of its body (layer
// "EnemyDamagable"). A player bullet that strikes such a collider hands itself to
// the zone, which passes the damage, scaled by the zone's multiplier, to the
// EnemyBehaviour on the zone's node or its nearest ancestor that has one. The
// head zone also announces a headshot (even on a dead soldier).
//
// ZombieDamagableHead derives from EnemyDamagable (so a bullet that asks for an
// EnemyDamagable finds it too) but passes the damage to a ZombieBehaviour.
#include "engine/core/Behaviour.h"

namespace Brakka {

class PlayerBullet;

class EnemyDamagable : public Engine::Behaviour {
 public:
  /// Factor applied to a bullet's damage on this zone.
  float _damageMultiplier = 1;

  virtual void OnBulletHit(PlayerBullet* bullet);

  void VisitFields(Engine::FieldVisitor& v) override { v("_damageMultiplier", _damageMultiplier); }
};

class EnemyDamagableHead : public EnemyDamagable {
 public:
  /// The zone's damage, then Events::EnemyHeadshot.
  void OnBulletHit(PlayerBullet* bullet) override;
};

}  // namespace Brakka
