#pragma once
// What every enemy is, whatever its kind: perception of the player (field of
// view, hearing, a line of sight from the eye to the player's chest, the view and
// sight results cached once per frame), motion on the navigation agent (turning
// toward the agent's next corner, gravity on the character controller), the
// patrol, search and chase states, health, death, and the freeze when the player
// dies. It sits on the root node of an enemy rig beside a CharacterController,
// an Animator and a NavAgent.
//
// A kind (EnemyBehaviour, the soldier; ZombieBehaviour) is a thin type over the
// core: it names its tuning (ranges, speeds, eye, death delay), shows the core's
// gaits on its own animator parameters, brings its attack state, plays its own
// death and raises its own events. The core asks for those through the virtual
// hooks at the end of the class, so the core's rules are written once.
//
// Every frame: the current state's update, then gravity. The state objects are
// created once, before the enemy's first frame, and belong to it for its whole
// life. Distances are metres, angles degrees, times game seconds.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "game/combat/Damage.h"
#include "game/combat/EnemyTarget.h"
#include "game/combat/PlayerTarget.h"
#include "game/framework/Base.h"
#include "game/framework/Event.h"

namespace Engine {
class Animator;
class CharacterController;
class NavAgent;
class Node;
class ParticleSystem;
}  // namespace Engine

namespace Brakka {

class AbstractGrenade;
class PlayerBullet;

/// One point of a patrol route.
struct EnemyWaypoint {
  Engine::Ref<Engine::Node> Destination;
  /// Seconds to wait after reaching this point.
  float WaitTime = 0;
};

/// What an enemy's legs are doing, for its animator: standing (idle), walking
/// (patrol), waiting at a waypoint, running (search, chase), frozen (the player died).
enum class EnemyGait { Stand, Walk, Wait, Run, Frozen };

class EnemyCore : public Vessik::Core::Base, public DamageReceiver, public EnemyTarget {
 public:
  /// Base of every state object: entered, updated every frame while current, left.
  class State {
   public:
    State() = default;
    virtual ~State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    virtual void OnEnter() {}
    virtual void OnExit() {}
    virtual void OnUpdate() {}
    /// For logs and debug views.
    virtual const char* Name() const = 0;
  };
  /// A state bound to its enemy (`host`) for the enemy's whole life.
  template <class Host>
  class StateOf : public State {
   public:
    explicit StateOf(Host& owner) : host(owner) {}
    Host& host;
  };
  // The shared states (EnemyCoreStates.h).
  class IdleState;
  class PatrolState;
  class SearchState;
  class ChaseState;
  class DeathState;
  class PlayerDiedState;

  /// Every turn toward a target uses this rate (fraction of the way per second).
  static constexpr float LookLerp = 5;
  /// The sight line ends this far above the player's feet.
  static constexpr Engine::Vector3 PlayerChestOffset{0, 1, 0};

  // --- editor fields -----------------------------------------------------------------------------
  /// Health; a bullet that leaves it at or below 0 kills.
  float hp = 100;
  /// Debug switch: writes this enemy's state changes to the log (info level),
  /// and its fields when it starts.
  bool logStateChanges = false;

  // --- found at initialisation -------------------------------------------------------------------
  Engine::Ref<Engine::CharacterController> characterController;
  Engine::Ref<Engine::Animator> animator;
  Engine::Ref<Engine::NavAgent> navmeshAgent;
  /// The target: the player of the scene when the enemy started.
  PlayerTargetRef player;

  // --- state machine -----------------------------------------------------------------------------
  State* currentState = nullptr;
  std::unique_ptr<IdleState> idleState;
  std::unique_ptr<PatrolState> patrolState;
  std::unique_ptr<SearchState> searchState;
  std::unique_ptr<ChaseState> chaseState;
  std::unique_ptr<DeathState> deathState;
  std::unique_ptr<PlayerDiedState> playerDiedState;

  /// Raised after every damage that counts (bullets on a dead enemy do not).
  Vessik::Core::Event<> onHpChanged{"onHpChanged"};
  /// Raised on entering the death state.
  Vessik::Core::Event<> onDied{"onDied"};

  // Per-frame caches of the sight tests (frame numbers are the clock's frameCount).
  // Beyond kEveryOtherSightDistance an enemy casts its sight line every other frame
  // and holds what it saw in between (a frame late at that range is no matter to
  // the player, and the line is the costliest test of a patrol's frame);
  // `sightTurn` (0 or 1, from where the enemy started) splits the crowd between
  // odd and even frames.
  static constexpr float kEveryOtherSightDistance = 25;
  bool cachedIsPlayerRaycasted = false;
  int64_t cachedRaycastFrame = -1;
  int sightTurn = 0;
  /// First hit of the last sight line; its collider and node are valid only in
  /// the frame of the cast.
  Engine::RayHit playerRaycastHit;
  /// The two ends of the last sight line: the player's chest, the eye.
  Engine::Vector3 playerPos, visionPos;
  bool cachedIsPlayerInFOV = false;
  int64_t cachedFOVFrame = -1;
  // The view test compares cosines (no arc cosine an enemy a frame): the cosine
  // of the half view angle, worked out again only when the angle changes.
  float fovCosineOf = NAN, fovCosine = 1;

  EnemyCore();
  /// Copies hp and the debug switch; the copy makes its own states, caches and
  /// subscriptions when it starts.
  EnemyCore(const EnemyCore& o);
  ~EnemyCore() override;

