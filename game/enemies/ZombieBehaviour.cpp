#include "game/enemies/ZombieBehaviour.h"

#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "game/enemies/EnemyMotion.h"
#include "game/enemies/EnemyPerception.h"
#include "game/enemies/EnemyStates.h"
#include "game/enemies/ZombieBehaviourStates.h"
#include "game/enemies/EnemyDamagable.h"
#include "game/framework/Events.h"
#include "game/gamestate/Layers.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/bullets/PlayerBullet.h"

namespace Brakka {

using Engine::Vector3;
using Vessik::Core::Events;
namespace Perception = EnemyPerception;

namespace {
int64_t FrameNumber() { return static_cast<int64_t>(Engine::Time().frameCount); }
}  // namespace

ZombieBehaviour::ZombieBehaviour() = default;

ZombieBehaviour::ZombieBehaviour(const ZombieBehaviour& o)
    : Base(o),
      fov(o.fov),
      playerDetectionRadius(o.playerDetectionRadius),
      visionPosition(o.visionPosition),
      visionLayers(o.visionLayers),
      damage(o.damage),
      AttackSphereRadius(o.AttackSphereRadius),
      AttackSphereOffset(o.AttackSphereOffset),
      waypoints(o.waypoints),
      bloodEffect(o.bloodEffect),
      dieTime(o.dieTime),
      hp(o.hp),
      logStateChanges(o.logStateChanges) {}

ZombieBehaviour::~ZombieBehaviour() = default;

// --- lifecycle -------------------------------------------------------------------------------

void ZombieBehaviour::OnCreate() {
  Events::PlayerDied += Vessik::Core::Event<>::Listener::Of<&ZombieBehaviour::OnPlayerDied>(this);
  subscribed_ = true;
}

void ZombieBehaviour::OnStart() {
  idleState = std::make_unique<IdleState>(*this);
  patrolState = std::make_unique<PatrolState>(*this);
  searchState = std::make_unique<SearchState>(*this);
  chaseState = std::make_unique<ChaseState>(*this);
  attackState = std::make_unique<AttackState>(*this);
  deathState = std::make_unique<DeathState>(*this);
  playerDiedState = std::make_unique<PlayerDiedState>(*this);

  Engine::Node& node = GetNode();
  animator = node.GetComponent<Engine::Animator>();
  characterController = node.GetComponent<Engine::CharacterController>();
  navmeshAgent = node.GetComponent<Engine::NavAgent>();
  player = PlayerBehaviour::instance;
  if (!player)
    Engine::Log::Error("ZombieBehaviour: no PlayerBehaviour in the scene; '" + node.name +
                       "' will not perceive anyone. Create the player before the enemies.");

  if (Engine::Animator* a = animator.Get()) {
    a->applyRootMotion = false;
    a->RegisterEvent(AttackEventName, this, &ZombieBehaviour::OnAttack);
  }
  if (navmeshAgent) navmeshAgent->autoBraking = false;

  InitializeStartState();
  Events::ZombieCreated.Call(this);
}

void ZombieBehaviour::OnFrame() {
  if (currentState) currentState->OnUpdate();
  UpdateGravity();
}

void ZombieBehaviour::OnDestroy() {
  if (subscribed_) Events::PlayerDied -= Vessik::Core::Event<>::Listener::Of<&ZombieBehaviour::OnPlayerDied>(this);
  subscribed_ = false;
}

void ZombieBehaviour::OnPlayerDied() {
  // Subscribed at creation: a death before the first frame finds no states yet.
  if (!deathState || currentState == deathState.get()) return;
  ChangeState(playerDiedState.get());
}

// --- state machine ---------------------------------------------------------------------------

void ZombieBehaviour::ChangeState(ZombieBehaviourState* state) {
  EnemyStates::Switch(currentState, state, logStateChanges, "ZombieBehaviour '" + GetNode().name + "'");
}

void ZombieBehaviour::InitializeStartState() {
  ZombieBehaviourState* first = HasWaypoints() ? static_cast<ZombieBehaviourState*>(patrolState.get()) : idleState.get();
  EnemyStates::Start(currentState, first, logStateChanges, "ZombieBehaviour '" + GetNode().name + "'");
}

const char* ZombieBehaviour::CurrentStateName() const { return currentState ? currentState->Name() : "None"; }

bool ZombieBehaviour::IsAlive() const { return !(deathState && currentState == deathState.get()); }

// --- damage and the strike -------------------------------------------------------------------

void ZombieBehaviour::TakeDamage(const Damage& hit, float damageMultiplier) {
  switch (hit.kind) {
    case DamageKind::Bullet: TakeBulletDamage(hit.amount, hit.point, damageMultiplier); return;
    case DamageKind::GrenadeBlast:
    case DamageKind::Vehicle: ChangeState(deathState.get()); return;
    case DamageKind::Strike:
    case DamageKind::Zone:
    case DamageKind::Fall: EnemyStates::TakeBulletDamage(*this, hit.amount, hit.point, 1, nullptr); return;
  }
}

void ZombieBehaviour::OnBulletHit(PlayerBullet* bullet, float damageMultiplier) {
  if (bullet) TakeDamage(BulletDamage(*bullet), damageMultiplier);
}

void ZombieBehaviour::TakeBulletDamage(float bulletDamage, Vector3 impact, float damageMultiplier) {
  EnemyStates::TakeBulletDamage(*this, bulletDamage, impact, damageMultiplier, bloodEffect.Get());
}

void ZombieBehaviour::OnGrenadeHit(AbstractGrenade* /*grenade*/) { ChangeState(deathState.get()); }

void ZombieBehaviour::OnVehicleCollision() {
  if (player && Perception::PlayerDrives(*player)) ChangeState(deathState.get());
}

Vector3 ZombieBehaviour::AttackSphereCentre() const {
  const Engine::Node& node = GetNode();
  return node.Position() + node.Rotation() * AttackSphereOffset;
}

void ZombieBehaviour::OnAttack() {
  static const int playerLayer = Engine::Layers::NameToLayer(Layers::Player);
  Engine::Physics::Current().OverlapSphere(AttackSphereCentre(), AttackSphereRadius, overlaps_,
                                           Engine::LayerMask::Of(playerLayer));
  if (overlaps_.empty()) return;
  if (PlayerBehaviour* target = overlaps_.front()->GetNode().GetComponent<PlayerBehaviour>()) target->OnZombieHit(this);
}

// --- movement helpers ------------------------------------------------------------------------

float ZombieBehaviour::GetDistanceToPlayer() const {
  if (!player) return std::numeric_limits<float>::infinity();
  return Vector3::Distance(GetNode().Position(), Perception::PlayerPosition(*player));
}

void ZombieBehaviour::LookAtLerp(Vector3 lookAt, float lerp) {
  EnemyMotion::LookAtLerp(GetNode(), lookAt, lerp, Engine::Time().gameDelta);
}

void ZombieBehaviour::StopNavMeshAgent() { EnemyMotion::Stop(navmeshAgent.Get()); }
void ZombieBehaviour::ResumeNavMeshAgent() { EnemyMotion::Resume(navmeshAgent.Get()); }

void ZombieBehaviour::SetAnimatorBool(int id, bool value) {
  if (Engine::Animator* a = animator.Get()) a->SetBool(id, value);
}

void ZombieBehaviour::UpdateGravity() {
  EnemyMotion::ApplyGravity(characterController.Get(), Engine::Time().gameDelta);
}

// --- perception ------------------------------------------------------------------------------

bool ZombieBehaviour::IsPlayerInFieldOfView() {
  const int64_t frame = FrameNumber();
  if (cachedFOVFrame == frame) return cachedIsPlayerInFOV;
  cachedFOVFrame = frame;
  const Engine::Node& self = GetNode();
  cachedIsPlayerInFOV =
      player && Perception::IsInFieldOfView(self.Position(), self.Forward(), Perception::PlayerPosition(*player), fov);
  return cachedIsPlayerInFOV;
}

bool ZombieBehaviour::IsPlayerNoiseDetected() const {
  return player && Perception::PlayerNoise(*player) > GetDistanceToPlayer();
}

bool ZombieBehaviour::IsPlayerNoticedByRaycast() {
  const int64_t frame = FrameNumber();
  if (cachedRaycastFrame == frame) return cachedIsPlayerRaycasted;
  cachedIsPlayerRaycasted = false;
  cachedRaycastFrame = frame;
  if (!player) return false;
  playerPos = Perception::PlayerPosition(*player) + Perception::PlayerChestOffset;
  const Engine::Node* eye = visionPosition.Get();
  visionPos = eye ? eye->Position() : GetNode().Position();
  cachedIsPlayerRaycasted = Perception::CastSightLine(visionPos, playerPos, visionLayers, *player, playerRaycastHit);
  return cachedIsPlayerRaycasted;
}

bool ZombieBehaviour::CanChangeStateToSearch() { return !IsPlayerNoticedByRaycast() && IsPlayerNoiseDetected(); }

bool ZombieBehaviour::CanChangeStateToChase() {
  return (IsPlayerInFieldOfView() || IsPlayerNoiseDetected()) && IsPlayerNoticedByRaycast() &&
         GetDistanceToPlayer() >= OuterAttackRadius && GetDistanceToPlayer() <= playerDetectionRadius;
}

bool ZombieBehaviour::CanChangeStateToAttack() {
  return (IsPlayerInFieldOfView() || IsPlayerNoiseDetected()) && IsPlayerNoticedByRaycast() &&
         GetDistanceToPlayer() <= InnerAttackRadius;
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
  v("hp", hp);
  v("logStateChanges", logStateChanges);
}

void ZombieBehaviour::Validate() {
  if (playerDetectionRadius < 0) playerDetectionRadius = 0;
  if (dieTime < 0) dieTime = 0;
}

}  // namespace Brakka
