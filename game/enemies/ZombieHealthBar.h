#pragma once
// A zombie's health bar (HealthBar), on the zombie's root node next to its
// ZombieBehaviour.
#include "engine/core/Ref.h"
#include "game/enemies/HealthBar.h"

namespace Brakka {

class ZombieBehaviour;

class ZombieHealthBar : public HealthBar {
 public:
  /// Found before the first frame.
  Engine::Ref<ZombieBehaviour> zombie;

  ZombieHealthBar() = default;
  ZombieHealthBar(const ZombieHealthBar& o) : HealthBar(o) {}

 protected:
  EnemyCore* FindEnemy() override;
  EnemyCore* Enemy() const override;
};

}  // namespace Brakka
