#pragma once
// The danger zone: the safe area of a match, a trigger volume on this node whose
// horizontal scale shrinks a step every frame until it is nearly nothing. The
// player who leaves it loses health every frame until they come back in; a
// soldier that leaves it is wounded once as it leaves, and the zone keeps the
// soldiers that are outside.
//
// The zone's node is switched on when the player has landed (or by the scene, in
// a location without the plane drop). Only leave and enter events change who is
// outside: a player outside the volume when it switches on is safe until they have
// entered and left it.
//
// The shrink and the damage are per frame, not per second (a frame costs the
// player 1 / DamagePoint health), and both stop while the game is paused. Hits go
// out as DamageKind::Zone records.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Node;
}

namespace Brakka {

class EnemyBehaviour;
class PlayerBehaviour;
class PlayerBullet;

class ZoneManager : public Engine::Behaviour {
 public:
  /// What a soldier leaving loses at once, before the wound (set directly, no notice).
  static constexpr int LeaveHealthCost = 50;
  /// The share of playerBullet's damage dealt as the wound.
  static constexpr float WoundShare = 0.1f;
  /// The x scale below which the zone stops shrinking for good.
  static constexpr float MinScale = 0.001f;

  /// Its damage value sizes the wound of a soldier that leaves.
  Engine::Ref<PlayerBullet> playerBullet;
  /// The soldiers outside the zone (their count is the number of enemies outside).
  std::vector<Engine::Ref<Engine::Node>> OutZoneEnemys;
  /// The object tagged "Player" (looked up again whenever it is gone).
  Engine::Ref<Engine::Node> PlayerObject;
  /// Takes the zone's damage; the player on PlayerObject when not set.
  Engine::Ref<PlayerBehaviour> player;
  /// Divisor of the per-frame damage: health lost per frame outside is 1 / DamagePoint.
  float DamagePoint = 1;
  /// The player is outside the zone.
  bool ZoneType = false;
  /// Shrink of the x and z scale per frame.
  float Value = 0.0001f;
  /// The y scale written while the zone shrinks.
  float Height = 5;

  int OutsideCount() const { return static_cast<int>(OutZoneEnemys.size()); }
  /// The wound of a soldier that left (the soldier on `other`'s node); nothing
  /// unless `inUse`.
  void EnemyDamage(bool inUse, Engine::Collider& other);

  void VisitFields(Engine::FieldVisitor& v) override;
  /// DamagePoint > 0 (it divides), Value >= 0; each correction is logged.
  void Validate() override;

 protected:
  void OnFrame() override;
  void OnTriggerEnter(Engine::Collider& other) override;
  void OnTriggerExit(Engine::Collider& other) override;

 private:
  Engine::Node* FindPlayerObject();
  bool IsOutside(const Engine::Node& soldier) const;

  bool shrinking_ = true;
};

}  // namespace Brakka
