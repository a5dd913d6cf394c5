#pragma once
// The player character: the one controllable figure of a match scene. It sits on
// the player's root node beside a CharacterController (the upright capsule it
// moves) and an Animator (driven by the parameters named in
// PlayerAnimationParameters, whose clips call the handlers below by name).
//
// Movement: every frame a ground probe, smoothed movement input, the run
// decision, gravity and jump, then the horizontal move in the player's own axes
// (the camera sets the player's yaw; the player never turns itself). Discrete
// actions arrive as request events (Events::JumpRequested, FireRequested, ...)
// and are honoured or dropped silently according to the state below; what
// happened is announced with past-tense events (PlayerCrouch, PlayerFire, ...).
//
// Combat: 14 weapon slots (weaponSettings.AllWeapons) whose weapon objects hang
// under the hand bone; a change of weapon runs through the animator's change
// clip, and the weapon in hand is swapped at its UnequipEvent. Shots go from the
// muzzle toward FirePoint, the world point under the screen centre.
//
// Everything runs on the main thread in game time: speeds are metres per
// second, times game seconds, angles degrees.
#include <array>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/combat/Damage.h"
#include "game/combat/PlayerTarget.h"
#include "game/framework/Base.h"
#include "game/player/PlayerSettings.h"

namespace Engine {
class Animator;
class AudioClip;
class CharacterController;
class Node;
}  // namespace Engine

namespace Brakka {

class EnemyBullet;
class PlayerWeapon;
class ZombieBehaviour;

class PlayerBehaviour : public Vessik::Core::Base, public PlayerTarget {
 public:
  /// The player of the running scene; set when the player is created. Cleared
  /// only when that player is destroyed, so it never dangles.
  static inline PlayerBehaviour* instance = nullptr;
  static PlayerBehaviour* GetInstance() { return instance; }

  static constexpr float MaxHP = 100;
  static constexpr int MaxWeaponCount = PlayerWeaponSettings::SlotCount;
  /// A grenade exploding closer than this (metres) kills the player.
  static constexpr float GrenadeKillDistance = 2;

  // --- state read by the camera, the HUD, the enemies and the match layer -------------
  /// False from death on; never set back.
  bool IsAlive = true;
  /// Always within 0..MaxHP.
  float hp = MaxHP;
  /// Health lost to each kind of hit so far, indexed by DamageKind (a grenade
  /// that kills counts the health left). Match reports read it to tell the
  /// damage taken by what dealt it; nothing in the game depends on it.
  std::array<float, DamageKindCount> HpLostTo{};
  /// Sprinting this frame.
  bool IsRunning = false;
  /// Crouched (capsule lowered).
  bool IsCrouching = false;
  /// Inside the jump animation: set and cleared only by StartJumping / FinishedJumping.
  bool IsJumping = false;
  /// This frame's ground probe found something.
  bool IsGrounded = false;
  /// Set by the vehicle ability while the player drives; most steps stand still then.
  bool IsDrivingVehicle = false;
  /// The node of the vehicle being driven, or empty.
  Engine::Ref<Engine::Node> DrivingVehicle;
  /// From taking a grenade into the hand until the throw clip's GrenadeThrown.
  bool IsThrowingGrenade = false;
  /// The grenade last taken into the hand; empty once it has exploded.
  Engine::Ref<Engine::Node> _currentGrenade;

  // --- combat state ---------------------------------------------------------------------
  /// Aiming (scope view, zoomed camera).
  bool IsAiming = false;
  /// A fire request arrived within the last two frame ends.
  bool IsFire = false;
  /// From a reload's start until the reload clip's FinishedReloading.
  bool IsReloading = false;
  /// Inside the weapon-change clip: set and cleared only by its events.
  bool IsSwapingWeapon = false;
  /// No weapon in hand, or one being put away.
  bool IsUnarmedMode = false;
  /// World point under the screen centre, updated every frame.
  Engine::Vector3 FirePoint;
  /// Node under the screen centre, or empty.
  Engine::Ref<Engine::Node> FireHitObject;
  /// Slot of the weapon selected, -1 for none.
  int CurrentWeaponIndex = -1;

