#include "game/enemies/ZombieBehaviourStates.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CharacterController.h"
#include "game/enemies/EnemyPerception.h"
#include "game/framework/Events.h"
#include "game/player/PlayerBehaviour.h"

namespace Brakka {

using Engine::Vector3;
using Vessik::Core::Events;

namespace {
Vector3 SteeringTarget(const ZombieBehaviour& host) {
  if (const Engine::NavAgent* agent = host.navmeshAgent.Get()) return agent->SteeringTarget();
  return host.GetNode().Position();
}
void SetSpeed(ZombieBehaviour& host, float speed) {
  if (Engine::NavAgent* agent = host.navmeshAgent.Get()) agent->speed = speed;
}
}  // namespace

// --- idle ------------------------------------------------------------------------------------

void ZombieBehaviour::IdleState::OnEnter() {
  host.StopNavMeshAgent();
  host.SetAnimatorBool(RunHash, false);
  host.SetAnimatorBool(WalkHash, false);
}

void ZombieBehaviour::IdleState::OnUpdate() {
  if (host.CanChangeStateToSearch()) host.ChangeState(host.searchState.get());
  else if (host.CanChangeStateToChase()) host.ChangeState(host.chaseState.get());
  else if (host.CanChangeStateToAttack()) host.ChangeState(host.attackState.get());
}

// --- patrol ----------------------------------------------------------------------------------

void ZombieBehaviour::PatrolState::OnEnter() {
  SetSpeed(host, MaxWalkSpeed);
  UpdateDestination(destinationIndex);
  Move();
}

void ZombieBehaviour::PatrolState::OnExit() {
  host.SetAnimatorBool(WalkHash, false);
  host.KillSequence(WaitSequenceID, false);
}

void ZombieBehaviour::PatrolState::OnUpdate() {
  host.LookAtLerp(SteeringTarget(host), LookLerp);
  if (host.CanChangeStateToAttack()) {
    host.ChangeState(host.attackState.get());
    return;
  }
  if (host.CanChangeStateToChase()) {
    host.ChangeState(host.chaseState.get());
    return;
  }
  if (host.CanChangeStateToSearch()) {
    host.ChangeState(host.searchState.get());
    return;
  }
  if (!IsNearDestination() || host.waypoints.empty()) return;
  const int count = static_cast<int>(host.waypoints.size());
  const int current = destinationIndex % count;
  const float wait = host.waypoints[static_cast<size_t>(current)].WaitTime;
  destinationIndex = (current + 1) % count;
  Stop();
  UpdateDestination(destinationIndex);
  MoveAfterTime(wait);
}

void ZombieBehaviour::PatrolState::Move() {
  host.ResumeNavMeshAgent();
  host.SetAnimatorBool(WalkHash, true);
}

void ZombieBehaviour::PatrolState::Stop() {
  host.StopNavMeshAgent();
  host.SetAnimatorBool(WalkHash, false);
}

void ZombieBehaviour::PatrolState::UpdateDestination(int index) {
  Engine::NavAgent* agent = host.navmeshAgent.Get();
  if (!agent || host.waypoints.empty() || index < 0) return;
  if (const Engine::Node* point = host.waypoints[static_cast<size_t>(index) % host.waypoints.size()].Destination.Get())
    agent->SetDestination(point->Position());
}

void ZombieBehaviour::PatrolState::MoveAfterTime(float time) {
  host.Sequence({host.Delay(time), host.OnFinish([this] { Move(); })}).SetId(WaitSequenceID);
}

bool ZombieBehaviour::PatrolState::IsNearDestination() const {
  const Engine::NavAgent* agent = host.navmeshAgent.Get();
  if (!agent) return false;
  return Vector3::Distance(agent->Destination(), host.GetNode().Position()) < MinStopDistance;
}

// --- search ----------------------------------------------------------------------------------

void ZombieBehaviour::SearchState::OnEnter() {
  SetSpeed(host, MaxRunSpeed);
  host.ResumeNavMeshAgent();
  host.SetAnimatorBool(RunHash, true);
  RecalculateDestination();
  expiredTimeToAttackState = timeToStop;
}

void ZombieBehaviour::SearchState::OnExit() { host.SetAnimatorBool(RunHash, false); }

void ZombieBehaviour::SearchState::OnUpdate() {
  host.LookAtLerp(SteeringTarget(host), LookLerp);
  if (CanChangeStateToIdle()) host.ChangeState(host.idleState.get());
  else if (CanChangeStateToAttack()) host.ChangeState(host.attackState.get());
  else if (host.CanChangeStateToChase()) host.ChangeState(host.chaseState.get());
  else if (IsNeedRecalculation()) RecalculateDestination();
}

void ZombieBehaviour::SearchState::RecalculateDestination() {
  if (!host.player) return;
  playerPosition = EnemyPerception::PlayerPosition(*host.player);
  if (Engine::NavAgent* agent = host.navmeshAgent.Get()) agent->SetDestination(playerPosition);
}

bool ZombieBehaviour::SearchState::CanChangeStateToIdle() {
  return Vector3::Distance(playerPosition, host.GetNode().Position()) <= stopDistance &&
         (!host.IsPlayerNoticedByRaycast() || host.GetDistanceToPlayer() >= host.playerDetectionRadius);
}

bool ZombieBehaviour::SearchState::CanChangeStateToAttack() {
  if (host.CanChangeStateToAttack())
    expiredTimeToAttackState -= Engine::Time().gameDelta;
  else
    expiredTimeToAttackState = timeToStop;
  return expiredTimeToAttackState < 0;
}

bool ZombieBehaviour::SearchState::IsNeedRecalculation() {
  return host.IsPlayerNoiseDetected() && !host.IsPlayerNoticedByRaycast();
}

// --- chase -----------------------------------------------------------------------------------

void ZombieBehaviour::ChaseState::OnEnter() {
  SetSpeed(host, MaxRunSpeed);
  host.SetAnimatorBool(RunHash, true);
  host.ResumeNavMeshAgent();
  UpdateDestination();
}

void ZombieBehaviour::ChaseState::OnExit() { host.SetAnimatorBool(RunHash, false); }

void ZombieBehaviour::ChaseState::OnUpdate() {
  host.LookAtLerp(SteeringTarget(host), LookLerp);
  if (host.CanChangeStateToAttack()) host.ChangeState(host.attackState.get());
  else if (IsPlayerLost()) host.ChangeState(host.searchState.get());
  else if (Engine::Time().frameCount % 4 == 0) UpdateDestination();
}

void ZombieBehaviour::ChaseState::UpdateDestination() {
  if (!host.player) return;
  if (Engine::NavAgent* agent = host.navmeshAgent.Get())
    agent->SetDestination(EnemyPerception::PlayerPosition(*host.player));
}

bool ZombieBehaviour::ChaseState::IsPlayerLost() {
  return !host.IsPlayerNoticedByRaycast() || host.GetDistanceToPlayer() > host.playerDetectionRadius;
}

// --- attack ----------------------------------------------------------------------------------

void ZombieBehaviour::AttackState::OnEnter() {
  host.SetAnimatorBool(AttackHash, true);
  host.StopNavMeshAgent();
}

void ZombieBehaviour::AttackState::OnExit() { host.SetAnimatorBool(AttackHash, false); }

void ZombieBehaviour::AttackState::OnUpdate() {
  // No turning and no firing: the attack clip delivers the blows through OnAttack.
  if (host.CanChangeStateToChase()) host.ChangeState(host.chaseState.get());
  else if (IsPlayerLost()) host.ChangeState(host.searchState.get());
}

bool ZombieBehaviour::AttackState::IsPlayerLost() { return !host.IsPlayerNoticedByRaycast(); }

// --- death -----------------------------------------------------------------------------------

void ZombieBehaviour::DeathState::OnEnter() {
  if (Engine::CharacterController* controller = host.characterController.Get()) controller->SetEnabled(false);
  if (Engine::NavAgent* agent = host.navmeshAgent.Get()) agent->SetEnabled(false);
  if (Engine::Animator* animator = host.animator.Get()) animator->SetTrigger(DeathHash);
  host.onDied.Call();
  Events::ZobmieKilled.Call(&host);
  if (Engine::ParticleSystem* blood = host.bloodEffect.Get()) blood->GetNode().RemoveAfter(blood->duration);
  host.GetNode().RemoveAfter(host.dieTime);
}

// --- player died -----------------------------------------------------------------------------

void ZombieBehaviour::PlayerDiedState::OnEnter() {
  host.StopNavMeshAgent();
  host.SetAnimatorBool(WalkHash, false);
  host.SetAnimatorBool(RunHash, false);
  host.SetAnimatorBool(AttackHash, false);
}

}  // namespace Brakka
