#pragma once
// Hit zones of a soldier (HitZone): EnemyDamagable passes hits to the
// EnemyBehaviour that owns it; EnemyDamagableHead also raises
// Events::EnemyHeadshot after a bullet.
//
// ZombieDamagableHead derives from EnemyDamagable (so it keeps that multiplier)
// but passes the hits to a ZombieBehaviour.
#include "game/enemies/HitZone.h"

namespace Brakka {

class EnemyDamagable : public HitZone {
 protected:
  EnemyCore* Owner() const override;
};

class EnemyDamagableHead : public EnemyDamagable {
 protected:
  /// Events::EnemyHeadshot.
  void AnnounceHeadshot() override;
};

}  // namespace Brakka
