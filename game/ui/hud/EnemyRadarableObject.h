#pragma once
// The radar mark of an enemy: it goes the moment the enemy dies, long before the
// body is removed. Put it on the root node of a soldier or a zombie, after the
// enemy's behaviour; other enemies' deaths are ignored.
#include "engine/core/Ref.h"
#include "game/ui/hud/RadarableObject.h"

namespace Brakka {
class EnemyBehaviour;
class ZombieBehaviour;
}  // namespace Brakka

namespace Brakka::UI {

class EnemyRadarableObject : public RadarableObject {
 public:
  /// The soldier on the same node (found at creation), or empty for a zombie.
  Engine::Ref<EnemyBehaviour> enemy;
  /// The zombie on the same node (found at creation), or empty for a soldier.
  Engine::Ref<ZombieBehaviour> zombie;

  EnemyRadarableObject() = default;
  EnemyRadarableObject(const EnemyRadarableObject& o) : RadarableObject(o) {}

  void OnEnemyKilled(EnemyBehaviour* killed);
  void OnZombieKilled(ZombieBehaviour* killed);

 protected:
  void OnCreate() override;
  /// An enemy already dead before its first frame is not marked.
  void OnStart() override;
  void OnDestroy() override;
};

}  // namespace Brakka::UI
