#pragma once
// The computer-controlled soldier. It sits on the root node of a soldier rig
// together with a CharacterController (gravity, strafing), an Animator (float
// parameters "Forward" and "Strafe", trigger "Die") and a NavAgent (walking on the
// navigation mesh), and runs a small state machine: idle, patrol, search, chase,
// attack (standing or strafing), death, and the player-died freeze.
//
// Perception: field of view (angle to the player), hearing (the player's noise
// radius) and a line of sight from the eye to the player's chest. The view and
// sight results are computed at most once per frame and cached by frame number,
// since the transition checks ask for them several times; hearing is cheap and
// asked afresh. Every frame: the current state's update, then gravity; after all
// per-frame updates (once the animation posed the skeleton) the spine aims.
//
// The state objects are created once, before the soldier's first frame, and
// belong to it for its whole life; the current state is one of them. Distances
// are metres, angles degrees, times game seconds.
//
// Bullets reach the soldier through its hit zones (EnemyDamagable), grenades and
// vehicles through OnGrenadeHit / OnVehicleCollision. At death it raises onDied
// and Events::EnemyKilled and removes itself DeathSettings.EnemyDieTime later.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "game/combat/Damage.h"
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
class EnemyWeapon;
class PlayerBehaviour;
class PlayerBullet;

/// How a soldier moves while it shoots.
enum class AttackMotion { None = 0, Strafe = 1 };
/// Whether a soldier searches for and chases the player at all.
enum class SearchSettings { None = 0, Search = 1 };

class EnemyBehaviour : public Vessik::Core::Base {
 public:
  // --- constants -------------------------------------------------------------------------
  /// Navigation speed (m/s) and acceleration (m/s²) set on entering patrol, search and chase.
  static constexpr float MaxRunSpeed = 5;
  static constexpr float MaxRunAcceleration = 20;
  /// Ids of the sequences that tween the animator's forward and strafe parameters.
  static constexpr const char* forwardAnimParamSequenceID = "f";
  static constexpr const char* strafeAnimParamSequenceID = "s";
  /// Every turn toward a target uses this rate (fraction of the way per second).
  static constexpr float LookLerp = 5;
  /// Seconds the forward and strafe parameters take to reach a new value.
  static constexpr float AnimatorParameterTweenTime = 0.3f;

  // --- settings records ----------------------------------------------------------------
  struct EnemyVisionSettings {
    /// Half-angle of the view cone, degrees, in three dimensions.
    float fov = 80;
    /// The eye: where the sight line starts.
    Engine::Ref<Engine::Node> VisionPosition;
    /// What the sight line is tested against. The player (and vehicles) are only
    /// ever seen if their colliders are on these layers; the default is layer 0 only.
    Engine::LayerMask VisionLayers{1u};
  };
  struct WaypointBase {
    Engine::Ref<Engine::Node> Destination;
    /// Seconds to wait after reaching this point.
    float WaitTime = 0;
  };
  struct EnemyPatrollingSettings {
    /// Walked in order, the first again after the last; empty means no patrol.
    std::vector<WaypointBase> Waypoints;
  };
  struct EnemyWeaponSettings {
    Engine::Ref<EnemyWeapon> Weapon;
    /// Seconds before each shot during which the aim stops following the player
    /// (0..Weapon->ShootFrequency).
    float TimeBeforeShot = 0.1f;
  };
  struct EnemyDeathSettings {
    /// At death, hand the body to physics instead of playing the death animation.
    bool IsRagdolled = false;
    /// Seconds from death until the soldier's node is removed.
    float EnemyDieTime = 20;
    /// Nodes (usually inactive children) released into the world at death.
    std::vector<Engine::Ref<Engine::Node>> Items;
  };
  struct EnemySettingsIK {
    /// The spine bone turned toward the shoot point while attacking.
    Engine::Ref<Engine::Node> Spine;
    /// Euler degrees applied to the spine, in its own space, after it is turned.
    Engine::Vector3 SpineRotation;
  };
  struct EnemyAIBehaviour {
    /// Strafe makes the attack state the strafing kind.
    Brakka::AttackMotion AttackMotion = Brakka::AttackMotion::None;
    /// None switches off both searching and chasing.
    Brakka::SearchSettings SearchSettings = Brakka::SearchSettings::Search;
  };
  /// Names (not ids) of the animator's parameters.
  struct EnemyAnimationParameters {
    std::string ForwardHash = "Forward";
    std::string StrafeHash = "Strafe";
    std::string DieHash = "Die";
  };

