#pragma once
// The soldier's own states: standing and strafing attacks. Bound to their
// soldier (`host`) like the shared states of EnemyCoreStates.h, and checked the
// same way: transition checks first, in a fixed order.
#include <string>

#include "engine/math/Vector3.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/enemies/EnemyCoreStates.h"

namespace Brakka {

/// Stands, aims and fires.
class EnemyBehaviour::AttackState : public EnemyBehaviourState {
 public:
  using EnemyBehaviourState::EnemyBehaviourState;
  void OnEnter() override;
  void OnExit() override;
  void OnUpdate() override;
  const char* Name() const override { return "Attack"; }

  /// Out of sight (no distance limit): what EnemyCore::CheckAttackTransitions
  /// tests after the chase check.
  bool IsPlayerLost();
  /// The player's chest (crouched or standing) while canLookAtPlayer, else the held point.
  Engine::Vector3 GetShootPoint();

  /// The aim follows the player; cleared TimeBeforeShot before each next shot.
  bool canLookAtPlayer = false;
  Engine::Vector3 lastShootPoint;
  Engine::Vector3 playerStandOffset{0, 1.5f, 0};
  Engine::Vector3 playerCrouchOffset{0, 1, 0};

 protected:
  void AimAndFire();
};

/// Shoots while stepping left and right (sequence "at": flip, wait strafeTime, loop).
class EnemyBehaviour::StrafeAttackState : public AttackState {
 public:
  using AttackState::AttackState;
  void OnEnter() override;
  void OnExit() override;
  void OnUpdate() override;
  const char* Name() const override { return "StrafeAttack"; }

  /// Starts the endless left-right loop (only when AttackMotion is Strafe).
  void MoveLeftRight();

  /// +1 right, -1 left.
  float moveDirection = 1;
  /// Metres per second.
  float strafeSpeed = 3;
  /// Seconds per leg.
  float strafeTime = 0.8f;
  std::string attackMotionSequence = "at";
};

}  // namespace Brakka
