#pragma once
// The player's bullet (spawned by PlayerWeapon::Fire). A hit on a physics body
// pushes it with 1800 along the bullet's direction, at the hit point, for one
// physics step; a hit on a soldier's or a zombie's hit zone (the struck node's own
// EnemyDamagable, else its ZombieDamagable) hands the bullet to the zone, which
// reads `damage`.
#include "game/player/bullets/AbstractBullet.h"

namespace Brakka {

class PlayerBullet : public AbstractBullet {
 public:
  /// Force (newtons over one physics step) given to a struck body.
  static constexpr float HitForce = 1800;
  /// Hits on a living soldier or zombie by any player bullet since the program
  /// started; match reports count the difference over their match.
  static inline long long HitsOnEnemies = 0;

 protected:
  void OnBulletCollision(const Engine::RayHit& hit) override;
};

}  // namespace Brakka
