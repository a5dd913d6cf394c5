/*
 * Moves an enemy between standing, patrolling, searching and chasing, and carries out its death or
 * its freeze. Entering a state sets up the agent and gait; the moving states then turn toward the
 * agent's next corner each frame, test their transitions in order and, if none applies, look after
 * the destination. Chase falls back to search when the player is lost, and search gives up into
 * idle. Pace, agent and animator are shared through the host, so each state sets what it needs on
 * entry.
 */
#include "game/enemies/EnemyCoreStates.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CharacterController.h"

namespace Brakka {

using Engine::Vector3;

// --- idle ------------------------------------------------------------------------------------

void EnemyCore::IdleState::OnEnter() {
  host.StopNavMeshAgent();
  host.ShowGait(EnemyGait::Stand);
}

void EnemyCore::IdleState::OnUpdate() {
  // Search requires the sight line to miss the player while the other two require it to show the
  // player, so testing search first cannot take a frame from them.
  if (host.CanChangeStateToSearch()) host.ChangeState(host.searchState.get());
  else if (host.CanChangeStateToChase()) host.ChangeState(host.chaseState.get());
  else if (host.CanChangeStateToAttack()) host.ChangeState(host.AttackingState());
}

// --- patrol ----------------------------------------------------------------------------------

void EnemyCore::PatrolState::OnEnter() {
  host.SetPace(false);
  // The index survives leaving the state, so a patrol taken up again heads for the point it was
  // last bound for.
  UpdateDestination(destinationIndex);
  Move();
}

void EnemyCore::PatrolState::OnExit() {
  host.EndGait(EnemyGait::Walk);
  // A wait still pending would otherwise call Move later, restarting the agent and showing the
  // walk during another state.
  host.KillSequence(WaitSequenceID, false);
}

void EnemyCore::PatrolState::OnUpdate() {
  host.LookAtLerp(host.SteeringTarget(), LookLerp);
  // Each change returns at once, because going on could overwrite the new state's destination with
  // a waypoint.
  if (host.CanChangeStateToAttack()) {
    host.ChangeState(host.AttackingState());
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
  const std::vector<EnemyWaypoint>& waypoints = host.Waypoints();
  if (waypoints.empty()) return;
  const int count = static_cast<int>(waypoints.size());
  // A route replaced by a shorter one can leave the index past its end: wrap it.
  const int current = destinationIndex % count;
  const float wait = waypoints[static_cast<size_t>(current)].WaitTime;
  // Advances and wraps: on a route of 3 points, index 2 is followed by (2 + 1) % 3 = 0.
  destinationIndex = (current + 1) % count;
  Stop();
  // Set before the wait ends, so with the next point beyond MinStopDistance the arrival test turns
  // false and the wait is not scheduled again each frame.
  UpdateDestination(destinationIndex);
  MoveAfterTime(wait);
}

void EnemyCore::PatrolState::Move() {
  host.ResumeNavMeshAgent();
  host.ShowGait(EnemyGait::Walk);
}

void EnemyCore::PatrolState::Stop() {
  host.StopNavMeshAgent();
  host.ShowGait(EnemyGait::Wait);
}

void EnemyCore::PatrolState::UpdateDestination(int index) {
  const std::vector<EnemyWaypoint>& waypoints = host.Waypoints();
  Engine::NavAgent* agent = host.navmeshAgent.Get();
  if (!agent || waypoints.empty() || index < 0) return;
  // OnEnter passes the stored index unwrapped, so it is wrapped here too: 4 on a route of 3 gives
  // point 1. A waypoint without a node leaves the agent's destination as it was.
  if (const Engine::Node* point = waypoints[static_cast<size_t>(index) % waypoints.size()].Destination.Get())
    agent->SetDestination(point->Position());
}

void EnemyCore::PatrolState::MoveAfterTime(float time) {
  host.Sequence({host.Delay(time), host.OnFinish([this] { Move(); })}).SetId(WaitSequenceID);
}

bool EnemyCore::PatrolState::IsNearDestination() const {
  const Engine::NavAgent* agent = host.navmeshAgent.Get();
  if (!agent) return false;
  return Vector3::Distance(agent->Destination(), host.GetNode().Position()) < MinStopDistance;
}

// --- search ----------------------------------------------------------------------------------

void EnemyCore::SearchState::OnEnter() {
  host.SetPace(true);
  host.ResumeNavMeshAgent();
  host.ShowGait(EnemyGait::Run);
  RecalculateDestination();
  expiredTimeToAttackState = timeToStop;
}

void EnemyCore::SearchState::OnExit() { host.EndGait(EnemyGait::Run); }

void EnemyCore::SearchState::OnUpdate() {
  host.LookAtLerp(host.SteeringTarget(), LookLerp);
  if (CanChangeStateToIdle()) host.ChangeState(host.idleState.get());
  else if (CanChangeStateToAttack()) host.ChangeState(host.AttackingState());
  else if (host.CanChangeStateToChase()) host.ChangeState(host.chaseState.get());
  else if (IsNeedRecalculation()) RecalculateDestination();
}

void EnemyCore::SearchState::RecalculateDestination() {
  if (!host.player) return;
  // Remembered because the search ends at this spot, not at wherever the player has moved since.
  playerPosition = host.PlayerPosition();
  if (Engine::NavAgent* agent = host.navmeshAgent.Get()) agent->SetDestination(playerPosition);
}

bool EnemyCore::SearchState::CanChangeStateToIdle() {
  // Arriving is not enough: a player in sight and within the detection radius keeps the search
  // alive until the attack or chase test passes.
  return Vector3::Distance(playerPosition, host.GetNode().Position()) <= stopDistance &&
         (!host.IsPlayerNoticedByRaycast() || host.GetDistanceToPlayer() >= host.DetectionRadius());
}

// Counts time as a side effect, so call it at most once per frame. The attack must stay possible
// without a break for longer than timeToStop; a single frame without it refills the timer.
bool EnemyCore::SearchState::CanChangeStateToAttack() {
  if (host.CanChangeStateToAttack())
    expiredTimeToAttackState -= Engine::Time().gameDelta;
  else
    expiredTimeToAttackState = timeToStop;
  return expiredTimeToAttackState < 0;
}

bool EnemyCore::SearchState::IsNeedRecalculation() {
  // Follows the noise while the player is heard but unseen. Once it fades, the last heard position
  // stays the goal.
  return host.IsPlayerNoiseDetected() && !host.IsPlayerNoticedByRaycast();
}

// --- chase -----------------------------------------------------------------------------------

void EnemyCore::ChaseState::OnEnter() {
  host.SetPace(true);
  host.ShowGait(EnemyGait::Run);
  host.ResumeNavMeshAgent();
  UpdateDestination();
}

void EnemyCore::ChaseState::OnExit() { host.EndGait(EnemyGait::Run); }

void EnemyCore::ChaseState::OnUpdate() {
  host.LookAtLerp(host.SteeringTarget(), LookLerp);
  // The attack test comes first, so a player in reach is attacked before the destination is
  // refreshed, which happens only on every fourth frame.
  if (host.CanChangeStateToAttack()) host.ChangeState(host.AttackingState());
  else if (IsPlayerLost()) host.ChangeState(host.searchState.get());
  else if (Engine::Time().frameCount % 4 == 0) UpdateDestination();
}

void EnemyCore::ChaseState::UpdateDestination() {
  if (!host.player) return;
  if (Engine::NavAgent* agent = host.navmeshAgent.Get()) agent->SetDestination(host.PlayerPosition());
}

bool EnemyCore::ChaseState::IsPlayerLost() {
  // Exactly at the detection radius the chase goes on, matching the <= that lets it begin.
  return !host.IsPlayerNoticedByRaycast() || host.GetDistanceToPlayer() > host.DetectionRadius();
}

// --- death -----------------------------------------------------------------------------------

void EnemyCore::DeathState::OnEnter() {
  // Body and agent are switched off before the kind's death steps, so neither still acts on the
  // enemy during them.
  if (Engine::CharacterController* controller = host.characterController.Get()) controller->SetEnabled(false);
  if (Engine::NavAgent* agent = host.navmeshAgent.Get()) agent->SetEnabled(false);
  host.PlayDeath();
  host.onDied.Call();
  host.AnnounceDeath();
  if (Engine::ParticleSystem* blood = host.Blood()) blood->GetNode().RemoveAfter(blood->duration);
  // The node stays for DieTime seconds, leaving the death steps time to show.
  host.GetNode().RemoveAfter(host.DieTime());
}

// --- player died -----------------------------------------------------------------------------

void EnemyCore::PlayerDiedState::OnEnter() {
  host.StopNavMeshAgent();
  host.ShowGait(EnemyGait::Frozen);
}

}  // namespace Brakka
