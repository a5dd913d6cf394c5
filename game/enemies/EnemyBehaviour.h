#pragma once
// The computer-controlled soldier: an enemy (EnemyCore: perception, patrol,
// search, chase, health, death, the player-died freeze) with the soldier's
// tuning records, float animator parameters "Forward" and "Strafe" (tweened over
// 0.3 s) and trigger "Die", a gun, and an attack that stands or strafes and
// shoots. After all per-frame updates (once the animation posed the skeleton)
// the spine aims at the shoot point while attacking.
//
// Distances are metres, angles degrees, times game seconds.
//
// Bullets reach the soldier through its hit zones (EnemyDamagable), grenades and
// vehicles through OnGrenadeHit / OnVehicleCollision. At death it raises onDied
// and Events::EnemyKilled and removes itself DeathSettings.EnemyDieTime later.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Vector3.h"
#include "game/enemies/EnemyCore.h"

namespace Engine {
class Node;
class ParticleSystem;
}  // namespace Engine

namespace Brakka {

class EnemyWeapon;

/// How a soldier moves while it shoots.
enum class AttackMotion { None = 0, Strafe = 1 };
/// Whether a soldier searches for and chases the player at all.
enum class SearchSettings { None = 0, Search = 1 };

class EnemyBehaviour : public EnemyCore {
 public:
  // --- constants -------------------------------------------------------------------------
  /// Navigation speed (m/s) and acceleration (m/s²) set on entering patrol, search and chase.
  static constexpr float MaxRunSpeed = 5;
  static constexpr float MaxRunAcceleration = 20;
  /// Ids of the sequences that tween the animator's forward and strafe parameters.
  static constexpr const char* forwardAnimParamSequenceID = "f";
  static constexpr const char* strafeAnimParamSequenceID = "s";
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
  using WaypointBase = EnemyWaypoint;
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

  // --- states: the shared ones are EnemyCore's; the attack states are the soldier's
  // (defined in EnemyBehaviourStates.h) -------------------------------------------------------
  using EnemyBehaviourState = StateOf<EnemyBehaviour>;
  class AttackState;
  class StrafeAttackState;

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

  /// An AttackState, or a StrafeAttackState when AI_Behaviour.AttackMotion is not None.
  std::unique_ptr<AttackState> attackState;

  // --- runtime state ---------------------------------------------------------------------------
  bool updateSpineIK = false;
  /// World point the spine aims at.
  Engine::Vector3 spineIKLookAt;

  EnemyBehaviour();
  /// Copies the editor fields and hp; the copy makes its own states, caches and
  /// subscriptions when it starts.
  EnemyBehaviour(const EnemyBehaviour& o);
  ~EnemyBehaviour() override;

  // --- used by other subsystems ------------------------------------------------------------------
  /// Sets hp and nothing else: death only follows the next bullet that leaves hp <= 0.
  void SetHP(int values) { hp = static_cast<float>(values); }
  /// Replaces the patrol route with one waypoint (wait 0) per node; a missing node
  /// is logged ("Exception : ...") and skipped. Neither the state nor the patrol
  /// index changes.
  void OnLoad(std::span<const Engine::Ref<Engine::Node>> FindablewayPoint);

  // --- used by the states -------------------------------------------------------------------------
  /// Tweens the animator's forward (strafe) parameter to `value` over 0.3 s,
  /// replacing the running tween of that parameter.
  void SetForwardAnimatorParameter(float value);
  void SetStrafeAnimatorParameter(float value);
  /// Sets the agent's speed and acceleration to MaxRunSpeed / MaxRunAcceleration.
  void SetRunSpeed();
  /// Turns the spine toward spineIKLookAt while updateSpineIK is set.
  void UpdateSpineIK();

  void VisitFields(Engine::FieldVisitor& v) override;
  /// Corrects TimeBeforeShot and the radii, logging each correction.
  void Validate() override;

  // --- the soldier's tuning and looks, for the core ----------------------------------------------
  float ViewAngle() const override { return VisionSettings.fov; }
  const Engine::Node* Eye() const override { return VisionSettings.VisionPosition.Get(); }
  Engine::LayerMask SightLayers() const override { return VisionSettings.VisionLayers; }
  float InnerRadius() const override { return InnerAttackRadius; }
  float OuterRadius() const override { return OuterAttackRadius; }
  float DetectionRadius() const override { return MaxPlayerDetectionRadius; }
  float SearchRadius() const override { return MaxPlayerDetectionRadius; }
  bool Searches() const override { return AI_Behaviour.SearchSettings == Brakka::SearchSettings::Search; }
  std::vector<EnemyWaypoint>& Waypoints() override { return PatrollingSettings.Waypoints; }
  /// Walking and running are both MaxRunSpeed / MaxRunAcceleration.
  void SetPace(bool /*running*/) override { SetRunSpeed(); }
  /// Standing and freezing: forward 0, strafe 0; walking and running: forward 1,
  /// strafe 0; waiting at a waypoint: forward 0.
  void ShowGait(EnemyGait gait) override;
  State* AttackingState() override;
  /// Ragdoll or death animation, then the released items.
  void PlayDeath() override;
  /// Events::EnemyKilled.
  void AnnounceDeath() override;
  Engine::ParticleSystem* Blood() const override;
  float DieTime() const override { return DeathSettings.EnemyDieTime; }
  const char* KindName() const override { return "EnemyBehaviour"; }
  bool DrawsAutomaticFire() const override { return true; }

 protected:
  void CreateAttackState() override;
  /// Makes every rigid body of the soldier kinematic, raises Events::EnemyCreated
  /// and listens to Events::PlayerDied.
  void AfterFirstState() override;
  void OnAfterFrame() override;

 private:
  /// Kills sequence `id`, then tweens the float parameter `name` to `value`.
  void TweenAnimatorFloat(const char* id, const std::string& name, float value);
};

}  // namespace Brakka
