#pragma once
// The on-foot touch panel: the movement stick, the auto-run toggle, jump,
// crouch, the grenade button and the weapon-choice button. Shown when the scene
// has loaded, on resume unless driving, and on getting out of a vehicle; hidden
// on pause, at the end of the match and on getting in.
//
// While shown it writes movement and run into the shared input every frame (the
// stick's values, or straight ahead at 0.98 with auto-run on). When it hides it
// sets them to 0 and lets go of a grenade it holds: with auto-run on, a car must
// not drive itself after the player gets in.
//
// Grenades: a press asks for a throw while grenades are left; the player says
// whether the throw started (PlayerStartGrenadeThrow). A release always finishes
// a throw that started, and only such a throw uses up a grenade, so a refused
// press (while reloading, say) costs nothing and the last grenade cannot stay in
// the hand.
#include "engine/core/Ref.h"
#include "game/framework/CanvasElement.h"

namespace Engine {
class Component;
}

namespace Brakka {

class GrenadeStock;
class VirtualJoystick;

class PlayerMobileInput : public Vessik::UI::CanvasElement {
 public:
  /// Straight-ahead speed of auto-run.
  static constexpr float AutoRunSpeed = 0.98f;

  Engine::Ref<VirtualJoystick> joystick;
  /// The grenade count: a component that is a GrenadeStock (the loot layer's
  /// weapon manager). Empty: grenades are not counted, every press asks for a throw.
  Engine::Ref<Engine::Component> weaponManager;
  /// Auto-run is on.
  bool GoRun = false;
  /// The value GoRun takes at the next press of the run toggle.
  bool IhandlerGoRun = true;

  void OnRun();
  void OnJumpClick();
  void OnCrouchClick();
  void OnGrenadeThrowDown();
  void OnGrenadeThrowUp();
  void OnWeaponChooseRequest();
  /// Show unless the player is driving.
  void OnGameResumed();
  void OnPlayerStartGrenadeThrow();

  /// A grenade taken with this panel's button is in the player's hand.
  bool IsHoldingGrenade() const { return _grenadeInHand; }

  void Subscribe() override;
  void Unsubscribe() override;
  void OnStartShowing() override { _writing = true; }
  void OnStartHiding() override;

  void VisitFields(Engine::FieldVisitor& v) override;

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  GrenadeStock* Stock() const;

  bool _writing = false;
  bool _grenadePressed = false;
  bool _grenadeInHand = false;
};

}  // namespace Brakka
