#pragma once
// Hit zones of a zombie (HitZone): ZombieDamagable passes hits to the
// ZombieBehaviour that owns it. ZombieDamagableHead is a kind of EnemyDamagable
// (it keeps that multiplier) that does the same for a zombie and then raises
// Events::ZombieHeadshot after a bullet.
#include "game/enemies/EnemyDamagable.h"
#include "game/enemies/HitZone.h"

namespace Brakka {

class ZombieDamagable : public HitZone {
 protected:
  EnemyCore* Owner() const override;
};

class ZombieDamagableHead : public EnemyDamagable {
 protected:
  EnemyCore* Owner() const override;
  /// Events::ZombieHeadshot.
  void AnnounceHeadshot() override;
};

}  // namespace Brakka
