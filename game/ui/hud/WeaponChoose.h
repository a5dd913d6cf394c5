#pragma once
// The in-game weapon chooser: one button per weapon slot of the player, each with
// the weapon's icon and its total ammunition, filled in on every opening. The
// choice goes to the player as Events::SwapWeaponRequested or
// Events::DropWeaponRequested with the slot (-1 for none, which the player
// ignores).
//
// Desktop: a wheel open while the choose-weapon key is held; releasing the key
// asks for the slot under the mouse. Touch: the weapon-choose button toggles it;
// a tap on a slot asks to swap to it, a hold of a second drops it, and either
// closes the chooser.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/framework/CanvasElement.h"
#include "game/ui/hud/WeaponChooseButton.h"
#include "game/ui/hud/WeaponIcons.h"

namespace Brakka::UI {

class WeaponChoose : public Vessik::UI::CanvasElement {
 public:
  /// One per displayed slot, in slot order.
  std::vector<Engine::Ref<WeaponChooseButton>> buttons;
  std::shared_ptr<const WeaponIcons> weaponIcons;
  /// The slot under the pointer, -1 when none.
  int selectedButtonId = -1;

  WeaponChoose() = default;
  WeaponChoose(const WeaponChoose& o) : CanvasElement(o), buttons(o.buttons), weaponIcons(o.weaponIcons) {}

  void VisitFields(Engine::FieldVisitor& v) override;
  void Subscribe() override;
  /// The buttons stop calling back: they may outlive this element by a moment.
  void Unsubscribe() override;
  void OnStartShowing() override;

  void OnButtonSelected(int buttonID) { selectedButtonId = buttonID; }
  void OnButtonDeselected(int) { selectedButtonId = -1; }
  /// Each button's slot, text and icon from the player's weapons.
  void UpdateButtonsInfo();
};

class WeaponChooseDesktop : public WeaponChoose {
 public:
  WeaponChooseDesktop() = default;
  WeaponChooseDesktop(const WeaponChooseDesktop& o) = default;

  void Subscribe() override;
  void Unsubscribe() override;
  /// Closing is the choice: the slot under the mouse.
  void OnStartHiding() override;
};

class WeaponChooseMobile : public WeaponChoose {
 public:
  WeaponChooseMobile() = default;
  WeaponChooseMobile(const WeaponChooseMobile& o) = default;

  void Subscribe() override;
  void Unsubscribe() override;

  /// Hides when shown, shows otherwise.
  void TryShow();
  void OnRequestSwap();
  void OnRequestDrop();
};

}  // namespace Brakka::UI
