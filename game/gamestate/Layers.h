#pragma once

namespace Brakka {

/// Names of the physics layers the scenes use.
struct Layers {
  /// The player character's layer; the player checks it at start.
  static constexpr const char* Player = "Player";
  /// The damageable parts of enemies (their hit zones), used through layer masks.
  static constexpr const char* EnemyDamagable = "EnemyDamagable";
  /// Drivable vehicles, used through layer masks.
  static constexpr const char* Vehicle = "Vehicle";
};

}  // namespace Brakka
