/*
 * Supplies the soldier's side of the enemy that EnemyCore drives: its attack state, its animation,
 * its death and its tuning checks. Gait changes become tweens of two animator parameters, each
 * under its own sequence id so that one can be replaced without stopping the other. The spine is
 * turned after the frame's updates, from a flag and a target point held in the object. Rigid
 * bodies stay kinematic from the start until a ragdoll death releases them.
 */
#include "game/enemies/EnemyBehaviour.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/EnemyBehaviourStates.h"
#include "game/enemies/EnemyCoreStates.h"
#include "game/enemies/EnemyRagdoll.h"
#include "game/enemies/EnemyWeapon.h"
#include "game/framework/Events.h"

namespace Brakka {

using Engine::Vector3;
using Vessik::Core::Events;

namespace {
constexpr const char* kTimeBeforeShotMessage =
    "TimeBeforeShot has to be more or equal 0 and less than EnemyWeapon.shootFrequency. It is a delay that used to "
    "stop Enemy from tracking player before shoot.";
}  // namespace

// The constructors and destructor are defined here because the header only forward-declares
// AttackState, and std::unique_ptr needs the complete type to delete it.
EnemyBehaviour::EnemyBehaviour() = default;

// attackState, updateSpineIK and spineIKLookAt are left out on purpose: the state is built around
// one particular soldier, so a copy must create its own. A new editor field has to be added to
// this list by hand, or copies silently get its default.
EnemyBehaviour::EnemyBehaviour(const EnemyBehaviour& o)
    : EnemyCore(o),
      VisionSettings(o.VisionSettings),
      PatrollingSettings(o.PatrollingSettings),
      WeaponSettings(o.WeaponSettings),
      DeathSettings(o.DeathSettings),
      AI_Behaviour(o.AI_Behaviour),
      SettingsIK(o.SettingsIK),
      AnimatorParameters(o.AnimatorParameters),
      InnerAttackRadius(o.InnerAttackRadius),
      OuterAttackRadius(o.OuterAttackRadius),
      MaxPlayerDetectionRadius(o.MaxPlayerDetectionRadius),
      BloodEffect(o.BloodEffect) {}

EnemyBehaviour::~EnemyBehaviour() = default;

// --- lifecycle -------------------------------------------------------------------------------

void EnemyBehaviour::CreateAttackState() {
  // AttackMotion is read only when the state is created; changing it afterwards leaves the
  // existing state in place.
  if (AI_Behaviour.AttackMotion != Brakka::AttackMotion::None)
    attackState = std::make_unique<StrafeAttackState>(*this);
  else
    attackState = std::make_unique<AttackState>(*this);
}

// The soldier keeps ownership; the result is null until CreateAttackState has run.
EnemyCore::State* EnemyBehaviour::AttackingState() { return attackState.get(); }

void EnemyBehaviour::AfterFirstState() {
  // Kinematic bodies are not moved by forces or gravity, so physics does not pull at the animated
  // skeleton. PlayDeath undoes this for a ragdoll.
  for (Engine::Rigidbody* body : GetNode().GetComponentsInChildren<Engine::Rigidbody>(true)) body->isKinematic = true;
  Events::EnemyCreated.Call(this);
  SubscribeToPlayerDied();
}

void EnemyBehaviour::OnAfterFrame() { UpdateSpineIK(); }

// --- looks -----------------------------------------------------------------------------------

void EnemyBehaviour::ShowGait(EnemyGait gait) {
  switch (gait) {
    case EnemyGait::Stand:
    case EnemyGait::Frozen:
      SetForwardAnimatorParameter(0);
      SetStrafeAnimatorParameter(0);
      return;
    case EnemyGait::Walk:
    case EnemyGait::Run:
      SetForwardAnimatorParameter(1);
      SetStrafeAnimatorParameter(0);
      return;
    // Unlike Stand, this leaves the strafe parameter, and any tween running on it, alone.
    case EnemyGait::Wait: SetForwardAnimatorParameter(0); return;
  }
}

void EnemyBehaviour::PlayDeath() {
  if (DeathSettings.IsRagdolled) {
    // The animator goes off first, otherwise it would keep posing the bones that physics is about
    // to move.
    if (Engine::Animator* a = animator.Get()) a->SetEnabled(false);
    // The skeleton's own bodies, when the rig gave it one, made before the loop below.
    if (auto* ragdoll = GetNode().GetComponent<EnemyRagdoll>()) ragdoll->GoLimp();
    for (Engine::Rigidbody* body : GetNode().GetComponentsInChildren<Engine::Rigidbody>(true))
      body->isKinematic = false;
  } else {
    // Both movement parameters are eased to 0 alongside the death trigger, so the walk values do
    // not linger under the death animation.
    SetForwardAnimatorParameter(0);
    SetStrafeAnimatorParameter(0);
    if (Engine::Animator* a = animator.Get()) a->SetTrigger(AnimatorParameters.DieHash);
  }
  // Runs for both kinds of death. Detaching the items takes them out of the soldier's hierarchy,
  // so they are not removed along with its node after EnemyDieTime. Empty references are skipped.
  for (const Engine::Ref<Engine::Node>& item : DeathSettings.Items) {
    if (Engine::Node* node = item.Get()) {
      node->SetActive(true);
      node->SetParent(nullptr, true);
    }
  }
}

Engine::ParticleSystem* EnemyBehaviour::Blood() const { return BloodEffect.Get(); }

void EnemyBehaviour::AnnounceDeath() { Events::EnemyKilled.Call(this); }

void EnemyBehaviour::TweenAnimatorFloat(const char* id, const std::string& name, float value) {
  // The old sequence is stopped before the new one is built, otherwise two tweens would write the
  // same parameter. This happens even when there is no animator to tween.
  KillSequence(id, false);
  // The callables capture this handle by value rather than the soldier, and test it on every call
  // because the animator can disappear while the tween runs.
  Engine::Ref<Engine::Animator> target = animator;
  if (!target) return;
  // The parameter by its id: the tween's callables then hold a handle and a number,
  // which they keep in place (no copy of the name, no allocation per gait change).
  const int param = Engine::Animator::ParameterId(name);
  auto get = [target, param] { return target ? target->GetFloat(param) : 0.0f; };
  auto set = [target, param](float v) {
    if (target) target->SetFloat(param, v);
  };
  // The id is what lets the next call for the same parameter find and kill this sequence.
  Sequence({Engine::Tweens::Float(get, set, value, AnimatorParameterTweenTime, target)}).SetId(id);
}

void EnemyBehaviour::SetForwardAnimatorParameter(float value) {
  TweenAnimatorFloat(forwardAnimParamSequenceID, AnimatorParameters.ForwardHash, value);
}

void EnemyBehaviour::SetStrafeAnimatorParameter(float value) {
  TweenAnimatorFloat(strafeAnimParamSequenceID, AnimatorParameters.StrafeHash, value);
}

void EnemyBehaviour::SetRunSpeed() {
  if (Engine::NavAgent* agent = navmeshAgent.Get()) {
    agent->speed = MaxRunSpeed;
    agent->acceleration = MaxRunAcceleration;
  }
}

void EnemyBehaviour::UpdateSpineIK() {
  if (!updateSpineIK) return;
  Engine::Node* spine = SettingsIK.Spine.Get();
  if (!spine) return;
  // LookAt sets the rotation afresh each frame, and the local offset is then added on top. The
  // order matters: RotateLocal alone would add SpineRotation again to whatever rotation the bone
  // already had.
  spine->LookAt(spineIKLookAt, Vector3::Up());
  spine->RotateLocal(SettingsIK.SpineRotation);
}

// --- route -----------------------------------------------------------------------------------

void EnemyBehaviour::OnLoad(std::span<const Engine::Ref<Engine::Node>> FindablewayPoint) {
  // Every old entry is replaced, and an empty span clears the route. The list is sized up front,
  // so a missing node keeps its slot with no Destination: three nodes with the second missing
  // still give three waypoints.
  PatrollingSettings.Waypoints.assign(FindablewayPoint.size(), WaypointBase{});
  for (size_t i = 0; i < FindablewayPoint.size(); ++i) {
    if (Engine::Node* node = FindablewayPoint[i].Get())
      PatrollingSettings.Waypoints[i].Destination = node;
    else
      Engine::Log::Error("Exception : the waypoint object at index " + std::to_string(i) +
                         " is missing (never set, or removed).");
    Engine::Log::Info("i : " + std::to_string(i));
  }
}

// --- fields ----------------------------------------------------------------------------------

void EnemyBehaviour::VisitFields(Engine::FieldVisitor& v) {
  v("VisionSettings.fov", VisionSettings.fov);
  v("VisionSettings.VisionPosition", VisionSettings.VisionPosition);
  // Every waypoint reports the same two names, so entries can be told apart only by their order.
  // The loop covers the waypoints that already exist; visiting does not add any.
  for (WaypointBase& w : PatrollingSettings.Waypoints) {
    v("PatrollingSettings.Waypoints.Destination", w.Destination);
    v("PatrollingSettings.Waypoints.WaitTime", w.WaitTime);
  }
  v("WeaponSettings.Weapon", WeaponSettings.Weapon);
  v("WeaponSettings.TimeBeforeShot", WeaponSettings.TimeBeforeShot);
  v("DeathSettings.IsRagdolled", DeathSettings.IsRagdolled);
  v("DeathSettings.EnemyDieTime", DeathSettings.EnemyDieTime);
  for (auto& item : DeathSettings.Items) v("DeathSettings.Items", item);
  v("SettingsIK.Spine", SettingsIK.Spine);
  v("SettingsIK.SpineRotation", SettingsIK.SpineRotation);
  v("AnimatorParameters.ForwardHash", AnimatorParameters.ForwardHash);
  v("AnimatorParameters.StrafeHash", AnimatorParameters.StrafeHash);
  v("AnimatorParameters.DieHash", AnimatorParameters.DieHash);
  v("InnerAttackRadius", InnerAttackRadius);
  v("OuterAttackRadius", OuterAttackRadius);
  v("MaxPlayerDetectionRadius", MaxPlayerDetectionRadius);
  v("BloodEffect", BloodEffect);
  EnemyCore::VisitFields(v);
}

// The order of the checks matters: negative radii are raised to 0 first, then inner and outer are
// put in order, and the detection radius is fitted to the corrected pair last.
void EnemyBehaviour::Validate() {
  if (WeaponSettings.TimeBeforeShot < 0) {
    WeaponSettings.TimeBeforeShot = 0;
    Engine::Log::Error(kTimeBeforeShotMessage);
  } else if (const EnemyWeapon* weapon = WeaponSettings.Weapon.Get();
             weapon && WeaponSettings.TimeBeforeShot > weapon->ShootFrequency) {
    // Only a delay above the weapon's ShootFrequency is cut down; an equal one passes. Without a
    // weapon there is no upper limit to check.
    WeaponSettings.TimeBeforeShot = weapon->ShootFrequency;
    Engine::Log::Error(kTimeBeforeShotMessage);
  }
  if (InnerAttackRadius < 0) {
    InnerAttackRadius = 0;
    Engine::Log::Error("InnerAttackRadius must be more than 0.");
  }
  if (OuterAttackRadius < 0) {
    OuterAttackRadius = 0;
    Engine::Log::Error("OuterAttackRadius must be more than 0.");
  }
  // The second assignment reads the inner radius just changed: inner 50 and outer 40 become 40 and
  // 40.1. Equal radii are also spread apart, so 40 and 40 give the same result.
  if (InnerAttackRadius >= OuterAttackRadius) {
    InnerAttackRadius = OuterAttackRadius;
    OuterAttackRadius = InnerAttackRadius + 0.1f;
    Engine::Log::Error("InnerAttackRadius must be less than OuterAttackRadius.");
  }
  // Equality counts as too small here. With radii 40 and 40.1, a detection radius of 40 becomes
  // 40.2, just beyond the larger one.
  if (MaxPlayerDetectionRadius <= InnerAttackRadius || MaxPlayerDetectionRadius <= OuterAttackRadius) {
    MaxPlayerDetectionRadius = std::max(InnerAttackRadius, OuterAttackRadius) + 0.1f;
    Engine::Log::Error("MaxPlayerDetectionRadius must be more than InnerAttackRadius and OuterAttackRadius.");
  }
}

}  // namespace Brakka
