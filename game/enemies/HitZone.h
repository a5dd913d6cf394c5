#pragma once
// A hit zone: a behaviour on one collider of an enemy's body (layer
// "EnemyDamagable"). Whatever strikes the collider hands the zone a Damage
// record; the zone passes it to the enemy that owns it (on the zone's node or
// its nearest ancestor), which scales a bullet by the zone's multiplier. A head
// zone then announces a bullet's headshot (even on a dead enemy).
//
// EnemyDamagable and ZombieDamagable say which kind of enemy owns the zone; the
// head zones add their announcement.
#include "engine/core/Behaviour.h"
#include "game/combat/Damage.h"

namespace Brakka {

class EnemyCore;
class PlayerBullet;

class HitZone : public Engine::Behaviour, public DamageReceiver {
 public:
  /// Factor applied to a bullet's damage on this zone.
  float _damageMultiplier = 1;

  /// Passes the hit to the enemy that owns this zone (bullets scaled by the
  /// multiplier); a head zone then announces a bullet's headshot.
  void TakeDamage(const Damage& hit) override;
  /// A player bullet's hit on this zone, as a Damage record.
  virtual void OnBulletHit(PlayerBullet* bullet);

  void VisitFields(Engine::FieldVisitor& v) override { v("_damageMultiplier", _damageMultiplier); }

 protected:
  /// The enemy of the zone's kind on its node or nearest ancestor, or nullptr
  /// (a scene set-up error).
  virtual EnemyCore* Owner() const = 0;
  /// Raised after a bullet's hit; nothing on a body zone.
  virtual void AnnounceHeadshot() {}
};

}  // namespace Brakka