  // --- editor-set records ---------------------------------------------------------------
  PlayerMovementSettings movementSettings;
  PlayerCrouchSettings crouchSettings;
  PlayerSettingsIK IkSettings;
  PlayerSounds sounds;
  PlayerAnimationParameters animationsParameters;
  PlayerWeaponSettings weaponSettings;
  PlayerGrenadeSettings grenadeSettings;

  PlayerBehaviour() = default;
  /// A copy keeps the values. Its creation finds its own controller and animator
  /// and, since none of the original's routines or clips run for it, clears the
  /// flags those would clear (IsFire, jump, reload, weapon change) and draws its
  /// start weapon afresh.
  PlayerBehaviour(const PlayerBehaviour& o) = default;
  ~PlayerBehaviour() override;

  // --- reads ----------------------------------------------------------------------------
  float GetCurrentHP() const { return hp; }
  float GetMaxHP() const { return MaxHP; }
  /// How loud the player is now (what enemies can hear): 30 driving or firing,
  /// 7 in a jump, 3 (crouched) or 5 moving, 3 reloading, else 0. Computed on each read.
  float Noise() const override;
  // What the enemies perceive of the player (PlayerTarget).
  Engine::Node& TargetNode() const override { return GetNode(); }
  Engine::Component& TargetComponent() override { return *this; }
  bool IsTargetAlive() const override { return IsAlive; }
  bool IsTargetCrouching() const override { return IsCrouching; }
  bool IsTargetDriving() const override { return IsDrivingVehicle; }
  /// The weapon in hand, or nullptr (unarmed).
  PlayerWeapon* CurrentWeaponBehaviour() const;
  /// Some slot is empty.
  bool CanPickUpWeapon() const;
  Engine::CharacterController* Controller() const;
  Engine::Animator* GetAnimator() const;

  // --- health -----------------------------------------------------------------------------
  /// hp = clamp(hp + deltaHP, 0, MaxHP); raises Events::PlayerChangedHP every time;
  /// dies at 0.
  void AddDeltaHP(float deltaHP);
  void IncreaseHP(float deltaHP) { AddDeltaHP(deltaHP); }
  void DecreaseHP(float amount) { AddDeltaHP(-amount); }
  /// Every hit on the player, alive or not (a strike on a dead player is still
  /// announced; hp stays at 0 and death happens once). Bullets and strikes play the hit
  /// sound, cost their amount and are announced (Events::PlayerBulletHit with the
  /// bullet on the source node, Events::PlayerZombieHit with the zombie); a grenade
  /// blast kills within GrenadeKillDistance of its point and does nothing farther
  /// (no partial damage); cars, the zone and falls cost their amount silently.
  void TakeDamage(const Damage& hit) override;
  /// An enemy bullet struck the player: hit sound, damage, Events::PlayerBulletHit.
  void OnBulletHit(EnemyBullet& bullet);
  /// A zombie's strike: hit sound, the zombie's damage, Events::PlayerZombieHit.
  void OnZombieHit(ZombieBehaviour* zombie);
  /// A grenade exploded at the node `grenade`: death when closer than
  /// GrenadeKillDistance, nothing otherwise (no partial damage).
  void OnGrenadeHit(const Engine::Node& grenade);
  /// Death; acts once. The node stays in the scene.
  void Die();

  // --- combat -----------------------------------------------------------------------------
  void ActivateAiming();
  void DeactivateAiming();
  /// Selects a slot: the slot in hand puts the weapon away; another filled slot
  /// starts drawing it. Out-of-range or empty slots are ignored. The weapon in
  /// hand is swapped later, at the change clip's UnequipEvent.
  void SetCurrentWeapon(int weaponIndex);
  /// Starts the weapon-change clip, putting the weapon away when `hideWeapon`.
  void ChangeWeaponUtility(bool hideWeapon);
  /// The weapon change with hiding.
  void HideCurrentWeapon() { ChangeWeaponUtility(true); }
  /// The weapon change without hiding, then selects `weaponIndex` unchecked.
  void SetCurrentWeaponUtiliy(int weaponIndex);
  /// Puts `newWeapon` into the first empty slot and draws it (slot 0 is drawn when
  /// none is empty); raises Events::PlayerPickedUpWeapon.
  void PickUpWeapon(PlayerWeapon& newWeapon);
  /// Drops the weapon of a slot in front of the player, where walking into it
  /// picks it up again. Dropping the weapon in hand leaves the player unarmed at once.
  void DropWeapon(int dropWeaponIndex);

