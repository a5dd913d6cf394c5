#pragma once
// A soldier's bullet: a hit on the player's node damages the player by `damage`;
// any other hit leaves only decals (soldiers do not hurt each other).
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "game/player/bullets/AbstractBullet.h"

namespace Brakka {

class EnemyBullet : public AbstractBullet {
 public:
  /// The weapon that fired it, set by that weapon right after spawning; the hit
  /// marker points toward it.
  Engine::Ref<Engine::Node> MasterOfBullet;

  void VisitFields(Engine::FieldVisitor& v) override;

 protected:
  void OnBulletCollision(const Engine::RayHit& hit) override;
  void CopySettings(const AbstractBullet& original, const Engine::Node& prefab) override;
};

}  // namespace Brakka
