/*
 * Perceives the player, takes damage and switches states for an enemy of whatever kind. Starting
 * builds the states first, then looks up components and player, then enters patrol or idle; from
 * then on a frame is the current state's update followed by gravity. States ask the
 * CanChangeStateTo tests, which combine hearing, view cone, sight line and distance, and pass the
 * result to ChangeState. View and sight answers are stored with a frame number, so several tests
 * in one frame share them. Damage either lowers hp or goes straight to the death state.
 */
#include "game/enemies/EnemyCore.h"

#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "game/combat/Attackers.h"
#include "game/enemies/EnemyCoreStates.h"
#include "game/enemies/EnemyMotion.h"
#include "game/framework/Events.h"
#include "game/framework/FieldDump.h"
#include "game/gamestate/Layers.h"

namespace Brakka {

using Engine::Vector3;
using Vessik::Core::Events;

namespace {
// The per-frame caches are keyed by the clock's frame count.
int64_t FrameNumber() { return static_cast<int64_t>(Engine::Time().frameCount); }

// Vehicles are recognised by their physics layer ("Vehicle"), which every
// vehicle's colliders use.
bool IsVehicle(const Engine::Node& node) {
  static const int vehicleLayer = Engine::Layers::NameToLayer(Layers::Vehicle);
  // Starts at the node itself and climbs, so a hit on a child part counts when only an ancestor
  // carries the layer.
  for (const Engine::Node* n = &node; n; n = n->Parent())
    if (n->layer == vehicleLayer) return true;
  return false;
}

// A sight line's first hit shows the player when it is in the player's own
// hierarchy, or is any vehicle while the player drives.
bool HitShowsPlayer(const Engine::RayHit& hit, const PlayerTarget& player) {
  if (!hit.node) return false;
  if (hit.node->GetComponentInParent<PlayerTarget>()) return true;
  return player.IsTargetDriving() && IsVehicle(*hit.node);
}
}  // namespace

EnemyCore::EnemyCore() = default;
// States hold a reference to their host, so the source's state objects would act on the wrong
// enemy; the copy leaves them empty until its own OnStart.
EnemyCore::EnemyCore(const EnemyCore& o) : Base(o), hp(o.hp), logStateChanges(o.logStateChanges) {}
// Defined here because the header only forward-declares the state classes, and destroying the
// unique_ptr members needs their full definitions.
EnemyCore::~EnemyCore() = default;

// --- lifecycle -------------------------------------------------------------------------------

void EnemyCore::OnStart() {
  idleState = std::make_unique<IdleState>(*this);
  patrolState = std::make_unique<PatrolState>(*this);
  searchState = std::make_unique<SearchState>(*this);
  chaseState = std::make_unique<ChaseState>(*this);
  CreateAttackState();
  deathState = std::make_unique<DeathState>(*this);
  playerDiedState = std::make_unique<PlayerDiedState>(*this);

  Engine::Node& node = GetNode();
  // From the start position, not an object id: a seeded match must split the crowd
  // the same way every run.
  const Vector3 start = node.Position();
  // The lowest bit of the summed floors is 0 or 1 for negative sums too. A start at x 2.7, z 5.1
  // gives 2 + 5 = 7, so 1; x -3.2, z 1 gives -4 + 1 = -3, also 1.
  sightTurn = static_cast<int>(std::floor(start.x) + std::floor(start.z)) & 1;
  animator = node.GetComponent<Engine::Animator>();
  characterController = node.GetComponent<Engine::CharacterController>();
  navmeshAgent = node.GetComponent<Engine::NavAgent>();
  player = PlayerTarget::Current();
  if (!player)
    Engine::Log::Error(std::string(KindName()) + ": no PlayerBehaviour in the scene; '" + node.name +
                       "' will not perceive anyone. Create the player before the enemies.");

  if (Engine::Animator* a = animator.Get()) a->applyRootMotion = false;
  if (Engine::NavAgent* agent = navmeshAgent.Get()) agent->autoBraking = false;

  BeforeFirstState();
  InitializeStartState();
  AfterFirstState();
}

void EnemyCore::OnFrame() {
  if (currentState) currentState->OnUpdate();
  UpdateGravity();
}

void EnemyCore::SubscribeToPlayerDied() {
  // Repeated calls add one listener, which the single removal in OnDestroy then matches.
  if (subscribed_) return;
  Events::PlayerDied += Vessik::Core::Event<>::Listener::Of<&EnemyCore::OnPlayerDied>(this);
  subscribed_ = true;
}

void EnemyCore::OnDestroy() {
  // The listener holds this enemy's address, so leaving it in the event would let a later
  // PlayerDied call into a destroyed object.
  if (subscribed_) Events::PlayerDied -= Vessik::Core::Event<>::Listener::Of<&EnemyCore::OnPlayerDied>(this);
  subscribed_ = false;
}

void EnemyCore::OnPlayerDied() {
  // A zombie listens from its creation: a death before its first frame finds no states yet.
  if (!deathState || currentState == deathState.get()) return;
  ChangeState(playerDiedState.get());
}

// --- state machine ---------------------------------------------------------------------------

std::string EnemyCore::Who() const { return std::string(KindName()) + " '" + GetNode().name + "'"; }

void EnemyCore::ChangeState(State* state) {
  // Ignoring the current state keeps a second blast on a dead enemy from running the death steps
  // again.
  if (!state || state == currentState) return;
  if (currentState) currentState->OnExit();
  if (logStateChanges) Engine::Log::Info(Who() + ": " + CurrentStateName() + " -> " + state->Name());
  // Set before OnEnter so that whatever entry calls sees the new state: IsAlive is already false
  // when DeathState raises onDied.
  currentState = state;
  state->OnEnter();
}

void EnemyCore::InitializeStartState() {
  // The cast gives both branches a common type, since pointers to the two sibling states do not
  // convert to each other.
  currentState = HasWaypoints() ? static_cast<State*>(patrolState.get()) : idleState.get();
  if (!currentState) return;
  if (logStateChanges) {
    // What the scene set decides most of what follows, so the log opens with it.
    Engine::Log::Info(Who() + ": fields " + Vessik::Core::FieldDump(*this));
    Engine::Log::Info(Who() + ": starts in " + currentState->Name());
  }
  currentState->OnEnter();
}

const char* EnemyCore::CurrentStateName() const { return currentState ? currentState->Name() : "None"; }

bool EnemyCore::IsAlive() const { return !(deathState && currentState == deathState.get()); }

// --- damage ----------------------------------------------------------------------------------

void EnemyCore::TakeDamage(const Damage& hit, float damageMultiplier) {
  switch (hit.kind) {
    case DamageKind::Bullet: LoseHealth(hit.amount * damageMultiplier, hit.point, true); return;
    // A car reports a hit only when it struck fast enough to run someone over,
    // whoever drives it (or nobody): the car judges, the enemy dies.
    case DamageKind::GrenadeBlast:
    case DamageKind::Vehicle: ChangeState(deathState.get()); return;
    case DamageKind::Strike:
    case DamageKind::Zone:
    case DamageKind::Fall: LoseHealth(hit.amount, hit.point, false); return;
  }
}

void EnemyCore::LoseHealth(float amount, Vector3 impact, bool bleed) {
  if (!IsAlive()) return;
  hp -= amount;
  onHpChanged.Call();
  if (Engine::ParticleSystem* blood = bleed ? Blood() : nullptr) {
    blood->GetNode().SetPosition(impact);
    blood->Stop();
    blood->Play();
  }
  // Death comes last, so the killing hit still raises onHpChanged and bleeds. Listeners can see a
  // negative value there: 10 hp less 30 reads -20.
  if (hp <= 0) ChangeState(deathState.get());
}

void EnemyCore::OnBulletHit(PlayerBullet* bullet, float damageMultiplier) {
  if (bullet) TakeDamage(BulletDamage(*bullet), damageMultiplier);
}

void EnemyCore::OnGrenadeHit(AbstractGrenade* /*grenade*/) { TakeDamage({0, DamageKind::GrenadeBlast, {}, {}, {}}); }

void EnemyCore::OnVehicleCollision() {
  if (player && player->IsTargetDriving()) TakeDamage({0, DamageKind::Vehicle, {}, {}, {}});
}

// --- motion ----------------------------------------------------------------------------------

Vector3 EnemyCore::PlayerPosition() const {
  const PlayerTarget* target = player.Get();
  return target ? target->TargetNode().Position() : GetNode().Position();
}

float EnemyCore::GetDistanceToPlayer() const {
  // PlayerPosition falls back to the enemy's own place, which would read as distance 0 and put a
  // missing player inside every radius. Infinity fails the upper limits instead.
  if (!player) return std::numeric_limits<float>::infinity();
  return Vector3::Distance(GetNode().Position(), PlayerPosition());
}

void EnemyCore::LookAtLerp(Vector3 lookAt, float lerp) {
  EnemyMotion::LookAtLerp(GetNode(), lookAt, lerp, Engine::Time().gameDelta);
}

Vector3 EnemyCore::SteeringTarget() const {
  if (const Engine::NavAgent* agent = navmeshAgent.Get()) return agent->SteeringTarget();
  return GetNode().Position();
}

void EnemyCore::StopNavMeshAgent() { EnemyMotion::Stop(navmeshAgent.Get()); }
void EnemyCore::ResumeNavMeshAgent() { EnemyMotion::Resume(navmeshAgent.Get()); }

void EnemyCore::UpdateGravity() { EnemyMotion::ApplyGravity(characterController.Get(), Engine::Time().gameDelta); }

// --- perception ------------------------------------------------------------------------------

bool EnemyCore::IsPlayerInFieldOfView() {
  const int64_t frame = FrameNumber();
  if (cachedFOVFrame == frame) return cachedIsPlayerInFOV;
  // Stored before the early returns, so a negative answer is also kept for the rest of the frame.
  cachedFOVFrame = frame;
  cachedIsPlayerInFOV = false;
  if (!player) return false;
  const Engine::Node& self = GetNode();
  const float view = ViewAngle();
  // Written as a negation so that a NaN angle is rejected along with negative ones.
  if (!(view >= 0)) return false;
  // A half-angle of 180 already covers all directions. Past it the cosine rises again, so the
  // comparison below would wrongly narrow the view.
  if (view >= 180) return cachedIsPlayerInFOV = true;
  // fovCosineOf starts as NAN, which is unequal to everything, so the first call computes the
  // cosine.
  if (view != fovCosineOf) {
    fovCosineOf = view;
    fovCosine = std::cos(view * Engine::Deg2Rad);
  }
  // Vector3::Angle(to, forward) <= view, on cosines: a zero-length side makes the angle 0.
  const Vector3 to = PlayerPosition() - self.Position(), forward = self.Forward();
  const float lengths = std::sqrt(to.SqrMagnitude() * forward.SqrMagnitude());
  // Cosine falls as the angle grows, hence the >= for "within the angle". With a half-angle of 60
  // the limit is 0.5: a player 45 degrees off gives about 0.71 and is in view, one 90 degrees off
  // gives 0 and is not.
  cachedIsPlayerInFOV = lengths < 1e-15f || Vector3::Dot(to, forward) / lengths >= fovCosine;
  return cachedIsPlayerInFOV;
}

// Noise acts as a hearing radius in metres: a noise of 10 is heard at 8 metres but not at exactly
// 10.
bool EnemyCore::IsPlayerNoiseDetected() const { return player && player->Noise() > GetDistanceToPlayer(); }

bool EnemyCore::IsPlayerNoticedByRaycast() {
  const int64_t frame = FrameNumber();
  if (cachedRaycastFrame == frame) return cachedIsPlayerRaycasted;
  // Holding a result leaves cachedRaycastFrame alone, so it is never more than one frame old. With
  // sightTurn 0 and a cast on frame 10, frame 11 reuses it and frame 12 casts again, being two
  // frames on. A player within the distance gets a fresh cast at once.
  if (cachedRaycastFrame == frame - 1 && (frame + sightTurn) % 2 != 0 &&
      GetDistanceToPlayer() > kEveryOtherSightDistance)
    return cachedIsPlayerRaycasted;
  cachedIsPlayerRaycasted = false;
  cachedRaycastFrame = frame;
  const PlayerTarget* target = player.Get();
  if (!target) return false;
  playerPos = PlayerPosition() + PlayerChestOffset;
  const Engine::Node* eye = Eye();
  visionPos = eye ? eye->Position() : GetNode().Position();
  playerRaycastHit = {};
  // The line has to hit the player to count as sight; meeting nothing means unseen. SightLayers
  // must therefore include the player's layer, and the vehicles' layer for a driving player.
  if (!Engine::Physics::Linecast(visionPos, playerPos, playerRaycastHit, SightLayers())) {
    playerRaycastHit = {};
    return false;
  }
  cachedIsPlayerRaycasted = HitShowsPlayer(playerRaycastHit, *target);
  return cachedIsPlayerRaycasted;
}

bool EnemyCore::CanChangeStateToSearch() {
  return Searches() && IsPlayerNoiseDetected() && GetDistanceToPlayer() <= SearchRadius() &&
         !IsPlayerNoticedByRaycast();
}

bool EnemyCore::CanChangeStateToChase() {
  return (IsPlayerInFieldOfView() || IsPlayerNoiseDetected()) && IsPlayerNoticedByRaycast() &&
         GetDistanceToPlayer() >= OuterRadius() && GetDistanceToPlayer() <= DetectionRadius() && Searches();
}

// A gap between InnerRadius and OuterRadius keeps attack and chase from alternating. With 10 and
// 15, a chaser attacks once within 10 and an attacker chases again only from 15, so a visible
// player at 12 changes neither.
bool EnemyCore::CanChangeStateToAttack() {
  return (IsPlayerInFieldOfView() || IsPlayerNoiseDetected()) && IsPlayerNoticedByRaycast() &&
         GetDistanceToPlayer() <= InnerRadius();
}

bool EnemyCore::CheckAttackTransitions() {
  if (CanChangeStateToChase()) {
    ChangeState(chaseState.get());
    return true;
  }
  // A visible player who is not to be chased keeps the attack going, including for an enemy whose
  // Searches is false, since the chase test also requires it.
  if (IsPlayerNoticedByRaycast()) return false;
  if (Searches())
    ChangeState(searchState.get());
  else if (HasWaypoints())
    ChangeState(patrolState.get());
  else
    ChangeState(idleState.get());
  return true;
}

// --- fields ----------------------------------------------------------------------------------

void EnemyCore::VisitFields(Engine::FieldVisitor& v) {
  v("hp", hp);
  v("logStateChanges", logStateChanges);
}

}  // namespace Brakka
