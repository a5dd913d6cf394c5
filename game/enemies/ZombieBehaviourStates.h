#pragma once
// The zombie's state objects, bound to their zombie (`host`) for its whole life.
// Like the soldier's: transition checks first, in a fixed order, the first that
// holds changes the state and ends that update.
#include "engine/math/Vector3.h"
#include "game/enemies/ZombieBehaviour.h"

namespace Brakka {

class ZombieBehaviour::ZombieBehaviourState {
 public:
  explicit ZombieBehaviourState(ZombieBehaviour& owner) : host(owner) {}
  virtual ~ZombieBehaviourState() = default;
  ZombieBehaviourState(const ZombieBehaviourState&) = delete;
  ZombieBehaviourState& operator=(const ZombieBehaviourState&) = delete;

  virtual void OnEnter() {}
  virtual void OnExit() {}
  virtual void OnUpdate() {}
  virtual const char* Name() const = 0;

  ZombieBehaviour& host;
};

class ZombieBehaviour::IdleState : public ZombieBehaviourState {
 public:
  using ZombieBehaviourState::ZombieBehaviourState;
  void OnEnter() override;
  void OnUpdate() override;
  const char* Name() const override { return "Idle"; }
};

class ZombieBehaviour::PatrolState : public ZombieBehaviourState {
 public:
  static constexpr float MinStopDistance = 1;
  static constexpr const char* WaitSequenceID = "patrol";

  using ZombieBehaviourState::ZombieBehaviourState;
  void OnEnter() override;
  void OnExit() override;
  void OnUpdate() override;
  const char* Name() const override { return "Patrol"; }

  /// Resumes the agent; "Walk" true.
  void Move();
  /// Stops the agent; "Walk" false.
  void Stop();
  void UpdateDestination(int index);
  void MoveAfterTime(float time);
  bool IsNearDestination() const;

  int destinationIndex = 0;
};

class ZombieBehaviour::SearchState : public ZombieBehaviourState {
 public:
  static constexpr float stopDistance = 0.5f;
  static constexpr float timeToStop = 0.3f;

  using ZombieBehaviourState::ZombieBehaviourState;
  void OnEnter() override;
  void OnExit() override;
  void OnUpdate() override;
  const char* Name() const override { return "Search"; }

  void RecalculateDestination();
  bool CanChangeStateToIdle();
  bool CanChangeStateToAttack();
  bool IsNeedRecalculation();

  Engine::Vector3 playerPosition;
  float expiredTimeToAttackState = timeToStop;
};

class ZombieBehaviour::ChaseState : public ZombieBehaviourState {
 public:
  using ZombieBehaviourState::ZombieBehaviourState;
  void OnEnter() override;
  void OnExit() override;
  void OnUpdate() override;
  const char* Name() const override { return "Chase"; }

  void UpdateDestination();
  bool IsPlayerLost();
};

/// Stands at the player; the attack clip delivers the blows through OnAttack.
class ZombieBehaviour::AttackState : public ZombieBehaviourState {
 public:
  using ZombieBehaviourState::ZombieBehaviourState;
  void OnEnter() override;
  void OnExit() override;
  void OnUpdate() override;
  const char* Name() const override { return "Attack"; }

  bool IsPlayerLost();
};

class ZombieBehaviour::DeathState : public ZombieBehaviourState {
 public:
  using ZombieBehaviourState::ZombieBehaviourState;
  void OnEnter() override;
  const char* Name() const override { return "Death"; }
};

class ZombieBehaviour::PlayerDiedState : public ZombieBehaviourState {
 public:
  using ZombieBehaviourState::ZombieBehaviourState;
  void OnEnter() override;
  const char* Name() const override { return "PlayerDied"; }
};

}  // namespace Brakka
