#pragma once
// The melee enemy. Same rig as the soldier (CharacterController, Animator,
// NavAgent on the root node) and the same perception with its own ranges, but
// boolean animator parameters ("Walk", "Run", "Attack", trigger "Death"), no
// search switch, no strafing, no spine aiming and no ragdoll. It stands at the
// player and strikes: its attack clip calls OnAttack at each blow, which tests a
// small sphere in front of it on the "Player" layer.
//
// Every frame: the current state's update, then gravity. The state objects are
// created once, before the zombie's first frame. Distances metres, angles
// degrees, times game seconds.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "game/combat/Damage.h"
#include "game/framework/Base.h"
#include "game/framework/Event.h"

namespace Engine {
class CharacterController;
class Collider;
class NavAgent;
class Node;
class ParticleSystem;
}  // namespace Engine

namespace Brakka {

class AbstractGrenade;
class PlayerBehaviour;
class PlayerBullet;

class ZombieBehaviour : public Vessik::Core::Base {
 public:
  // --- constants -------------------------------------------------------------------------
  /// Navigation speed (m/s) while patrolling, and while searching and chasing.
  /// The zombie never sets the agent's acceleration.
  static constexpr float MaxWalkSpeed = 2;
  static constexpr float MaxRunSpeed = 3;
  /// A seen player this close or closer is attacked; this far or farther, chased.
  static constexpr float InnerAttackRadius = 1;
  static constexpr float OuterAttackRadius = 2;
  static constexpr float LookLerp = 5;
  /// The animator's ids of its parameter names.
  static inline const int WalkHash = Engine::Animator::ParameterId("Walk");
  static inline const int RunHash = Engine::Animator::ParameterId("Run");
  static inline const int AttackHash = Engine::Animator::ParameterId("Attack");
  static inline const int DeathHash = Engine::Animator::ParameterId("Death");
  /// The animation event the attack clip calls at each blow.
  static constexpr const char* AttackEventName = "OnAttack";

  struct Waypoint {
    Engine::Ref<Engine::Node> Destination;
    /// Seconds to wait after reaching this point.
    float WaitTime = 0;
  };

  class ZombieBehaviourState;
  class IdleState;
  class PatrolState;
  class SearchState;
  class ChaseState;
  class AttackState;
  class DeathState;
  class PlayerDiedState;

  // --- editor fields ---------------------------------------------------------------------------
  /// Half-angle of the view cone, degrees.
  float fov = 60;
  /// Beyond this the player is not chased (the soldier's MaxPlayerDetectionRadius).
  float playerDetectionRadius = 75;
  /// The eye: where the sight line starts.
  Engine::Ref<Engine::Node> visionPosition;
  /// What the sight line is tested against (the default is layer 0 only).
  Engine::LayerMask visionLayers{1u};
  /// Health the player loses per strike.
  float damage = 5;
  float AttackSphereRadius = 0.3f;
  /// Centre of the strike sphere from the zombie's position, turned with the zombie.
  Engine::Vector3 AttackSphereOffset{0, 1, 1};
  std::vector<Waypoint> waypoints;
  /// Optional: moved to each bullet impact and replayed.
  Engine::Ref<Engine::ParticleSystem> bloodEffect;
  /// Seconds from death until the zombie's node is removed.
  float dieTime = 20;
  float hp = 100;
  /// Debug switch: writes this zombie's state changes to the log (info level).
  bool logStateChanges = false;

  // --- found at initialisation -----------------------------------------------------------------
  Engine::Ref<Engine::CharacterController> characterController;
  Engine::Ref<Engine::Animator> animator;
  Engine::Ref<Engine::NavAgent> navmeshAgent;
  Engine::Ref<PlayerBehaviour> player;

  // --- state machine ---------------------------------------------------------------------------
  ZombieBehaviourState* currentState = nullptr;
  std::unique_ptr<IdleState> idleState;
  std::unique_ptr<PatrolState> patrolState;
  std::unique_ptr<SearchState> searchState;
  std::unique_ptr<ChaseState> chaseState;
  std::unique_ptr<AttackState> attackState;
  std::unique_ptr<DeathState> deathState;
  std::unique_ptr<PlayerDiedState> playerDiedState;

  Vessik::Core::Event<> onHpChanged{"onHpChanged"};
  Vessik::Core::Event<> onDied{"onDied"};

  // Per-frame caches of the sight tests, as the soldier's.
  bool cachedIsPlayerRaycasted = false;
  int64_t cachedRaycastFrame = -1;
  Engine::Vector3 visionPos, playerPos;
  Engine::RayHit playerRaycastHit;
  bool cachedIsPlayerInFOV = false;
  int64_t cachedFOVFrame = -1;

  ZombieBehaviour();
  /// Copies the editor fields and hp; the copy makes its own states and caches.
  ZombieBehaviour(const ZombieBehaviour& o);
  ~ZombieBehaviour() override;

  // --- used by other subsystems ------------------------------------------------------------------
  float GetHP() const { return hp; }
  bool IsAlive() const;
  /// Every hit on one of its zones: a bullet costs amount × `damageMultiplier`
  /// (with blood at the point); a grenade blast or a car that reports a hit kills
  /// outright; strikes, the zone and falls cost their amount. Ignored while dead.
  void TakeDamage(const Damage& hit, float damageMultiplier);
  void OnBulletHit(PlayerBullet* bullet, float damageMultiplier);
  void OnGrenadeHit(AbstractGrenade* grenade);
  void OnVehicleCollision();
  /// The strike, called by the attack clip: hurts the player whose collider is
  /// first found in the strike sphere. Tests neither the zombie's nor the player's state.
  void OnAttack();

  // --- used by the states -------------------------------------------------------------------------
  void ChangeState(ZombieBehaviourState* state);
  void InitializeStartState();
  bool HasWaypoints() const { return !waypoints.empty(); }
  float GetDistanceToPlayer() const;
  void LookAtLerp(Engine::Vector3 lookAt, float lerp);
  void StopNavMeshAgent();
  void ResumeNavMeshAgent();
  /// Sets a bool parameter by id (no-op without an animator).
  void SetAnimatorBool(int id, bool value);

  bool IsPlayerInFieldOfView();
  bool IsPlayerNoiseDetected() const;
  bool IsPlayerNoticedByRaycast();
  bool CanChangeStateToSearch();
  bool CanChangeStateToChase();
  bool CanChangeStateToAttack();

  void UpdateGravity();
  /// World centre of the strike sphere.
  Engine::Vector3 AttackSphereCentre() const;
  const char* CurrentStateName() const;

  void VisitFields(Engine::FieldVisitor& v) override;
  /// Raises a negative playerDetectionRadius or dieTime to 0, silently.
  void Validate() override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  void OnPlayerDied();
  void TakeBulletDamage(float damage, Engine::Vector3 impact, float damageMultiplier);

  bool subscribed_ = false;
  std::vector<Engine::Collider*> overlaps_;  // strike query buffer, reused
};

}  // namespace Brakka
