#pragma once
// Keyboard and mouse: fills the shared continuous input and raises the request
// events. One per scene set up for the desktop; the touch panels take its place on
// phones.
//
// Its keys start as the player's saved bindings (KeyBindings, read from the
// preference store when it is made), so a change on the menu's controls screen
// reaches the next match; a scene builder or a test may still set them after.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/input/Key.h"
#include "game/input/KeyBindings.h"

namespace Brakka {

class PlayerBehaviour;

class DesktopInput : public Engine::Behaviour {
 public:
  /// Multiplier on the mouse axes.
  float mouseSensitivity = 4;
  /// Whether this object manages cursor locking at all.
  bool isCursorLocked = true;
  /// The movement keys: OnCreate puts them on the "Vertical" and "Horizontal" axes.
  Engine::Key forwardKeyCode = Engine::Key::W;
  Engine::Key backKeyCode = Engine::Key::S;
  Engine::Key leftKeyCode = Engine::Key::A;
  Engine::Key rightKeyCode = Engine::Key::D;
  Engine::Key altForwardKeyCode = Engine::Key::Up;
  Engine::Key altBackKeyCode = Engine::Key::Down;
  Engine::Key altLeftKeyCode = Engine::Key::Left;
  Engine::Key altRightKeyCode = Engine::Key::Right;
  Engine::Key runKeyCode = Engine::Key::LeftShift;
  Engine::Key jumpKeyCode = Engine::Key::Space;
  Engine::Key crouchKeyCode = Engine::Key::C;
  Engine::Key reloadKeyCode = Engine::Key::R;
  Engine::Key dropWeaponKeyCode = Engine::Key::K;
  Engine::Key grenadeKeyCode = Engine::Key::G;
  Engine::Key chooseWeaponKeyCode = Engine::Key::P;
  /// Key at position i requests slot i - 1: digit 1 is slot 0, digit 0 slot -1.
  std::vector<Engine::Key> swapWeaponKeyCodes = DefaultSwapKeys();
  Engine::Key carBrakeKeyCode = Engine::Key::Space;
  Engine::Key useVehicleKeyCode = Engine::Key::F;
  Engine::Key pauseGameKeyCode = Engine::Key::Escape;
  /// True while the choose-weapon key is held (the weapon wheel is open).
  bool isWeaponChoose = false;
  /// The player whose current weapon the drop key asks to drop, set by the scene
  /// builder; without one the drop key does nothing.
  Engine::Ref<PlayerBehaviour> player;

  /// Takes its keys from the saved bindings.
  DesktopInput();
  DesktopInput(const DesktopInput&) = default;

  /// Puts every key of `bindings` on this object's fields.
  void ApplyBindings(const KeyBindings& bindings);

  void VisitFields(Engine::FieldVisitor& v) override {
    v("mouseSensitivity", mouseSensitivity);
    v("isCursorLocked", isCursorLocked);
    v("player", player);
  }

  void OnGamePaused();
  void OnGameResumed();
  void OnPlayerDied();
  void LockCursor();
  void UnlockCursor();

  static std::vector<Engine::Key> DefaultSwapKeys();

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame() override;
};

}  // namespace Brakka