  // --- states (defined in EnemyBehaviourStates.h) --------------------------------------------
  class EnemyBehaviourState;
  class IdleState;
  class PatrolState;
  class SearchState;
  class ChaseState;
  class AttackState;
  class StrafeAttackState;
  class DeathState;
  class PlayerDiedState;

  // --- editor fields ---------------------------------------------------------------------------
  EnemyVisionSettings VisionSettings;
  EnemyPatrollingSettings PatrollingSettings;
  EnemyWeaponSettings WeaponSettings;
  EnemyDeathSettings DeathSettings;
  EnemyAIBehaviour AI_Behaviour;
  EnemySettingsIK SettingsIK;
  EnemyAnimationParameters AnimatorParameters;
  /// A noticed player this close or closer is attacked.
  float InnerAttackRadius = 35;
  /// A noticed player this far or farther is chased.
  float OuterAttackRadius = 40;
  /// Beyond this the player is neither searched for nor chased.
  float MaxPlayerDetectionRadius = 150;
  /// Optional: moved to each bullet impact and replayed.
  Engine::Ref<Engine::ParticleSystem> BloodEffect;
  /// Health; the soldier dies when a bullet leaves it at or below 0.
  float hp = 100;
  /// Debug switch: writes this soldier's state changes to the log (info level).
  bool logStateChanges = false;

  // --- found at initialisation -----------------------------------------------------------------
  Engine::Ref<Engine::CharacterController> characterController;
  Engine::Ref<Engine::Animator> animator;
  Engine::Ref<Engine::NavAgent> navmeshAgent;
  /// The target: PlayerBehaviour::instance when the soldier started.
  Engine::Ref<PlayerBehaviour> player;

  // --- state machine ---------------------------------------------------------------------------
  EnemyBehaviourState* currentState = nullptr;
  std::unique_ptr<IdleState> idleState;
  std::unique_ptr<PatrolState> patrolState;
  std::unique_ptr<SearchState> searchState;
  std::unique_ptr<ChaseState> chaseState;
  /// An AttackState, or a StrafeAttackState when AI_Behaviour.AttackMotion is not None.
  std::unique_ptr<AttackState> attackState;
  std::unique_ptr<DeathState> deathState;
  std::unique_ptr<PlayerDiedState> playerDiedState;

  // --- runtime state ---------------------------------------------------------------------------
  bool updateSpineIK = false;
  /// World point the spine aims at.
  Engine::Vector3 spineIKLookAt;
  /// Raised after every bullet damage.
  Vessik::Core::Event<> onHpChanged{"onHpChanged"};
  /// Raised on entering the death state.
  Vessik::Core::Event<> onDied{"onDied"};

  // Per-frame caches of the sight tests (frame numbers are the clock's frameCount).
  bool cachedIsPlayerRaycasted = false;
  int64_t cachedRaycastFrame = -1;
  /// First hit of the last sight line; its collider and node are valid only in
  /// the frame of the cast.
  Engine::RayHit playerRaycastHit;
  /// The two ends of the last sight line: the player's chest, the eye.
  Engine::Vector3 playerPos, visionPos;
  bool cachedIsPlayerInFOV = false;
  int64_t cachedFOVFrame = -1;

