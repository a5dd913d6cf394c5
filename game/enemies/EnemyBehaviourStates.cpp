#include "game/enemies/EnemyBehaviourStates.h"

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/EnemyPerception.h"
#include "game/enemies/EnemyWeapon.h"
#include "game/framework/Events.h"
#include "game/player/PlayerBehaviour.h"

namespace Brakka {

using Engine::Vector3;
using Vessik::Core::Events;

namespace {
// Where the agent heads next: the next corner of its path, or where it stands.
Vector3 SteeringTarget(const EnemyBehaviour& host) {
  if (const Engine::NavAgent* agent = host.navmeshAgent.Get()) return agent->SteeringTarget();
  return host.GetNode().Position();
}
float DeltaTime() { return Engine::Time().gameDelta; }
}  // namespace

// --- idle ------------------------------------------------------------------------------------

void EnemyBehaviour::IdleState::OnEnter() {
  host.StopNavMeshAgent();
  host.SetForwardAnimatorParameter(0);
  host.SetStrafeAnimatorParameter(0);
}

void EnemyBehaviour::IdleState::OnUpdate() {
  if (host.CanChangeStateToSearch()) host.ChangeState(host.searchState.get());
  else if (host.CanChangeStateToChase()) host.ChangeState(host.chaseState.get());
  else if (host.CanChangeStateToAttack()) host.ChangeState(host.attackState.get());
}

// --- patrol ----------------------------------------------------------------------------------

void EnemyBehaviour::PatrolState::OnEnter() {
  host.SetRunSpeed();
  UpdateDestination(destinationIndex);
  Move();
}

void EnemyBehaviour::PatrolState::OnExit() { host.KillSequence(WaitSequenceID, false); }

void EnemyBehaviour::PatrolState::OnUpdate() {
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
  if (!IsNearDestination()) return;
  const auto& waypoints = host.PatrollingSettings.Waypoints;
  if (waypoints.empty()) return;
  const int count = static_cast<int>(waypoints.size());
  // A route replaced by a shorter one can leave the index past its end: wrap it.
  const int current = destinationIndex % count;
  const float wait = waypoints[static_cast<size_t>(current)].WaitTime;
  destinationIndex = (current + 1) % count;
  Stop();
  UpdateDestination(destinationIndex);
  MoveAfterTime(wait);
}

void EnemyBehaviour::PatrolState::Move() {
  host.ResumeNavMeshAgent();
  host.SetForwardAnimatorParameter(1);
  host.SetStrafeAnimatorParameter(0);
}

void EnemyBehaviour::PatrolState::Stop() {
  host.StopNavMeshAgent();
  host.SetForwardAnimatorParameter(0);
}

void EnemyBehaviour::PatrolState::UpdateDestination(int index) {
  const auto& waypoints = host.PatrollingSettings.Waypoints;
  Engine::NavAgent* agent = host.navmeshAgent.Get();
  if (!agent || waypoints.empty() || index < 0) return;
  if (const Engine::Node* point = waypoints[static_cast<size_t>(index) % waypoints.size()].Destination.Get())
    agent->SetDestination(point->Position());
}

void EnemyBehaviour::PatrolState::MoveAfterTime(float time) {
  host.Sequence({host.Delay(time), host.OnFinish([this] { Move(); })}).SetId(WaitSequenceID);
}

bool EnemyBehaviour::PatrolState::IsNearDestination() const {
  const Engine::NavAgent* agent = host.navmeshAgent.Get();
  if (!agent) return false;
  return Vector3::Distance(agent->Destination(), host.GetNode().Position()) < MinStopDistance;
}

// --- search ----------------------------------------------------------------------------------

void EnemyBehaviour::SearchState::OnEnter() {
  host.SetRunSpeed();
  host.ResumeNavMeshAgent();
  host.SetForwardAnimatorParameter(1);
  host.SetStrafeAnimatorParameter(0);
  RecalculateDestination();
  expiredTimeToAttackState = timeToStop;
}

void EnemyBehaviour::SearchState::OnUpdate() {
  host.LookAtLerp(SteeringTarget(host), LookLerp);
  if (CanChangeStateToIdle()) host.ChangeState(host.idleState.get());
  else if (CanChangeStateToAttack()) host.ChangeState(host.attackState.get());
  else if (host.CanChangeStateToChase()) host.ChangeState(host.chaseState.get());
  else if (IsNeedRecalculation()) RecalculateDestination();
}

void EnemyBehaviour::SearchState::RecalculateDestination() {
  if (!host.player) return;
  playerPosition = EnemyPerception::PlayerPosition(*host.player);
  if (Engine::NavAgent* agent = host.navmeshAgent.Get()) agent->SetDestination(playerPosition);
}

bool EnemyBehaviour::SearchState::CanChangeStateToIdle() {
  return Vector3::Distance(playerPosition, host.GetNode().Position()) <= stopDistance &&
         (!host.IsPlayerNoticedByRaycast() || host.GetDistanceToPlayer() >= host.MaxPlayerDetectionRadius);
}

bool EnemyBehaviour::SearchState::CanChangeStateToAttack() {
  if (host.CanChangeStateToAttack())
    expiredTimeToAttackState -= DeltaTime();
  else
    expiredTimeToAttackState = timeToStop;
  return expiredTimeToAttackState < 0;
}

bool EnemyBehaviour::SearchState::IsNeedRecalculation() {
  return host.IsPlayerNoiseDetected() && !host.IsPlayerNoticedByRaycast();
}

// --- chase -----------------------------------------------------------------------------------

void EnemyBehaviour::ChaseState::OnEnter() {
  host.SetRunSpeed();
  host.SetForwardAnimatorParameter(1);
  host.SetStrafeAnimatorParameter(0);
  host.ResumeNavMeshAgent();
  UpdateDestination();
}

void EnemyBehaviour::ChaseState::OnUpdate() {
  host.LookAtLerp(SteeringTarget(host), LookLerp);
  if (host.CanChangeStateToAttack()) host.ChangeState(host.attackState.get());
  else if (IsPlayerLost()) host.ChangeState(host.searchState.get());
  else if (Engine::Time().frameCount % 4 == 0) UpdateDestination();
}

void EnemyBehaviour::ChaseState::UpdateDestination() {
  if (!host.player) return;
  if (Engine::NavAgent* agent = host.navmeshAgent.Get())
    agent->SetDestination(EnemyPerception::PlayerPosition(*host.player));
}

bool EnemyBehaviour::ChaseState::IsPlayerLost() {
  return !host.IsPlayerNoticedByRaycast() || host.GetDistanceToPlayer() > host.MaxPlayerDetectionRadius;
}

// --- attack ----------------------------------------------------------------------------------

void EnemyBehaviour::AttackState::OnEnter() {
  host.SetForwardAnimatorParameter(0);
  host.SetStrafeAnimatorParameter(0);
  host.StopNavMeshAgent();
  host.updateSpineIK = true;
  canLookAtPlayer = true;
}

void EnemyBehaviour::AttackState::OnExit() { host.updateSpineIK = false; }

void EnemyBehaviour::AttackState::OnUpdate() {
  if (CheckTransitions()) return;
  AimAndFire();
}

bool EnemyBehaviour::AttackState::CheckTransitions() {
  if (host.CanChangeStateToChase()) {
    host.ChangeState(host.chaseState.get());
    return true;
  }
  if (!IsPlayerLost()) return false;
  if (host.AI_Behaviour.SearchSettings == Brakka::SearchSettings::Search)
    host.ChangeState(host.searchState.get());
  else if (host.HasWaypoints())
    host.ChangeState(host.patrolState.get());
  else
    host.ChangeState(host.idleState.get());
  return true;
}

void EnemyBehaviour::AttackState::AimAndFire() {
  const Vector3 point = GetShootPoint();
  host.LookAtLerp(point, LookLerp);
  host.spineIKLookAt = point;
  EnemyWeapon* weapon = host.WeaponSettings.Weapon.Get();
  if (!weapon || !weapon->Fire(point)) return;
  canLookAtPlayer = true;
  // Never cancelled: a clear scheduled in one attack phase may land early in the next.
  host.DelayAction(
      weapon->ShootFrequency - host.WeaponSettings.TimeBeforeShot, [this] { canLookAtPlayer = false; }, false);
}

bool EnemyBehaviour::AttackState::IsPlayerLost() { return !host.IsPlayerNoticedByRaycast(); }

Vector3 EnemyBehaviour::AttackState::GetShootPoint() {
  if (!canLookAtPlayer || !host.player) return lastShootPoint;
  const PlayerBehaviour& target = *host.player;
  lastShootPoint = EnemyPerception::PlayerPosition(target) +
                   (EnemyPerception::PlayerCrouches(target) ? playerCrouchOffset : playerStandOffset);
  return lastShootPoint;
}

// --- strafing attack -------------------------------------------------------------------------

void EnemyBehaviour::StrafeAttackState::OnEnter() {
  AttackState::OnEnter();
  host.updateSpineIK = false;
  MoveLeftRight();
}

void EnemyBehaviour::StrafeAttackState::OnExit() {
  host.updateSpineIK = false;
  host.KillSequence(attackMotionSequence, false);
}

void EnemyBehaviour::StrafeAttackState::OnUpdate() {
  AttackState::OnUpdate();
  // Taken even on the frame the update above left the state.
  if (Engine::CharacterController* controller = host.characterController.Get())
    controller->Move(host.GetNode().Right() * (moveDirection * strafeSpeed * DeltaTime()));
}

void EnemyBehaviour::StrafeAttackState::MoveLeftRight() {
  if (host.AI_Behaviour.AttackMotion != Brakka::AttackMotion::Strafe) return;
  host.Sequence({host.OnFinish([this] {
                   moveDirection = -moveDirection;
                   host.SetStrafeAnimatorParameter(moveDirection);
                 }),
                 host.Delay(strafeTime)})
      .SetLoops(-1)
      .SetId(attackMotionSequence);
}

// --- death -----------------------------------------------------------------------------------

void EnemyBehaviour::DeathState::OnEnter() {
  if (Engine::CharacterController* controller = host.characterController.Get()) controller->SetEnabled(false);
  if (Engine::NavAgent* agent = host.navmeshAgent.Get()) agent->SetEnabled(false);

  if (host.DeathSettings.IsRagdolled) {
    if (Engine::Animator* animator = host.animator.Get()) animator->SetEnabled(false);
    for (Engine::Rigidbody* body : host.GetNode().GetComponentsInChildren<Engine::Rigidbody>(true))
      body->isKinematic = false;
  } else {
    host.SetForwardAnimatorParameter(0);
    host.SetStrafeAnimatorParameter(0);
    if (Engine::Animator* animator = host.animator.Get()) animator->SetTrigger(host.AnimatorParameters.DieHash);
  }

  for (const Engine::Ref<Engine::Node>& item : host.DeathSettings.Items) {
    if (Engine::Node* node = item.Get()) {
      node->SetActive(true);
      node->SetParent(nullptr, true);
    }
  }

  host.onDied.Call();
  Events::EnemyKilled.Call(&host);

  if (Engine::ParticleSystem* blood = host.BloodEffect.Get()) blood->GetNode().RemoveAfter(blood->duration);
  host.GetNode().RemoveAfter(host.DeathSettings.EnemyDieTime);
}

// --- player died -----------------------------------------------------------------------------

void EnemyBehaviour::PlayerDiedState::OnEnter() {
  host.StopNavMeshAgent();
  host.SetForwardAnimatorParameter(0);
  host.SetStrafeAnimatorParameter(0);
}

}  // namespace Brakka
