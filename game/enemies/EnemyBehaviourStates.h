#pragma once
// The soldier's state objects. Each is bound to its soldier (`host`) at creation
// and lives as long as it; the soldier feeds the current one every frame
// (OnUpdate) and calls OnExit / OnEnter on a change. A state's OnUpdate makes its
// transition checks first, in a fixed order; the first that holds changes the
// state and ends that update.
#include <string>

#include "engine/math/Vector3.h"
#include "game/enemies/EnemyBehaviour.h"

namespace Brakka {

class EnemyBehaviour::EnemyBehaviourState {
 public:
  explicit EnemyBehaviourState(EnemyBehaviour& owner) : host(owner) {}
  virtual ~EnemyBehaviourState() = default;
  EnemyBehaviourState(const EnemyBehaviourState&) = delete;
  EnemyBehaviourState& operator=(const EnemyBehaviourState&) = delete;

  virtual void OnEnter() {}
  virtual void OnExit() {}
  virtual void OnUpdate() {}
  /// For logs and debug views.
  virtual const char* Name() const = 0;

  EnemyBehaviour& host;
};

/// Stands still; only the transition checks run (no turning).
class EnemyBehaviour::IdleState : public EnemyBehaviourState {
 public:
  using EnemyBehaviourState::EnemyBehaviourState;
  void OnEnter() override;
  void OnUpdate() override;
  const char* Name() const override { return "Idle"; }
};

/// Walks the waypoints in order, waiting WaitTime at each.
class EnemyBehaviour::PatrolState : public EnemyBehaviourState {
 public:
  /// Arrived when the destination is closer than this, metres.
  static constexpr float MinStopDistance = 1;
  static constexpr const char* WaitSequenceID = "patrol";

  using EnemyBehaviourState::EnemyBehaviourState;
  void OnEnter() override;
  void OnExit() override;
  void OnUpdate() override;
  const char* Name() const override { return "Patrol"; }

  /// Resumes the agent; forward 1, strafe 0.
  void Move();
  /// Stops the agent; forward 0.
  void Stop();
  /// The agent's destination becomes waypoint `index`.
  void UpdateDestination(int index);
  /// After `time` seconds (sequence "patrol"), Move.
  void MoveAfterTime(float time);
  bool IsNearDestination() const;

  /// The waypoint being walked to; kept across leaving and re-entering the state.
  int destinationIndex = 0;
};

/// Runs to where the player was heard.
class EnemyBehaviour::SearchState : public EnemyBehaviourState {
 public:
  static constexpr float stopDistance = 0.5f;
  static constexpr float timeToStop = 0.3f;

  using EnemyBehaviourState::EnemyBehaviourState;
  void OnEnter() override;
  void OnUpdate() override;
  const char* Name() const override { return "Search"; }

  /// The search point becomes the player's position, and the agent's destination.
  void RecalculateDestination();
  /// At the search point with the player unseen (or out of range).
  bool CanChangeStateToIdle();
  /// The attack condition has held on consecutive frames for more than timeToStop.
  bool CanChangeStateToAttack();
  /// Heard but not seen: the search point is out of date.
  bool IsNeedRecalculation();

  Engine::Vector3 playerPosition;
  float expiredTimeToAttackState = timeToStop;
};

/// Runs after a seen player, re-planning every fourth frame.
class EnemyBehaviour::ChaseState : public EnemyBehaviourState {
 public:
  using EnemyBehaviourState::EnemyBehaviourState;
  void OnEnter() override;
  void OnUpdate() override;
  const char* Name() const override { return "Chase"; }

  /// The agent's destination becomes the player's position.
  void UpdateDestination();
  bool IsPlayerLost();
};

/// Stands, aims and fires.
class EnemyBehaviour::AttackState : public EnemyBehaviourState {
 public:
  using EnemyBehaviourState::EnemyBehaviourState;
  void OnEnter() override;
  void OnExit() override;
  void OnUpdate() override;
  const char* Name() const override { return "Attack"; }

  bool IsPlayerLost();
  /// The player's chest (crouched or standing) while canLookAtPlayer, else the held point.
  Engine::Vector3 GetShootPoint();

  /// The aim follows the player; cleared TimeBeforeShot before each next shot.
  bool canLookAtPlayer = false;
  Engine::Vector3 lastShootPoint;
  Engine::Vector3 playerStandOffset{0, 1.5f, 0};
  Engine::Vector3 playerCrouchOffset{0, 1, 0};

 protected:
  /// The transition checks; true when one changed the state.
  bool CheckTransitions();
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

/// Final: ragdoll or death animation, released items, removal later.
class EnemyBehaviour::DeathState : public EnemyBehaviourState {
 public:
  using EnemyBehaviourState::EnemyBehaviourState;
  void OnEnter() override;
  const char* Name() const override { return "Death"; }
};

/// The player is dead: stand still until killed or removed.
class EnemyBehaviour::PlayerDiedState : public EnemyBehaviourState {
 public:
  using EnemyBehaviourState::EnemyBehaviourState;
  void OnEnter() override;
  const char* Name() const override { return "PlayerDied"; }
};

}  // namespace Brakka
