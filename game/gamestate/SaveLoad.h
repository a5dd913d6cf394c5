#pragma once
// The four choices the game keeps between runs, over the engine's preference
// store. Nothing is cached: every read asks the store, so a value written in the
// menu is what the next match reads when its controls are created.
#include <string>

namespace Brakka {

class SaveLoad {
 public:
  static constexpr const char* WeaponTagKey = "Weapon";
  static constexpr const char* TouchpadSensitivityKey = "TouchS";
  static constexpr const char* TouchpadAimingSensitivityKey = "TouchAS";
  static constexpr const char* IsAutoShootKey = "AutoShot";

  /// Tag of the weapon last shown in the menu's weapon choice; "" when never chosen.
  static std::string WeaponTag();
  static void SetWeaponTag(const std::string& tag);
  /// Touch-look sensitivity while not aiming; 30 by default.
  static float TouchpadSensitivity();
  static void SetTouchpadSensitivity(float value);
  /// Touch-look sensitivity while aiming; 14 by default.
  static float TouchpadAimingSensitivity();
  static void SetTouchpadAimingSensitivity(float value);
  /// Automatic fire: true only when the stored integer is exactly 1.
  static bool IsAutoShoot();
  static void SetIsAutoShoot(bool value);
};

}  // namespace Brakka
