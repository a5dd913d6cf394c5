/*
 * Fires one bullet per call, with sound and flashes, and then blocks itself through CanShoot until
 * a delayed action sets it again. Sound, particles, light and bullet are each optional.
 */
#include "game/enemies/EnemyWeapon.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "game/combat/Attackers.h"

namespace Brakka {

using Engine::Vector3;

EnemyWeapon::EnemyWeapon(const EnemyWeapon& o)
    : Base(o),
      BulletPrefab(o.BulletPrefab),
      BulletPosition(o.BulletPosition),
      ShootFrequency(o.ShootFrequency),
      FireSound(o.FireSound),
      FireParticleSystem(o.FireParticleSystem),
      FireFlash(o.FireFlash) {}

bool EnemyWeapon::Fire(Vector3 positionWhereToFire) {
  if (!CanShoot) return false;
  CanShoot = false;
  // ShootFrequency is the wait between shots, not a rate: a larger value fires more slowly.
  DelayAction(ShootFrequency, [this] { CanShoot = true; }, false);

  if (Engine::AudioSource* sound = FireSound.Get()) {
    sound->Stop();
    sound->Play();
  }
  if (Engine::ParticleSystem* flash = FireParticleSystem.Get()) {
    flash->Stop();
    flash->Play();
  }
  if (Engine::LightFlash* glow = FireFlash.Get()) glow->Trigger();

  Engine::Node* muzzle = BulletPosition.Get();
  const Engine::Node* prefab = BulletPrefab.Get();
  if (muzzle && prefab) {
    // The muzzle must be turned first, since the bullet takes its rotation on the next line.
    muzzle->LookAt(positionWhereToFire, Vector3::Up());
    Engine::Node& copy = bullets_.Fire(*prefab, muzzle->Position(), muzzle->Rotation(), *this);
    SetBulletMaster(copy, GetNode());
  }
  // True means the shot was spent, even when a missing muzzle or prefab meant no bullet.
  return true;
}

void EnemyWeapon::OnDestroy() { bullets_.Clear(); }

void EnemyWeapon::VisitFields(Engine::FieldVisitor& v) {
  v("BulletPrefab", BulletPrefab);
  v("BulletPosition", BulletPosition);
  v("ShootFrequency", ShootFrequency);
  v("FireSound", FireSound);
  v("FireParticleSystem", FireParticleSystem);
  v("FireFlash", FireFlash);
}

void EnemyWeapon::Validate() {
  // Zero stays allowed and asks for no wait between shots.
  if (ShootFrequency < 0) ShootFrequency = 0;
}

}  // namespace Brakka
