#pragma once
// Markers of the direction hits come from: each soldier's bullet or zombie strike
// that reaches the player spawns a copy of hitMarkerPrefab (an image pointing up)
// under this element, turned toward the attacker as seen from the player's facing
// (an attacker on the right turns it to point right), for one second. Several hits
// show several markers.
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/ui/hud/HudIndicator.h"

namespace Engine {
class Node;
}

namespace Brakka {
class EnemyBullet;
class ZombieBehaviour;
}  // namespace Brakka

namespace Brakka::UI {

class PlayerHitMarker : public HudIndicator {
 public:
  /// Template of one marker (inactive; its copies are active).
  Engine::Ref<Engine::Node> hitMarkerPrefab;
  /// The player's node; taken before the first frame when the scene left it empty.
  Engine::Ref<Engine::Node> player;
  /// Game seconds a marker stays.
  static constexpr float MarkerLifeTime = 1;

  PlayerHitMarker() = default;
  PlayerHitMarker(const PlayerHitMarker& o) = default;

  void VisitFields(Engine::FieldVisitor& v) override;
  void Subscribe() override;
  void Unsubscribe() override;

  void OnPlayerBulletHit(EnemyBullet* bullet);
  void OnPlayerZombieHit(ZombieBehaviour* zombie);
  /// Spawns a marker pointing toward the world point `source`; returns it (or
  /// nullptr without a template or a player).
  Engine::Node* AddMarker(Engine::Vector3 source);
  /// The marker's turn about the screen's depth axis, degrees, for an attacker at
  /// `local` in the player's own space: 0 ahead, -90 on the right, +-180 behind.
  static float MarkerAngle(Engine::Vector3 local);

 protected:
  void OnStart() override;
};

}  // namespace Brakka::UI
