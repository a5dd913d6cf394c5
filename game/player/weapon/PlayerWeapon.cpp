/*
 * Runs one gun's shots, reloads and scope placement. Fire closes _canShoot and arms a timer that
 * ends in CanShootNow, which reopens the gun unless Reload has closed _canReload; ReloadFinished
 * opens both. The lock's deadline is kept apart from its timer, so it outlasts the gun being
 * hidden. ScopeActive and ScopeDisactivate move the node between the scope and the rest placement
 * captured by UpdateParent, and _isScoping decides whether a shot kicks the gun.
 */
#include "game/player/weapon/PlayerWeapon.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Quaternion.h"

namespace Brakka {

using Engine::Node;
using Engine::Quaternion;
using Engine::Vector3;

namespace {
// The recoil return stops once the gun is this close (degrees) to its rest pitch.
constexpr float ReturnTolerance = 0.005f;
}  // namespace

// Written out by hand because bullets_ and shotLockTimer_ must not be taken over: the copy begins
// with a pool and timer handle of its own. A new field has to be added to this list, or copies
// silently get its default.
PlayerWeapon::PlayerWeapon(const PlayerWeapon& o)
    : Base(o),
      BulletPrefab(o.BulletPrefab),
      BulletPosition(o.BulletPosition),
      MagCapacity(o.MagCapacity),
      BulletsInMag(o.BulletsInMag),
      BulletsAmount(o.BulletsAmount),
      ShootFrequency(o.ShootFrequency),
      MinDeviationAlongY(o.MinDeviationAlongY),
      MaxDeviationAlongY(o.MaxDeviationAlongY),
      DeviationAlongX(o.DeviationAlongX),
      CameraShakeForce(o.CameraShakeForce),
      FireSound(o.FireSound),
      FireParticleSystem(o.FireParticleSystem),
      FireFlash(o.FireFlash),
      LeftHandIk(o.LeftHandIk),
      ScopeSettings(o.ScopeSettings),
      BackSpeed(o.BackSpeed),
      _startParent(o._startParent),
      _startLocalPosition(o._startLocalPosition),
      _startLocalRotation(o._startLocalRotation),
      _canShoot(o._canShoot),
      _canReload(o._canReload),
      _isReloading(o._isReloading),
      _isScoping(o._isScoping),
      _emptyFireVector(o._emptyFireVector),
      _addBulletsCount(o._addBulletsCount),
      // The timer belongs to the original; the copy re-arms its own from the
      // deadline when it goes live.
      shotLockEnd_(o.shotLockEnd_) {}

void PlayerWeapon::OnStart() {
  _canShoot = BulletsInMag > 0;
  if (ScopeSettings.IsAimingAvailable) UpdateParent();
  if (!BulletPrefab || !BulletPosition)
    Engine::Log::Error("PlayerWeapon: '" + GetNode().name +
                       "' needs BulletPrefab (an inactive bullet template) and BulletPosition (the muzzle); "
                       "its shots spawn no bullets until both are set.");
}

void PlayerWeapon::OnEnable() {
  // Timed routines stop while the gun is hidden. A shot lock that was pending
  // then must not leave the gun locked for good: re-arm it for what is left.
  if (shotLockEnd_ >= 0) {
    // With a deadline of 10.14 and the gun shown again at 10.05, 0.09 s are left. A deadline
    // already past gives 0, so the lock still ends through the usual timer path.
    double left = shotLockEnd_ - Engine::Time().gameTime;
    ArmShotLock(static_cast<float>(std::max(0.0, left)));
  }
}

void PlayerWeapon::OnDisable() {
  // Only the handle is dropped; shotLockEnd_ stays, since it tells OnEnable that a lock is still
  // to be finished.
  shotLockTimer_ = {};
  Base::OnDisable();
}

void PlayerWeapon::OnDestroy() { bullets_.Clear(); }

void PlayerWeapon::ArmShotLock(float seconds) {
  // A replaced timer must not run on, or it would open the gun before the newer lock is over.
  if (!shotLockTimer_.IsNull()) StopRoutine(shotLockTimer_);
  shotLockTimer_ = {};
  // Recorded before the IsLive() test, so a gun that is not live still remembers its lock.
  shotLockEnd_ = Engine::Time().gameTime + seconds;
  if (!IsLive()) return;  // OnEnable arms it
  shotLockTimer_ = DelayAction(
      seconds,
      [this] {
        // Marks the lock as no longer pending; otherwise the next OnEnable would arm it again.
        shotLockEnd_ = -1;
        shotLockTimer_ = {};
        CanShootNow();
      },
      false);
}

void PlayerWeapon::Fire(Vector3 positionWhereToFire) {
  Node& gun = GetNode();
  if (_isScoping) {
    if (Node* rest = ScopeSettings.WeaponLocalPositionRotation.Get()) {
      // The kick is added to the rest angles, not the current ones, so quick shots do not pile up:
      // with a rest pitch of 0 and a kick of -3, every shot starts its return from -3.
      gun.SetLocalEulerAngles(rest->LocalEulerAngles() + ScopeSettings.WeaponRotationShooting);
      if (IsLive()) StartRoutine(ReturnRotationBack());
    }
  }

  _canShoot = false;
  ArmShotLock(ShootFrequency);
  BulletsInMag -= 1;

  if (Engine::AudioSource* sound = FireSound.Get()) {
    sound->Stop();
    sound->Play();
  }
  if (Engine::ParticleSystem* flash = FireParticleSystem.Get()) {
    flash->Stop();
    flash->Play();
  }
  if (Engine::LightFlash* glow = FireFlash.Get()) glow->Trigger();

  Node* muzzle = BulletPosition.Get();
  // By now the bullet is spent, the lock armed and the effects played; a gun without a muzzle only
  // lacks the projectile.
  if (!muzzle) return;
  if (positionWhereToFire != Vector3::Zero())
    muzzle->LookAt(positionWhereToFire);
  else
    muzzle->SetEulerAngles(_emptyFireVector);

  // Position and rotation are read after the muzzle has been turned, so the bullet leaves along
  // the new aim.
  if (const Node* prefab = BulletPrefab.Get()) bullets_.Fire(*prefab, muzzle->Position(), muzzle->Rotation(), *this);
}

Engine::Routine PlayerWeapon::ReturnRotationBack() {
  for (;;) {
    Node* rest = ScopeSettings.WeaponLocalPositionRotation.Get();
    // Checked every frame, so closing the scope ends the return before it can turn a gun that is
    // back in its rest placement.
    if (!_isScoping || !rest) co_return;
    Node& gun = GetNode();
    // Compared as the shortest angle between them: Euler angles read back in
    // [0, 360), so a gun a hair below a rest pitch of 0 reads close to 360.
    float gap = std::fabs(Engine::DeltaAngle(gun.LocalEulerAngles().x, rest->LocalEulerAngles().x));
    if (gap <= ReturnTolerance) {
      // Closing a fixed fraction per step only approaches the target, so the last bit is set
      // outright. Only pitch is measured, but this settles yaw and roll too.
      gun.SetLocalEulerAngles(rest->LocalEulerAngles());
      co_return;
    }
    // At BackSpeed 0.1 a 3 degree kick shrinks to 2.7, then 2.43, and so on.
    gun.SetLocalRotation(Quaternion::Slerp(gun.LocalRotation(), rest->LocalRotation(), BackSpeed));
    co_await Engine::NextFrame{};
  }
}

void PlayerWeapon::Reload() {
  _canShoot = false;
  // This is the flag CanShootNow tests, so a shot lock that runs out during the reload cannot open
  // the gun.
  _canReload = false;
  _isReloading = true;
}

void PlayerWeapon::ReloadFinished() {
  // Taken before either count changes: capacity 30 with 10 loaded and 12 in reserve moves min(20,
  // 12) = 12, leaving 22 loaded and 0 in reserve.
  _addBulletsCount = std::min(MagCapacity - BulletsInMag, BulletsAmount);
  // Opened even if no bullet was moved; CanShoot() still refuses an empty magazine.
  _canShoot = true;
  _canReload = true;
  BulletsInMag += _addBulletsCount;
  BulletsAmount -= _addBulletsCount;
  _isReloading = false;
}

void PlayerWeapon::AddAmmo(int Ammo) { BulletsAmount += Ammo; }

void PlayerWeapon::ScopeActive() {
  // Guns without a first-person scope are not moved, so _isScoping stays false and Fire gives them
  // no kick.
  if (!ScopeSettings.IsAimingAvailable || !ScopeSettings.IsFPS) return;
  Node* parent = ScopeSettings.WeaponParent.Get();
  if (!parent) {
    Engine::Log::Error("PlayerWeapon: '" + GetNode().name +
                       "' is a first-person scope without ScopeSettings.WeaponParent; set it or clear IsFPS.");
    return;
  }
  // A gun aimed on the frame it was first shown has not run OnStart yet.
  if (!_startParent) UpdateParent();
  Node& gun = GetNode();
  // The parent changes first, because the local placement set below is relative to it.
  gun.SetParent(parent, false);
  if (Node* rest = ScopeSettings.WeaponLocalPositionRotation.Get()) {
    gun.SetLocalPosition(rest->LocalPosition());
    gun.SetLocalRotation(rest->LocalRotation());
  }
  if (Node* hands = ScopeSettings.Hands.Get()) hands->SetActive(true);
  _isScoping = true;
}

void PlayerWeapon::ScopeDisactivate() {
  if (!ScopeSettings.IsAimingAvailable || !ScopeSettings.IsFPS) return;
  Node& gun = GetNode();
  gun.SetParent(_startParent.Get(), false);
  gun.SetLocalPosition(_startLocalPosition);
  gun.SetLocalEulerAngles(_startLocalRotation);
  if (Node* hands = ScopeSettings.Hands.Get()) hands->SetActive(false);
  _isScoping = false;
}

// Call it while the gun sits in its rest placement: whatever is current here is what
// ScopeDisactivate later restores.
void PlayerWeapon::UpdateParent() {
  Node& gun = GetNode();
  _startParent = gun.Parent();
  _startLocalPosition = gun.LocalPosition();
  _startLocalRotation = gun.LocalEulerAngles();
}

void PlayerWeapon::CanShootNow() {
  if (_canReload) _canShoot = true;
}

void PlayerWeapon::VisitFields(Engine::FieldVisitor& v) {
  Base::VisitFields(v);
  v("BulletPrefab", BulletPrefab);
  v("BulletPosition", BulletPosition);
  v("MagCapacity", MagCapacity);
  v("BulletsInMag", BulletsInMag);
  v("BulletsAmount", BulletsAmount);
  v("ShootFrequency", ShootFrequency);
  v("MinDeviationAlongY", MinDeviationAlongY);
  v("MaxDeviationAlongY", MaxDeviationAlongY);
  v("DeviationAlongX", DeviationAlongX);
  v("CameraShakeForce", CameraShakeForce);
  v("FireSound", FireSound);
  v("FireParticleSystem", FireParticleSystem);
  v("FireFlash", FireFlash);
  v("LeftHandIk", LeftHandIk);
  // The scope record has no visitor of its own, so its members are listed here under a dotted
  // prefix; a new member needs a line here as well.
  v("ScopeSettings.IsAimingAvailable", ScopeSettings.IsAimingAvailable);
  v("ScopeSettings.FieldOfView", ScopeSettings.FieldOfView);
  v("ScopeSettings.PlayerSpineRotation", ScopeSettings.PlayerSpineRotation);
  v("ScopeSettings.CameraPosition", ScopeSettings.CameraPosition);
  v("ScopeSettings.IsFPS", ScopeSettings.IsFPS);
  v("ScopeSettings.WeaponRotationShooting", ScopeSettings.WeaponRotationShooting);
  v("ScopeSettings.Hands", ScopeSettings.Hands);
  v("ScopeSettings.WeaponParent", ScopeSettings.WeaponParent);
  v("ScopeSettings.WeaponLocalPositionRotation", ScopeSettings.WeaponLocalPositionRotation);
  v("BackSpeed", BackSpeed);
  v("_startParent", _startParent);
  v("_startLocalPosition", _startLocalPosition);
  v("_startLocalRotation", _startLocalRotation);
  v("_canShoot", _canShoot);
  v("_canReload", _canReload);
  v("_isReloading", _isReloading);
  v("_isScoping", _isScoping);
  v("_emptyFireVector", _emptyFireVector);
  v("_addBulletsCount", _addBulletsCount);
}

void PlayerWeapon::Validate() {
  // Fixed before BulletsInMag, whose upper bound it is; a negative capacity would give the clamp a
  // reversed range.
  MagCapacity = std::max(MagCapacity, 0);
  BulletsInMag = Engine::Clamp(BulletsInMag, 0, MagCapacity);
  BulletsAmount = std::max(BulletsAmount, 0);
  ShootFrequency = std::max(ShootFrequency, 0.0f);
  // The lower bound gives way to the upper: 0.5 and 0.3 become 0.3 and 0.3. An upper bound of -1
  // forces the lower to 0, and the next line then lifts the upper to 0.
  MinDeviationAlongY = Engine::Clamp(MinDeviationAlongY, 0.0f, std::max(MaxDeviationAlongY, 0.0f));
  MaxDeviationAlongY = std::max(MaxDeviationAlongY, MinDeviationAlongY);
}

}  // namespace Brakka
