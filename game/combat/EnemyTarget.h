#pragma once
// What the player's side asks of an enemy without knowing its kind: the
// automatic fire and the crosshair look for it on the root of the node under the
// crosshair. Soldiers and zombies implement it.
namespace Brakka {

class EnemyTarget {
 public:
  /// Not dead (also true before the enemy's first frame).
  virtual bool IsAlive() const = 0;
  /// Whether the player's automatic fire shoots at this kind of enemy (soldiers
  /// yes, zombies no).
  virtual bool DrawsAutomaticFire() const = 0;

 protected:
  ~EnemyTarget() = default;
};

}  // namespace Brakka
