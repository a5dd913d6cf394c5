/*
 * Gives the shared enemy core its zombie-specific speeds, animator parameters, events and melee
 * strike. BeforeFirstState wires the attack clip's event to OnAttack; each blow then queries a
 * sphere placed relative to the zombie and hands the player a Damage record. That record carries
 * the zombie's node as its source, from which StrikingZombie finds the zombie again. The walk and
 * run flags are shared between ShowGait, which sets them, and EndGait, which clears them when a
 * gait is left.
 */
#include "game/enemies/ZombieBehaviour.h"

#include "engine/core/Node.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "game/combat/Attackers.h"
#include "game/combat/PlayerTarget.h"
#include "game/enemies/EnemyCoreStates.h"
#include "game/enemies/ZombieBehaviourStates.h"
#include "game/framework/Events.h"
#include "game/gamestate/Layers.h"

namespace Brakka {

using Engine::Vector3;
using Vessik::Core::Events;

ZombieBehaviour::ZombieBehaviour() = default;

// attackState is left out because a state is bound to its own zombie; a copy creates its own
// through CreateAttackState. The overlap buffer is only scratch space.
ZombieBehaviour::ZombieBehaviour(const ZombieBehaviour& o)
    : EnemyCore(o),
      fov(o.fov),
      playerDetectionRadius(o.playerDetectionRadius),
      visionPosition(o.visionPosition),
      visionLayers(o.visionLayers),
      damage(o.damage),
      AttackSphereRadius(o.AttackSphereRadius),
      AttackSphereOffset(o.AttackSphereOffset),
      waypoints(o.waypoints),
      bloodEffect(o.bloodEffect),
      dieTime(o.dieTime) {}

// Defined here, where AttackState is a complete type: the header only declares it, and destroying
// the unique_ptr needs the full definition.
ZombieBehaviour::~ZombieBehaviour() = default;

// --- lifecycle -------------------------------------------------------------------------------

void ZombieBehaviour::OnCreate() { SubscribeToPlayerDied(); }

void ZombieBehaviour::CreateAttackState() { attackState = std::make_unique<AttackState>(*this); }

EnemyCore::State* ZombieBehaviour::AttackingState() { return attackState.get(); }

void ZombieBehaviour::BeforeFirstState() {
  if (Engine::Animator* a = animator.Get()) a->RegisterEvent(AttackEventName, this, &ZombieBehaviour::OnAttack);
}

void ZombieBehaviour::AfterFirstState() { Events::ZombieCreated.Call(this); }

// --- looks -----------------------------------------------------------------------------------

void ZombieBehaviour::SetPace(bool running) {
  if (Engine::NavAgent* agent = navmeshAgent.Get()) agent->speed = running ? MaxRunSpeed : MaxWalkSpeed;
}

void ZombieBehaviour::ShowGait(EnemyGait gait) {
  // Walk and Run each raise only their own flag and do not lower the other, so a change from one
  // to the other relies on EndGait. Stand leaves "Attack" alone, since the attack state sets and
  // clears it; Frozen clears it as well.
  switch (gait) {
    case EnemyGait::Stand:
      SetAnimatorBool(RunHash, false);
      SetAnimatorBool(WalkHash, false);
      return;
    case EnemyGait::Walk: SetAnimatorBool(WalkHash, true); return;
    case EnemyGait::Wait: SetAnimatorBool(WalkHash, false); return;
    case EnemyGait::Run: SetAnimatorBool(RunHash, true); return;
    case EnemyGait::Frozen:
      SetAnimatorBool(WalkHash, false);
      SetAnimatorBool(RunHash, false);
      SetAnimatorBool(AttackHash, false);
      return;
  }
}

// Only walking and running have a flag to take back; for the other gaits this does nothing.
void ZombieBehaviour::EndGait(EnemyGait gait) {
  if (gait == EnemyGait::Walk) SetAnimatorBool(WalkHash, false);
  if (gait == EnemyGait::Run) SetAnimatorBool(RunHash, false);
}

void ZombieBehaviour::SetAnimatorBool(int id, bool value) {
  if (Engine::Animator* a = animator.Get()) a->SetBool(id, value);
}

void ZombieBehaviour::PlayDeath() {
  if (Engine::Animator* a = animator.Get()) a->SetTrigger(DeathHash);
}

Engine::ParticleSystem* ZombieBehaviour::Blood() const { return bloodEffect.Get(); }

void ZombieBehaviour::AnnounceDeath() { Events::ZobmieKilled.Call(this); }

// --- the strike ------------------------------------------------------------------------------

Vector3 ZombieBehaviour::AttackSphereCentre() const {
  const Engine::Node& node = GetNode();
  // The offset is turned but not scaled by the node. With the default offset (0, 1, 1), a zombie
  // at (2, 0, 3) turned 90 degrees from +Z toward +X strikes around (3, 1, 3).
  return node.Position() + node.Rotation() * AttackSphereOffset;
}

void ZombieBehaviour::OnAttack() {
  // The layer number is looked up on the first strike and then shared by all zombies.
  static const int playerLayer = Engine::Layers::NameToLayer(Layers::Player);
  Engine::Physics::Current().OverlapSphere(AttackSphereCentre(), AttackSphereRadius, overlaps_,
                                           Engine::LayerMask::Of(playerLayer));
  // A blow that reaches nobody ends here; front() below needs at least one element.
  if (overlaps_.empty()) return;
  // Only the player is struck, and only through its own collider's node.
  if (PlayerTarget* target = overlaps_.front()->GetNode().GetComponent<PlayerTarget>())
    target->TakeDamage(StrikeDamage(*this, target->TargetNode().Position()));
}

// `point` is the player's node position, not the contact point, and the direction is the way the
// zombie faces, not the line to the player.
Damage StrikeDamage(const ZombieBehaviour& zombie, Vector3 point) {
  Engine::Node& node = zombie.GetNode();
  return {zombie.damage, DamageKind::Strike, node, point, node.Forward()};
}

// Returns nullptr when the source node is gone or carries no ZombieBehaviour, so callers must
// check the result.
ZombieBehaviour* StrikingZombie(const Damage& hit) {
  const Engine::Node* source = hit.source.Get();
  return source ? source->GetComponent<ZombieBehaviour>() : nullptr;
}

// --- fields ----------------------------------------------------------------------------------

void ZombieBehaviour::VisitFields(Engine::FieldVisitor& v) {
  v("fov", fov);
  v("playerDetectionRadius", playerDetectionRadius);
  v("visionPosition", visionPosition);
  v("damage", damage);
  v("AttackSphereRadius", AttackSphereRadius);
  v("AttackSphereOffset", AttackSphereOffset);
  for (Waypoint& w : waypoints) {
    v("waypoints.Destination", w.Destination);
    v("waypoints.WaitTime", w.WaitTime);
  }
  v("bloodEffect", bloodEffect);
  v("dieTime", dieTime);
  EnemyCore::VisitFields(v);
}

void ZombieBehaviour::Validate() {
  if (playerDetectionRadius < 0) playerDetectionRadius = 0;
  if (dieTime < 0) dieTime = 0;
}

}  // namespace Brakka
