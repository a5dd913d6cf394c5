#include "game/enemies/ZombieBehaviourStates.h"

namespace Brakka {

void ZombieBehaviour::AttackState::OnEnter() {
  host.SetAnimatorBool(AttackHash, true);
  host.StopNavMeshAgent();
}

void ZombieBehaviour::AttackState::OnExit() { host.SetAnimatorBool(AttackHash, false); }

void ZombieBehaviour::AttackState::OnUpdate() {
  // No turning and no firing: the attack clip delivers the blows through OnAttack.
  host.CheckAttackTransitions();
}

bool ZombieBehaviour::AttackState::IsPlayerLost() { return !host.IsPlayerNoticedByRaycast(); }

}  // namespace Brakka