  EnemyBehaviour();
  /// Copies the editor fields and hp; the copy makes its own states, caches and
  /// subscriptions when it starts.
  EnemyBehaviour(const EnemyBehaviour& o);
  ~EnemyBehaviour() override;

  // --- used by other subsystems ------------------------------------------------------------------
  float GetHP() const { return hp; }
  /// Sets hp and nothing else: death only follows the next bullet that leaves hp <= 0.
  void SetHP(int values) { hp = static_cast<float>(values); }
  /// Not in the death state (also true before the soldier's first frame).
  bool IsAlive() const;
  /// Every hit on one of its zones: a bullet costs amount × `damageMultiplier`
  /// (with blood at the point); a grenade blast or a car that reports a hit kills
  /// outright; strikes, the zone and falls cost their amount. Ignored while dead.
  void TakeDamage(const Damage& hit, float damageMultiplier);
  /// Damage of `bullet` × `damageMultiplier` (hit zones call this); ignored while dead.
  void OnBulletHit(PlayerBullet* bullet, float damageMultiplier);
  /// Kills whatever hp is; the grenade is not read.
  void OnGrenadeHit(AbstractGrenade* grenade);
  /// Kills while the player drives; otherwise nothing.
  void OnVehicleCollision();
  /// Replaces the patrol route with one waypoint (wait 0) per node; a missing node
  /// is logged ("Exception : ...") and skipped. Neither the state nor the patrol
  /// index changes.
  void OnLoad(std::span<const Engine::Ref<Engine::Node>> FindablewayPoint);

  // --- used by the states -------------------------------------------------------------------------
  /// Leaves the current state and enters `state`; nothing if it is already current.
  void ChangeState(EnemyBehaviourState* state);
  /// Patrol when there are waypoints, else idle; entered without leaving anything.
  void InitializeStartState();
  bool HasWaypoints() const { return !PatrollingSettings.Waypoints.empty(); }
  /// Metres between the soldier and the player (infinite without a player).
  float GetDistanceToPlayer() const;
  /// Turns a fraction (frame time × lerp, at most 1) of the way toward facing
  /// `lookAt` exactly (pitch included).
  void LookAtLerp(Engine::Vector3 lookAt, float lerp);
  /// Tweens the animator's forward (strafe) parameter to `value` over 0.3 s,
  /// replacing the running tween of that parameter.
  void SetForwardAnimatorParameter(float value);
  void SetStrafeAnimatorParameter(float value);
  /// Marks the agent stopped and zeroes its velocity.
  void StopNavMeshAgent();
  void ResumeNavMeshAgent();
  /// Sets the agent's speed and acceleration to MaxRunSpeed / MaxRunAcceleration.
  void SetRunSpeed();

  bool IsPlayerInFieldOfView();
  bool IsPlayerNoiseDetected() const;
  bool IsPlayerNoticedByRaycast();
  bool CanChangeStateToSearch();
  bool CanChangeStateToChase();
  bool CanChangeStateToAttack();

  /// Pulls the controller down while it is airborne.
  void UpdateGravity();
  /// Turns the spine toward spineIKLookAt while updateSpineIK is set.
  void UpdateSpineIK();

  /// Name of the current state ("Idle", "Patrol", ...; "None" before the first frame).
  const char* CurrentStateName() const;

  void VisitFields(Engine::FieldVisitor& v) override;
  /// Corrects TimeBeforeShot and the radii, logging each correction.
  void Validate() override;

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnAfterFrame() override;
  void OnDestroy() override;

 private:
  void OnPlayerDied();
  /// The bullet-damage steps, given what they read from the bullet.
  void TakeBulletDamage(float damage, Engine::Vector3 impact, float damageMultiplier);
  /// Kills sequence `id`, then tweens the float parameter `name` to `value`.
  void TweenAnimatorFloat(const char* id, const std::string& name, float value);

  bool subscribed_ = false;
};

}  // namespace Brakka
