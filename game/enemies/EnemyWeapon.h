#pragma once
// A soldier's gun: fires one EnemyBullet at a point, at most once per
// ShootFrequency seconds. The cool-down is a delayed action (game time) of this
// behaviour, so it is lost if the gun's node is deactivated or removed first.
#include "engine/core/Ref.h"
#include "engine/fx/LightFlash.h"
#include "engine/math/Vector3.h"
#include "game/combat/BulletPool.h"
#include "game/framework/Base.h"

namespace Engine {
class AudioSource;
class Node;
class ParticleSystem;
}  // namespace Engine

namespace Brakka {

class EnemyWeapon : public Vessik::Core::Base {
 public:
  /// The bullet template (an inactive node carrying an EnemyBullet).
  Engine::Ref<Engine::Node> BulletPrefab;
  /// The muzzle: the spawn point, turned toward the target before each shot.
  Engine::Ref<Engine::Node> BulletPosition;
  /// Minimum seconds between two shots.
  float ShootFrequency = 0.14f;
  /// Optional; restarted on every shot.
  Engine::Ref<Engine::AudioSource> FireSound;
  /// Optional muzzle flash; restarted on every shot.
  Engine::Ref<Engine::ParticleSystem> FireParticleSystem;
  /// Glow and light at the muzzle, restarted per shot (optional).
  Engine::Ref<Engine::LightFlash> FireFlash;
  /// Ready to fire: false from a shot until ShootFrequency seconds later.
  bool CanShoot = true;

  EnemyWeapon() = default;
  /// Copies the editor fields; the copy starts ready to fire.
  EnemyWeapon(const EnemyWeapon& o);

  /// Fires at `positionWhereToFire` and returns true, or returns false and does
  /// nothing while cooling down. The bullet (from the gun's bullet pool) is a
  /// root node of its own; its MasterOfBullet is this gun's node.
  bool Fire(Engine::Vector3 positionWhereToFire);

  void VisitFields(Engine::FieldVisitor& v) override;
  /// A negative ShootFrequency is raised to 0.
  void Validate() override;

 protected:
  void OnDestroy() override;

 private:
  /// The bullets this gun fired, reused shot after shot.
  BulletPool bullets_;
};

}  // namespace Brakka