  // --- animation events (called by the animator's clips by name) -------------------------
  void StartJumping();
  void FinishedJumping();
  void LandSound();
  void StartChangingWeapon();
  /// The switch point of a weapon change: the weapon in hand is replaced (or put away).
  void UnequipEvent();
  void FinishChangingWeapon();
  void FinishedReloading();
  /// The throw clip's release moment: the held grenade (if it has not gone off)
  /// flies with GetGreandeVelocity(); Events::PlayerFinishGreandeThrow either way.
  void GrenadeStartFlying();
  /// The end of the throw clip: another grenade may be taken.
  void GrenadeThrown();

  // --- grenades (PlayerGrenades.cpp) -------------------------------------------------------
  /// The launch velocity, m/s: the main camera's forward × 10 plus 7 upward (the
  /// view decides, not the player's facing; the player's forward without a camera).
  Engine::Vector3 GetGreandeVelocity() const;
  /// Takes a grenade into the hand and lights its fuse. Dropped when dead, without
  /// a grenade template, while already throwing, reloading or driving, or when the
  /// player's GrenadePouch is empty.
  void OnGrenadeStartThrowRequest();
  /// Starts the throw clip, only while holding.
  void OnGrenadeFinishThrowRequest();

  void VisitFields(Engine::FieldVisitor& v) override;
  void Validate() override;

 protected:
  void OnCreate() override;
  void OnFrame() override;
  void OnAfterFrame() override;
  void OnAnimationIK(int layer) override;
  void OnDestroy() override;

 private:
  /// A routine handle a copy does not inherit: the routine runs for the original.
  struct OwnRoutine {
    Engine::RoutineHandle handle;
    OwnRoutine() = default;
    OwnRoutine(const OwnRoutine&) {}
    OwnRoutine& operator=(const OwnRoutine&) { return *this; }
  };

  // start-up
  void InitialiseWeapons();
  void Subscribe();
  void Unsubscribe();
  // per frame
  void GroundProbe();
  void SmoothInput(float dt);
  void DecideRun();
  void ApplyGravityAndJump(float dt);
  void MoveHorizontally(float dt);
  void UpdateFirePoint();
  void UpdateSpinePose();
  // requests
  void OnJumpRequested();
  void OnCrouchRequested();
  void OnFireRequested();
  void OnReloadRequested();
  void OnSwapWeaponRequested(int weaponIndex);
  void OnDropWeaponRequested(int weaponIndex);
  void OnAimActivateRequested();
  void Crouch();
  void Stand();
  void Fire();
  void Reload();
  void OnPlayerGetInVehicle();
  void OnPlayerGetOutVehicle();
  Engine::Routine StopJump();
  Engine::Routine UpdateIsFire();
  void PlaySound(const std::shared_ptr<const Engine::AudioClip>& clip) const { sounds.PlaySound(clip); }
  PlayerWeapon* SlotWeapon(int index) const;
  void ShowWeapon(PlayerWeapon* weapon, bool show) const;
  bool StepsStopped() const { return !IsAlive || IsDrivingVehicle; }

  float _characterControllerInitialHeight = 0;
  Engine::Vector3 _characterControllerInitialCenter;
  float _forward = 0, _strafe = 0;
  float _movementLerpSpeed = 15;
  bool _resetGravity = false;
  float _gravity = 0;
  float _gravityModifier = 9.81f;
  float _baseGravity = 50;
  float _resetGravityValue = 1.2f;
  bool _jumpingTriggered = false;
  Engine::Ref<Engine::CharacterController> _characterController;
  Engine::Ref<Engine::Animator> _animator;
  OwnRoutine fireCoroutine;
  OwnRoutine stopJumpRoutine_;
  /// The spine's local rotation at creation: its pose before the look-at turn.
  Engine::Quaternion spineRestLocalRotation_;
  // Noise is asked up to three times per enemy and frame; the animator ids of the
  // movement parameters are kept with the names they were made from, so a call
  // hashes no name unless animationsParameters changed.
  struct NoiseParameterIds {
    std::string vertical, horizontal;
    int verticalId = 0, horizontalId = 0;
    bool made = false;
  };
  mutable NoiseParameterIds noiseIds_;
};

}  // namespace Brakka
