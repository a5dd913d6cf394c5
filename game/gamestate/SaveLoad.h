#pragma once
// The choices the game keeps between runs, over the engine's preference store
// (the key bindings are kept there too, by KeyBindings). Nothing is cached:
// every read asks the store, so a value written in the menu is what the next
// match reads when its controls are created.
#include <string>

namespace Brakka {

class SaveLoad {
 public:
  static constexpr const char* WeaponTagKey = "Weapon";
  static constexpr const char* TouchpadSensitivityKey = "TouchS";
  static constexpr const char* TouchpadAimingSensitivityKey = "TouchAS";
  static constexpr const char* IsAutoShootKey = "AutoShot";
  static constexpr const char* GamepadLookSensitivityKey = "PadLook";
  static constexpr float DefaultGamepadLookSensitivity = 180;
  static constexpr float MinGamepadLookSensitivity = 30;
  static constexpr float MaxGamepadLookSensitivity = 540;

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
  /// Gamepad look speed in degrees per second at full stick; 180 by default. A
  /// stored value outside 30..540 (a hand edit) reads clamped into it.
  static float GamepadLookSensitivity();
  static void SetGamepadLookSensitivity(float value);
};

}  // namespace Brakka
