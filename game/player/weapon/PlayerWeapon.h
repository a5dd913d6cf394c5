#pragma once
// One gun the player can hold, on the gun's own node (a child of the hand bone,
// shown only while it is the current weapon). It keeps the magazine and reserve,
// the rate-of-fire lock, the shot itself (sound, muzzle flash, muzzle turned at the
// crosshair point, a PlayerBullet from the gun's bullet pool), reloading, and the first-person scope
// placement with its per-shot kick. The camera reads its shake and kick tuning.
//
// PlayerBehaviour is the only caller of Fire, Reload, ReloadFinished and the scope
// operations; ammunition pick-ups call AddAmmo; the ground pick-up calls UpdateParent.
//
// States: ready -> locked for ShootFrequency seconds after a shot -> ready;
// ready or locked -> reloading (Reload) -> ready (ReloadFinished). A lock that
// expires during a reload stays closed until ReloadFinished opens it.
#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/fx/LightFlash.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/math/Vector3.h"
#include "game/combat/BulletPool.h"
#include "game/framework/Base.h"
#include "game/player/weapon/WeaponScopeSettings.h"

namespace Brakka {

class PlayerWeapon : public Vessik::Core::Base {
 public:
  PlayerWeapon() = default;
  /// A copy keeps the values and flags; no timer or routine of the original.
  PlayerWeapon(const PlayerWeapon& o);

  // --- editor-set -----------------------------------------------------------------------
  /// Inactive template of the bullet (a PlayerBullet) spawned per shot.
  Engine::Ref<Engine::Node> BulletPrefab;
  /// The muzzle: bullets start at its world position with its rotation.
  Engine::Ref<Engine::Node> BulletPosition;
  int MagCapacity = 30;
  /// Bullets in the magazine, 0..MagCapacity.
  int BulletsInMag = 30;
  /// Reserve bullets outside the magazine; no upper bound.
  int BulletsAmount = 30;
  /// Seconds of game time between shots; also the length of the camera's shake.
  float ShootFrequency = 0.14f;
  /// Bounds of the camera's upward kick per shot (drawn by the camera), degrees.
  float MinDeviationAlongY = 0.1f;
  float MaxDeviationAlongY = 0.3f;
  /// Half-width of the camera's sideways kick per shot, degrees.
  float DeviationAlongX = 0.1f;
  /// Roll of the camera's per-shot shake, degrees.
  float CameraShakeForce = 3;
  /// Played from the start per shot (optional).
  Engine::Ref<Engine::AudioSource> FireSound;
  /// Muzzle flash, restarted per shot (optional).
  Engine::Ref<Engine::ParticleSystem> FireParticleSystem;
  /// Glow and light at the muzzle, restarted per shot (optional).
  Engine::Ref<Engine::LightFlash> FireFlash;
  /// Where the player's left hand grips the gun.
  Engine::Ref<Engine::Node> LeftHandIk;
  WeaponScopeSettings ScopeSettings;
  /// Fraction of the remaining angle the scoped gun closes per frame on its way
  /// back from a kick.
  float BackSpeed = 0.1f;

  // --- state (read by the player and by tests; the player may also write the locks) ---
  /// Rest placement in the hand, captured by UpdateParent, restored when the scope closes.
  Engine::Ref<Engine::Node> _startParent;
  Engine::Vector3 _startLocalPosition;
  /// Euler degrees.
  Engine::Vector3 _startLocalRotation;
  /// Shot lock: false from a shot until the lock expires, and during a reload.
  bool _canShoot = true;
  /// False during a reload.
  bool _canReload = true;
  bool _isReloading = false;
  /// The gun sits in the first-person scope placement.
  bool _isScoping = false;
  /// Muzzle orientation (world Euler degrees) for a target point of exactly (0, 0, 0).
  Engine::Vector3 _emptyFireVector{-90, 0, 0};
  /// Bullets moved into the magazine by the last reload.
  int _addBulletsCount = 0;

  // --- derived --------------------------------------------------------------------------
  bool CanShoot() const { return _canShoot && BulletsInMag > 0; }
  bool CanReload() const { return _canReload && BulletsInMag != MagCapacity && BulletsAmount > 0; }
  bool IsReloading() const { return _isReloading; }

  // --- operations -------------------------------------------------------------------------
  /// One shot toward a world point; the caller fires only when CanShoot() holds.
  /// Exactly (0, 0, 0) means "no point" and aims the muzzle along _emptyFireVector.
  void Fire(Engine::Vector3 positionWhereToFire);
  /// Closes both locks and marks the reload as running.
  void Reload();
  /// Moves bullets from the reserve into the magazine and opens both locks.
  void ReloadFinished();
  void AddAmmo(int Ammo);
  /// Aiming starts / ends: first-person guns move into or out of the scope placement.
  void ScopeActive();
  void ScopeDisactivate();
  /// Captures the current parent and local placement as the rest placement.
  void UpdateParent();
  /// End of the shot lock: re-opens it unless a reload is running.
  void CanShootNow();

  void VisitFields(Engine::FieldVisitor& v) override;
  /// MagCapacity, BulletsAmount, ShootFrequency >= 0; BulletsInMag within
  /// 0..MagCapacity; MinDeviationAlongY within 0..MaxDeviationAlongY, and
  /// MaxDeviationAlongY at least MinDeviationAlongY.
  void Validate() override;

 protected:
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  /// Pulls the scoped gun back from its kick toward the rest angles, a step a frame.
  Engine::Routine ReturnRotationBack();
  void ArmShotLock(float seconds);

  /// The bullets this gun fired, reused shot after shot.
  BulletPool bullets_;
  Engine::RoutineHandle shotLockTimer_;
  /// Game time at which the pending shot lock ends; < 0 when none is pending.
  double shotLockEnd_ = -1;
};

}  // namespace Brakka
