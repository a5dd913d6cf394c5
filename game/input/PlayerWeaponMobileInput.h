#pragma once
// The touch panel of the weapon in hand: fire (held), reload and aim. It is on
// screen only while the player is on foot with a weapon: shown when needed on
// scene load, resume, getting out and a weapon coming out; hidden on pause, at
// the end of the match, on getting in, and when the weapon is put away or dropped.
// It writes nothing into the shared input; the fire button's hold ends when the
// panel hides (see PointerStay).
#include "game/framework/CanvasElement.h"

namespace Brakka {

class PlayerWeapon;

class PlayerWeaponMobileInput : public Vessik::UI::CanvasElement {
 public:
  /// Shows the panel if the player is on foot and armed; otherwise leaves it as it is.
  void NeedShow();
  void OnPlayerDropWeapon(PlayerWeapon* weapon);

  /// Every frame the fire button is held.
  void OnFireStay();
  void OnReloadClick();
  void OnAimActivateClick();

  void Subscribe() override;
  void Unsubscribe() override;
};

}  // namespace Brakka