  // --- used by other subsystems ------------------------------------------------------------------
  float GetHP() const { return hp; }
  /// Not in the death state (also true before the enemy's first frame).
  bool IsAlive() const override;
  /// Every hit, through one of its zones (which passes its multiplier) or on
  /// the enemy itself (multiplier 1: a car against its capsule, a blast, the
  /// zone): a bullet costs amount × `damageMultiplier` (with blood at the point);
  /// a grenade blast kills outright; a car kills while the player drives and
  /// does nothing otherwise; strikes, the zone and falls cost their amount.
  /// Ignored while dead.
  void TakeDamage(const Damage& hit, float damageMultiplier);
  void TakeDamage(const Damage& hit) override { TakeDamage(hit, 1); }
  /// Damage of `bullet` × `damageMultiplier`; ignored while dead.
  void OnBulletHit(PlayerBullet* bullet, float damageMultiplier);
  /// A grenade blast: kills whatever hp is; the grenade is not read.
  void OnGrenadeHit(AbstractGrenade* grenade);
  /// A collision with the player's car: kills while the player drives; otherwise
  /// nothing. (Cars themselves hand a DamageKind::Vehicle hit to the receiver,
  /// which kills outright: they send one only when fast enough to run over.)
  void OnVehicleCollision();

  // --- used by the states ------------------------------------------------------------------------
  /// Leaves the current state and enters `state`; nothing if it is already current.
  void ChangeState(State* state);
  /// Patrol when there are waypoints, else idle; entered without leaving anything.
  void InitializeStartState();
  bool HasWaypoints() { return !Waypoints().empty(); }
  /// Metres between the enemy and the player (infinite without a player).
  float GetDistanceToPlayer() const;
  /// The player's position (feet); the enemy's own position without a player.
  Engine::Vector3 PlayerPosition() const;
  /// Turns a fraction (frame time × lerp, at most 1) of the way toward facing
  /// `lookAt` exactly (pitch included).
  void LookAtLerp(Engine::Vector3 lookAt, float lerp);
  /// Where the agent heads next: the next corner of its path, or where the enemy stands.
  Engine::Vector3 SteeringTarget() const;
  /// Marks the agent stopped and zeroes its velocity.
  void StopNavMeshAgent();
  void ResumeNavMeshAgent();

  bool IsPlayerInFieldOfView();
  bool IsPlayerNoiseDetected() const;
  bool IsPlayerNoticedByRaycast();
  /// Heard but not seen, within the kind's search radius, searching switched on.
  /// The sight line, the costly test, is cast last.
  bool CanChangeStateToSearch();
  /// Noticed (in view or heard) and seen, between the outer attack radius and the
  /// detection radius, searching switched on.
  bool CanChangeStateToChase();
  /// Noticed and seen within the inner attack radius.
  bool CanChangeStateToAttack();
  /// The checks every attack state makes first: a player seen at chase range is
  /// chased; a player out of sight is searched for, or, by an enemy that does
  /// not search, left for the patrol (idle without waypoints). True when the
  /// state changed.
  bool CheckAttackTransitions();

  /// Pulls the controller down while it is airborne.
  void UpdateGravity();

  /// Name of the current state ("Idle", "Patrol", ...; "None" before the first frame).
  const char* CurrentStateName() const;

  void VisitFields(Engine::FieldVisitor& v) override;

  // --- what a kind supplies ----------------------------------------------------------------------
  /// Half-angle of the view cone, degrees, in three dimensions.
  virtual float ViewAngle() const = 0;
  /// The eye, where the sight line starts; the enemy's own position when unset.
  virtual const Engine::Node* Eye() const = 0;
  /// What the sight line is tested against.
  virtual Engine::LayerMask SightLayers() const = 0;
  /// A noticed player this close is attacked; this far or farther, chased.
  virtual float InnerRadius() const = 0;
  virtual float OuterRadius() const = 0;
  /// Beyond this the player is not chased, and a search ends.
  virtual float DetectionRadius() const = 0;
  /// A heard player farther than this is not searched for.
  virtual float SearchRadius() const = 0;
  /// Whether the enemy searches for and chases the player at all.
  virtual bool Searches() const = 0;
  virtual std::vector<EnemyWaypoint>& Waypoints() = 0;
  /// Sets the agent's speed (and acceleration, if the kind sets one) for walking or running.
  virtual void SetPace(bool running) = 0;
  /// Shows `gait` on the animator; EndGait takes back what showing it set, on
  /// leaving the state that showed it.
  virtual void ShowGait(EnemyGait gait) = 0;
  virtual void EndGait(EnemyGait /*gait*/) {}
  /// The attack state of the kind.
  virtual State* AttackingState() = 0;
  /// The kind's own death steps, between disabling the body and raising onDied.
  virtual void PlayDeath() = 0;
  /// The kind's catalogue event for its death, raised after onDied.
  virtual void AnnounceDeath() = 0;
  /// Optional blood effect, replayed at each bullet impact.
  virtual Engine::ParticleSystem* Blood() const = 0;
  /// Seconds from death until the enemy's node is removed.
  virtual float DieTime() const = 0;
  /// "EnemyBehaviour", "ZombieBehaviour": first word of its log lines.
  virtual const char* KindName() const = 0;

 protected:
  /// The start, in order: the states (the kind's attack state through
  /// CreateAttackState), the components, the player, root motion and automatic
  /// braking off, then BeforeFirstState, the first state, and AfterFirstState.
  void OnStart() final;
  void OnFrame() override;
  void OnDestroy() override;

  virtual void CreateAttackState() = 0;
  virtual void BeforeFirstState() {}
  virtual void AfterFirstState() {}
  /// Listens to Events::PlayerDied (each kind at its own moment); undone when destroyed.
  void SubscribeToPlayerDied();

 private:
  void OnPlayerDied();
  /// The damage steps: hp drops, onHpChanged, blood at the impact, death at or below 0.
  void LoseHealth(float amount, Engine::Vector3 impact, bool bleed);
  std::string Who() const;

  bool subscribed_ = false;
};

}  // namespace Brakka
