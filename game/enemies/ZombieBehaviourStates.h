#pragma once
// The zombie's own state: the attack. Bound to its zombie (`host`) like the
// shared states of EnemyCoreStates.h, and checked the same way.
#include "engine/math/Vector3.h"
#include "game/enemies/EnemyCoreStates.h"
#include "game/enemies/ZombieBehaviour.h"

namespace Brakka {

/// Stands at the player; the attack clip delivers the blows through OnAttack.
class ZombieBehaviour::AttackState : public ZombieBehaviourState {
 public:
  using ZombieBehaviourState::ZombieBehaviourState;
  void OnEnter() override;
  void OnExit() override;
  void OnUpdate() override;
  const char* Name() const override { return "Attack"; }

  /// Out of sight (no distance limit): what EnemyCore::CheckAttackTransitions
  /// tests after the chase check.
  bool IsPlayerLost();
};

}  // namespace Brakka
