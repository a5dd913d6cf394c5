#pragma once
// The states every enemy shares. Each is bound to its enemy (`host`) at creation
// and lives as long as it; the enemy feeds the current one every frame
// (OnUpdate) and calls OnExit / OnEnter on a change. A state's OnUpdate makes its
// transition checks first, in a fixed order; the first that holds changes the
// state and ends that update. What the animator shows is the kind's (ShowGait).
#include "engine/math/Vector3.h"
#include "game/enemies/EnemyCore.h"

namespace Brakka {

/// Stands still; only the transition checks run (no turning).
class EnemyCore::IdleState : public StateOf<EnemyCore> {
 public:
  using StateOf::StateOf;
  void OnEnter() override;
  void OnUpdate() override;
  const char* Name() const override { return "Idle"; }
};

/// Walks the waypoints in order, waiting WaitTime at each.
class EnemyCore::PatrolState : public StateOf<EnemyCore> {
 public:
  /// Arrived when the destination is closer than this, metres.
  static constexpr float MinStopDistance = 1;
  static constexpr const char* WaitSequenceID = "patrol";

  using StateOf::StateOf;
  void OnEnter() override;
  void OnExit() override;
  void OnUpdate() override;
  const char* Name() const override { return "Patrol"; }

  /// Resumes the agent and shows walking.
  void Move();
  /// Stops the agent and shows waiting.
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
class EnemyCore::SearchState : public StateOf<EnemyCore> {
 public:
  static constexpr float stopDistance = 0.5f;
  static constexpr float timeToStop = 0.3f;

  using StateOf::StateOf;
  void OnEnter() override;
  void OnExit() override;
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
class EnemyCore::ChaseState : public StateOf<EnemyCore> {
 public:
  using StateOf::StateOf;
  void OnEnter() override;
  void OnExit() override;
  void OnUpdate() override;
  const char* Name() const override { return "Chase"; }

  /// The agent's destination becomes the player's position.
  void UpdateDestination();
  bool IsPlayerLost();
};

/// Final: the body stops, the kind plays its death, onDied and the kind's event
/// are raised, and the node is removed DieTime() later.
class EnemyCore::DeathState : public StateOf<EnemyCore> {
 public:
  using StateOf::StateOf;
  void OnEnter() override;
  const char* Name() const override { return "Death"; }
};

/// The player is dead: stand still until killed or removed.
class EnemyCore::PlayerDiedState : public StateOf<EnemyCore> {
 public:
  using StateOf::StateOf;
  void OnEnter() override;
  const char* Name() const override { return "PlayerDied"; }
};

}  // namespace Brakka
