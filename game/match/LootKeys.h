#pragma once
// Keyboard short-cuts for the loot HUD on the desktop, beside DesktopInput: take
// the offered item, use or stop a medical kit, exchange the weapon slots, and hold
// a key to free the cursor so the list and the buttons can be clicked with the
// mouse. Nothing happens while the game is paused. Its keys start as the saved
// bindings (KeyBindings), as DesktopInput's do.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/input/Key.h"

namespace Brakka {

class Demo;
class GunManager;
class WeaponManager;

class LootKeys : public Engine::Behaviour {
 public:
  Engine::Ref<Demo> demo;
  Engine::Ref<WeaponManager> manager;
  /// Slot 2, whose button exchanges the slots.
  Engine::Ref<GunManager> slot2;
  Engine::Key takeKeyCode = Engine::Key::E;
  Engine::Key medicalKitKeyCode = Engine::Key::H;
  Engine::Key exchangeKeyCode = Engine::Key::Q;
  Engine::Key freeCursorKeyCode = Engine::Key::LeftAlt;

  /// Takes its keys from the saved bindings.
  LootKeys();
  LootKeys(const LootKeys&) = default;

  void VisitFields(Engine::FieldVisitor& v) override;

 protected:
  void OnFrame() override;

 private:
  bool freed_ = false;
};

}  // namespace Brakka
