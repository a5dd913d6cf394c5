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
#include "game/combat/Damage.h"

namespace Brakka {

class PlayerBullet;

class EnemyDamagable : public Engine::Behaviour, public DamageReceiver {
 public:
  /// Factor applied to a bullet's damage on this zone.
  float _damageMultiplier = 1;

  /// Passes the hit to the soldier that owns this zone (bullets scaled by the
  /// multiplier); the head zone then announces a bullet's headshot.
  void TakeDamage(const Damage& hit) override;
  /// A player bullet's hit on this zone, as a Damage record.
  void OnBulletHit(PlayerBullet* bullet);

 protected:
  /// Hands the hit to the enemy that owns this zone.
  virtual void PassToOwner(const Damage& hit);
  /// Raised after a bullet's hit; nothing on a body zone.
  virtual void AnnounceHeadshot() {}

 public:

  void VisitFields(Engine::FieldVisitor& v) override { v("_damageMultiplier", _damageMultiplier); }
};

class EnemyDamagableHead : public EnemyDamagable {
 protected:
  /// Events::EnemyHeadshot.
  void AnnounceHeadshot() override;
};

/// The record a player bullet deals: its damage, at its position, along its flight.
Damage BulletDamage(PlayerBullet& bullet);

}  // namespace Brakka
