#include "game/enemies/EnemyBehaviour.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/EnemyBehaviourStates.h"
#include "game/enemies/EnemyMotion.h"
#include "game/enemies/EnemyPerception.h"
#include "game/enemies/EnemyStates.h"
#include "game/enemies/EnemyWeapon.h"
#include "game/enemies/EnemyDamagable.h"
#include "game/framework/Events.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/bullets/PlayerBullet.h"

namespace Brakka {

using Engine::Vector3;
using Vessik::Core::Events;
namespace Perception = EnemyPerception;

namespace {
constexpr const char* kTimeBeforeShotMessage =
    "TimeBeforeShot has to be more or equal 0 and less than EnemyWeapon.shootFrequency. It is a delay that used to "
    "stop Enemy from tracking player before shoot.";

// The per-frame caches are keyed by the clock's frame count.
int64_t FrameNumber() { return static_cast<int64_t>(Engine::Time().frameCount); }
}  // namespace

EnemyBehaviour::EnemyBehaviour() = default;

EnemyBehaviour::EnemyBehaviour(const EnemyBehaviour& o)
    : Base(o),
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
      BloodEffect(o.BloodEffect),
      hp(o.hp),
      logStateChanges(o.logStateChanges) {}

EnemyBehaviour::~EnemyBehaviour() = default;

// --- lifecycle -------------------------------------------------------------------------------

void EnemyBehaviour::OnStart() {
  idleState = std::make_unique<IdleState>(*this);
  patrolState = std::make_unique<PatrolState>(*this);
  searchState = std::make_unique<SearchState>(*this);
  chaseState = std::make_unique<ChaseState>(*this);
  if (AI_Behaviour.AttackMotion != Brakka::AttackMotion::None)
    attackState = std::make_unique<StrafeAttackState>(*this);
  else
    attackState = std::make_unique<AttackState>(*this);
  deathState = std::make_unique<DeathState>(*this);
  playerDiedState = std::make_unique<PlayerDiedState>(*this);

  Engine::Node& node = GetNode();
  animator = node.GetComponent<Engine::Animator>();
  characterController = node.GetComponent<Engine::CharacterController>();
  navmeshAgent = node.GetComponent<Engine::NavAgent>();
  player = PlayerBehaviour::instance;
  if (!player)
    Engine::Log::Error("EnemyBehaviour: no PlayerBehaviour in the scene; '" + node.name +
                       "' will not perceive anyone. Create the player before the enemies.");

  if (animator) animator->applyRootMotion = false;
  if (navmeshAgent) navmeshAgent->autoBraking = false;

  InitializeStartState();

  for (Engine::Rigidbody* body : node.GetComponentsInChildren<Engine::Rigidbody>(true)) body->isKinematic = true;

  Events::EnemyCreated.Call(this);

  Events::PlayerDied += Vessik::Core::Event<>::Listener::Of<&EnemyBehaviour::OnPlayerDied>(this);
  subscribed_ = true;
}

void EnemyBehaviour::OnFrame() {
  if (currentState) currentState->OnUpdate();
  UpdateGravity();
}

void EnemyBehaviour::OnAfterFrame() { UpdateSpineIK(); }

void EnemyBehaviour::OnDestroy() {
  if (subscribed_) Events::PlayerDied -= Vessik::Core::Event<>::Listener::Of<&EnemyBehaviour::OnPlayerDied>(this);
  subscribed_ = false;
}

void EnemyBehaviour::OnPlayerDied() {
  if (!deathState || currentState == deathState.get()) return;
  ChangeState(playerDiedState.get());
}

// --- state machine ---------------------------------------------------------------------------

void EnemyBehaviour::ChangeState(EnemyBehaviourState* state) {
  EnemyStates::Switch(currentState, state, logStateChanges, "EnemyBehaviour '" + GetNode().name + "'");
}

void EnemyBehaviour::InitializeStartState() {
  EnemyBehaviourState* first = HasWaypoints() ? static_cast<EnemyBehaviourState*>(patrolState.get()) : idleState.get();
  EnemyStates::Start(currentState, first, logStateChanges, "EnemyBehaviour '" + GetNode().name + "'");
}

const char* EnemyBehaviour::CurrentStateName() const { return currentState ? currentState->Name() : "None"; }

bool EnemyBehaviour::IsAlive() const { return !(deathState && currentState == deathState.get()); }

// --- damage ----------------------------------------------------------------------------------

void EnemyBehaviour::TakeDamage(const Damage& hit, float damageMultiplier) {
  switch (hit.kind) {
    case DamageKind::Bullet: TakeBulletDamage(hit.amount, hit.point, damageMultiplier); return;
    case DamageKind::GrenadeBlast:
    case DamageKind::Vehicle: ChangeState(deathState.get()); return;
    case DamageKind::Strike:
    case DamageKind::Zone:
    case DamageKind::Fall: EnemyStates::TakeBulletDamage(*this, hit.amount, hit.point, 1, nullptr); return;
  }
}

void EnemyBehaviour::OnBulletHit(PlayerBullet* bullet, float damageMultiplier) {
  if (bullet) TakeDamage(BulletDamage(*bullet), damageMultiplier);
}

void EnemyBehaviour::TakeBulletDamage(float damage, Vector3 impact, float damageMultiplier) {
  EnemyStates::TakeBulletDamage(*this, damage, impact, damageMultiplier, BloodEffect.Get());
}

void EnemyBehaviour::OnGrenadeHit(AbstractGrenade* /*grenade*/) { ChangeState(deathState.get()); }

void EnemyBehaviour::OnVehicleCollision() {
  if (player && Perception::PlayerDrives(*player)) ChangeState(deathState.get());
}

void EnemyBehaviour::OnLoad(std::span<const Engine::Ref<Engine::Node>> FindablewayPoint) {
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

// --- movement helpers ------------------------------------------------------------------------

float EnemyBehaviour::GetDistanceToPlayer() const {
  if (!player) return std::numeric_limits<float>::infinity();
  return Vector3::Distance(GetNode().Position(), Perception::PlayerPosition(*player));
}

void EnemyBehaviour::LookAtLerp(Vector3 lookAt, float lerp) {
  EnemyMotion::LookAtLerp(GetNode(), lookAt, lerp, Engine::Time().gameDelta);
}

void EnemyBehaviour::TweenAnimatorFloat(const char* id, const std::string& name, float value) {
  KillSequence(id, false);
  Engine::Ref<Engine::Animator> target = animator;
  if (!target) return;
  auto get = [target, name] { return target ? target->GetFloat(name) : 0.0f; };
  auto set = [target, name](float v) {
    if (target) target->SetFloat(name, v);
  };
  Sequence({Engine::Tweens::Float(get, set, value, AnimatorParameterTweenTime, target)}).SetId(id);
}

void EnemyBehaviour::SetForwardAnimatorParameter(float value) {
  TweenAnimatorFloat(forwardAnimParamSequenceID, AnimatorParameters.ForwardHash, value);
}

void EnemyBehaviour::SetStrafeAnimatorParameter(float value) {
  TweenAnimatorFloat(strafeAnimParamSequenceID, AnimatorParameters.StrafeHash, value);
}

void EnemyBehaviour::StopNavMeshAgent() { EnemyMotion::Stop(navmeshAgent.Get()); }
void EnemyBehaviour::ResumeNavMeshAgent() { EnemyMotion::Resume(navmeshAgent.Get()); }

void EnemyBehaviour::SetRunSpeed() {
  if (Engine::NavAgent* agent = navmeshAgent.Get()) {
    agent->speed = MaxRunSpeed;
    agent->acceleration = MaxRunAcceleration;
  }
}

void EnemyBehaviour::UpdateGravity() {
  EnemyMotion::ApplyGravity(characterController.Get(), Engine::Time().gameDelta);
}

void EnemyBehaviour::UpdateSpineIK() {
  if (!updateSpineIK) return;
  Engine::Node* spine = SettingsIK.Spine.Get();
  if (!spine) return;
  spine->LookAt(spineIKLookAt, Vector3::Up());
  spine->RotateLocal(SettingsIK.SpineRotation);
}

// --- perception ------------------------------------------------------------------------------

bool EnemyBehaviour::IsPlayerInFieldOfView() {
  const int64_t frame = FrameNumber();
  if (cachedFOVFrame == frame) return cachedIsPlayerInFOV;
  cachedFOVFrame = frame;
  const Engine::Node& self = GetNode();
  cachedIsPlayerInFOV = player && Perception::IsInFieldOfView(self.Position(), self.Forward(),
                                                              Perception::PlayerPosition(*player), VisionSettings.fov);
  return cachedIsPlayerInFOV;
}

bool EnemyBehaviour::IsPlayerNoiseDetected() const {
  return player && Perception::PlayerNoise(*player) > GetDistanceToPlayer();
}

bool EnemyBehaviour::IsPlayerNoticedByRaycast() {
  const int64_t frame = FrameNumber();
  if (cachedRaycastFrame == frame) return cachedIsPlayerRaycasted;
  cachedIsPlayerRaycasted = false;
  cachedRaycastFrame = frame;
  if (!player) return false;
  playerPos = Perception::PlayerPosition(*player) + Perception::PlayerChestOffset;
  const Engine::Node* eye = VisionSettings.VisionPosition.Get();
  visionPos = eye ? eye->Position() : GetNode().Position();
  cachedIsPlayerRaycasted =
      Perception::CastSightLine(visionPos, playerPos, VisionSettings.VisionLayers, *player, playerRaycastHit);
  return cachedIsPlayerRaycasted;
}

bool EnemyBehaviour::CanChangeStateToSearch() {
  return !IsPlayerNoticedByRaycast() && IsPlayerNoiseDetected() && GetDistanceToPlayer() <= MaxPlayerDetectionRadius &&
         AI_Behaviour.SearchSettings == Brakka::SearchSettings::Search;
}

bool EnemyBehaviour::CanChangeStateToChase() {
  return (IsPlayerInFieldOfView() || IsPlayerNoiseDetected()) && IsPlayerNoticedByRaycast() &&
         GetDistanceToPlayer() >= OuterAttackRadius && GetDistanceToPlayer() <= MaxPlayerDetectionRadius &&
         AI_Behaviour.SearchSettings == Brakka::SearchSettings::Search;
}

bool EnemyBehaviour::CanChangeStateToAttack() {
  return (IsPlayerInFieldOfView() || IsPlayerNoiseDetected()) && IsPlayerNoticedByRaycast() &&
         GetDistanceToPlayer() <= InnerAttackRadius;
}

// --- fields ----------------------------------------------------------------------------------

void EnemyBehaviour::VisitFields(Engine::FieldVisitor& v) {
  v("VisionSettings.fov", VisionSettings.fov);
  v("VisionSettings.VisionPosition", VisionSettings.VisionPosition);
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
  v("hp", hp);
  v("logStateChanges", logStateChanges);
}

void EnemyBehaviour::Validate() {
  if (WeaponSettings.TimeBeforeShot < 0) {
    WeaponSettings.TimeBeforeShot = 0;
    Engine::Log::Error(kTimeBeforeShotMessage);
  } else if (const EnemyWeapon* weapon = WeaponSettings.Weapon.Get();
             weapon && WeaponSettings.TimeBeforeShot > weapon->ShootFrequency) {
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
  if (InnerAttackRadius >= OuterAttackRadius) {
    InnerAttackRadius = OuterAttackRadius;
    OuterAttackRadius = InnerAttackRadius + 0.1f;
    Engine::Log::Error("InnerAttackRadius must be less than OuterAttackRadius.");
  }
  if (MaxPlayerDetectionRadius <= InnerAttackRadius || MaxPlayerDetectionRadius <= OuterAttackRadius) {
    MaxPlayerDetectionRadius = std::max(InnerAttackRadius, OuterAttackRadius) + 0.1f;
    Engine::Log::Error("MaxPlayerDetectionRadius must be more than InnerAttackRadius and OuterAttackRadius.");
  }
}

}  // namespace Brakka
