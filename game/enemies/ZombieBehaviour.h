#pragma once
// The melee enemy: an enemy (EnemyCore: perception, patrol, search, chase,
// health, death, the player-died freeze) with short ranges, walking and running
// speeds, boolean animator parameters ("Walk", "Run", "Attack", trigger
// "Death"), no search switch, no strafing, no spine aiming and no ragdoll. It
// stands at the player and strikes: its attack clip calls OnAttack at each blow,
// which tests a small sphere in front of it on the "Player" layer and hands the
// player a strike through its damage receiver.
//
// Distances metres, angles degrees, times game seconds.
#include <limits>
#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Vector3.h"
#include "game/enemies/EnemyCore.h"

namespace Engine {
class Collider;
class Node;
class ParticleSystem;
}  // namespace Engine

namespace Brakka {

class ZombieBehaviour : public EnemyCore {
 public:
  // --- constants -------------------------------------------------------------------------
  /// Navigation speed (m/s) while patrolling, and while searching and chasing.
  /// The zombie never sets the agent's acceleration.
  static constexpr float MaxWalkSpeed = 2;
  static constexpr float MaxRunSpeed = 3;
  /// A seen player this close or closer is attacked; this far or farther, chased.
  static constexpr float InnerAttackRadius = 1;
  static constexpr float OuterAttackRadius = 2;
  /// The animator's ids of its parameter names.
  static inline const int WalkHash = Engine::Animator::ParameterId("Walk");
  static inline const int RunHash = Engine::Animator::ParameterId("Run");
  static inline const int AttackHash = Engine::Animator::ParameterId("Attack");
  static inline const int DeathHash = Engine::Animator::ParameterId("Death");
  /// The animation event the attack clip calls at each blow.
  static constexpr const char* AttackEventName = "OnAttack";

  using Waypoint = EnemyWaypoint;

  // --- states: the shared ones are EnemyCore's; the attack state is the zombie's
  // (ZombieBehaviourStates.h) -----------------------------------------------------------------
  using ZombieBehaviourState = StateOf<ZombieBehaviour>;
  class AttackState;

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

  std::unique_ptr<AttackState> attackState;

  ZombieBehaviour();
  /// Copies the editor fields and hp; the copy makes its own states and caches.
  ZombieBehaviour(const ZombieBehaviour& o);
  ~ZombieBehaviour() override;

  /// The strike, called by the attack clip: hurts the player whose collider is
  /// first found in the strike sphere. Tests neither the zombie's nor the player's state.
  void OnAttack();
  /// World centre of the strike sphere.
  Engine::Vector3 AttackSphereCentre() const;
  /// Sets a bool parameter by id (no-op without an animator).
  void SetAnimatorBool(int id, bool value);

  void VisitFields(Engine::FieldVisitor& v) override;
  /// Raises a negative playerDetectionRadius or dieTime to 0, silently.
  void Validate() override;

  // --- the zombie's tuning and looks, for the core -----------------------------------------------
  float ViewAngle() const override { return fov; }
  const Engine::Node* Eye() const override { return visionPosition.Get(); }
  Engine::LayerMask SightLayers() const override { return visionLayers; }
  float InnerRadius() const override { return InnerAttackRadius; }
  float OuterRadius() const override { return OuterAttackRadius; }
  float DetectionRadius() const override { return playerDetectionRadius; }
  /// A zombie searches for a heard player however far it is.
  float SearchRadius() const override { return std::numeric_limits<float>::infinity(); }
  bool Searches() const override { return true; }
  std::vector<EnemyWaypoint>& Waypoints() override { return waypoints; }
  /// MaxWalkSpeed or MaxRunSpeed; the agent keeps its own acceleration.
  void SetPace(bool running) override;
  /// Standing: "Run" and "Walk" false; walking: "Walk" true; waiting: "Walk"
  /// false; running: "Run" true; frozen: all three bools false.
  void ShowGait(EnemyGait gait) override;
  /// Leaving a walk clears "Walk", leaving a run clears "Run".
  void EndGait(EnemyGait gait) override;
  State* AttackingState() override;
  /// The trigger "Death".
  void PlayDeath() override;
  /// Events::ZobmieKilled.
  void AnnounceDeath() override;
  Engine::ParticleSystem* Blood() const override;
  float DieTime() const override { return dieTime; }
  const char* KindName() const override { return "ZombieBehaviour"; }
  bool DrawsAutomaticFire() const override { return false; }

 protected:
  /// Listens to Events::PlayerDied from creation on.
  void OnCreate() override;
  void CreateAttackState() override;
  /// Root motion is off by now; the attack clip's blows are wired to OnAttack.
  void BeforeFirstState() override;
  /// Events::ZombieCreated.
  void AfterFirstState() override;

 private:
  std::vector<Engine::Collider*> overlaps_;  // strike query buffer, reused
};

}  // namespace Brakka
