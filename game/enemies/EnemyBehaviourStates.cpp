/*
 * Keeps a soldier firing at the player from a standing or strafing stance. Each frame the shared
 * transition checks come first; if the state stays, the soldier turns to the aim point and asks
 * the weapon to fire. A shot that goes off also schedules when the aim point stops following the
 * player. The strafing variant reuses this and adds sideways movement, whose direction a looping
 * sequence flips.
 */
#include "game/enemies/EnemyBehaviourStates.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "game/enemies/EnemyWeapon.h"

namespace Brakka {

using Engine::Vector3;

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
  if (host.CheckAttackTransitions()) return;
  AimAndFire();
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
  // While the aim is held, the soldier goes on turning and firing at the spot the player occupied
  // when last followed.
  if (!canLookAtPlayer || !host.player) return lastShootPoint;
  lastShootPoint =
      host.PlayerPosition() + (host.player->IsTargetCrouching() ? playerCrouchOffset : playerStandOffset);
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
  // The loop has no end of its own, so leaving must kill it by id, or it would go on flipping the
  // strafe parameter in other states.
  host.KillSequence(attackMotionSequence, false);
}

void EnemyBehaviour::StrafeAttackState::OnUpdate() {
  AttackState::OnUpdate();
  // Taken even on the frame the update above left the state.
  if (Engine::CharacterController* controller = host.characterController.Get())
    controller->Move(host.GetNode().Right() * (moveDirection * strafeSpeed * Engine::Time().gameDelta));
}

void EnemyBehaviour::StrafeAttackState::MoveLeftRight() {
  if (host.AI_Behaviour.AttackMotion != Brakka::AttackMotion::Strafe) return;
  // The flip comes before the wait, so from the initial direction 1 the first leg goes to -1. At
  // speed 3 a leg of 0.8 seconds covers 2.4 metres.
  host.Sequence({host.OnFinish([this] {
                   moveDirection = -moveDirection;
                   host.SetStrafeAnimatorParameter(moveDirection);
                 }),
                 host.Delay(strafeTime)})
      .SetLoops(-1)
      .SetId(attackMotionSequence);
}

}  // namespace Brakka
