/*
 * Reads and writes the player's settings as typed values over the shared preference store. A
 * getter supplies the default when its key is absent; a setter puts the value in the store and
 * then calls Commit, in that order, so the save includes the new value.
 */
#include "game/gamestate/SaveLoad.h"

#include <algorithm>

#include "engine/prefs/Preferences.h"

namespace Brakka {
namespace {
Engine::Preferences& Store() { return Engine::Preferences::Global(); }
// Settings change rarely (a slider, a toggle, a menu choice): write through at
// once so that a crash or a killed app never loses a choice.
void Commit() { Store().Save(); }
}  // namespace

std::string SaveLoad::WeaponTag() { return Store().GetString(WeaponTagKey, ""); }
void SaveLoad::SetWeaponTag(const std::string& tag) {
  Store().SetString(WeaponTagKey, tag);
  Commit();
}

// Both touchpad sensitivities are stored and returned as given; the gamepad value is the one with
// a range.
float SaveLoad::TouchpadSensitivity() { return Store().GetFloat(TouchpadSensitivityKey, 30.0f); }
void SaveLoad::SetTouchpadSensitivity(float value) {
  Store().SetFloat(TouchpadSensitivityKey, value);
  Commit();
}

float SaveLoad::TouchpadAimingSensitivity() { return Store().GetFloat(TouchpadAimingSensitivityKey, 14.0f); }
void SaveLoad::SetTouchpadAimingSensitivity(float value) {
  Store().SetFloat(TouchpadAimingSensitivityKey, value);
  Commit();
}

bool SaveLoad::IsAutoShoot() { return Store().GetInt(IsAutoShootKey, 0) == 1; }
void SaveLoad::SetIsAutoShoot(bool value) {
  Store().SetInt(IsAutoShootKey, value ? 1 : 0);
  Commit();
}

float SaveLoad::GamepadLookSensitivity() {
  // Clamped on reading as well as on writing, because the store can hold a value this class did
  // not write: 600 reads as 540.
  const float v = Store().GetFloat(GamepadLookSensitivityKey, DefaultGamepadLookSensitivity);
  return std::clamp(v, MinGamepadLookSensitivity, MaxGamepadLookSensitivity);
}
void SaveLoad::SetGamepadLookSensitivity(float value) {
  // A value of 10 is stored as 30, so the store and the getter agree.
  Store().SetFloat(GamepadLookSensitivityKey, std::clamp(value, MinGamepadLookSensitivity, MaxGamepadLookSensitivity));
  Commit();
}

}  // namespace Brakka
