#pragma once
// A soldier's health bar (HealthBar), on the soldier's root node next to its
// EnemyBehaviour.
#include "engine/core/Ref.h"
#include "game/enemies/HealthBar.h"

namespace Brakka {

class EnemyBehaviour;

class EnemyHealthBar : public HealthBar {
 public:
  /// Found before the first frame.
  Engine::Ref<EnemyBehaviour> enemy;

  EnemyHealthBar() = default;
  EnemyHealthBar(const EnemyHealthBar& o) : HealthBar(o) {}

 protected:
  EnemyCore* FindEnemy() override;
  EnemyCore* Enemy() const override;
};

}  // namespace Brakka
