/*
 * Turns pointer events on one chooser slot into a highlight and into callbacks that carry the slot
 * number. The touch variant adds a timer: entering arms it, OnFrame adds game time while the
 * pointer stays, and either the full hold or a click sets isUsed. From then on the button makes no
 * further request until OnEnable clears the press state.
 */
#include "game/ui/hud/WeaponChooseButton.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "game/ui/hud/WeaponIcons.h"

namespace Brakka::UI {

// The callbacks and buttonImage are left out: a copy finds its own background in OnCreate, and its
// owner must set the callbacks, or it would report to the original's owner.
WeaponChooseButton::WeaponChooseButton(const WeaponChooseButton& o)
    : Engine::Behaviour(o),
      buttonID(o.buttonID),
      spriteButton(o.spriteButton),
      spriteButtonSelected(o.spriteButtonSelected),
      colorButton(o.colorButton),
      colorButtonSelected(o.colorButtonSelected),
      imageWeapon(o.imageWeapon),
      textInfo(o.textInfo) {}

void WeaponChooseButton::VisitFields(Engine::FieldVisitor& v) {
  v("buttonID", buttonID);
  v("colorButton", colorButton);
  v("colorButtonSelected", colorButtonSelected);
  v("imageWeapon", imageWeapon);
  v("textInfo", textInfo);
}

void WeaponChooseButton::OnCreate() {
  buttonImage = GetNode().GetComponent<Engine::Image>();
  SetBackground(false);
}

void WeaponChooseButton::SetBackground(bool selected) {
  Engine::Image* image = buttonImage.Get();
  if (!image) return;
  image->sprite = selected ? spriteButtonSelected : spriteButton;
  image->color = selected ? colorButtonSelected : colorButton;
}

void WeaponChooseButton::OnPointerEnter(const Engine::PointerEvent&) {
  SetBackground(true);
  if (onSelected) onSelected(buttonID);
}

void WeaponChooseButton::OnPointerExit(const Engine::PointerEvent&) {
  SetBackground(false);
  if (onDeselected) onDeselected(buttonID);
}

void WeaponChooseButton::SetInfo(const std::string& text) {
  if (Engine::Text* t = textInfo.Get()) t->text = text;
}

void WeaponChooseButton::SetWeaponIcon(const WeaponIcon* icon) {
  if (Engine::Image* image = imageWeapon.Get()) ShowWeaponIcon(*image, icon);
}

void WeaponChooseButtonMobile::OnEnable() {
  WeaponChooseButton::OnEnable();
  pressedTime = 0;
  isPressed = false;
  isUsed = false;
  SetBackground(false);
}

void WeaponChooseButtonMobile::OnPointerEnter(const Engine::PointerEvent& e) {
  WeaponChooseButton::OnPointerEnter(e);
  isPressed = true;
}

// A drop needs one unbroken hold: 0.6 s, a slip off the slot and another 0.6 s start again from 0
// and drop nothing. isUsed stays set, so coming back cannot cause a second action.
void WeaponChooseButtonMobile::OnPointerExit(const Engine::PointerEvent& e) {
  WeaponChooseButton::OnPointerExit(e);
  pressedTime = 0;
  isPressed = false;
}

void WeaponChooseButtonMobile::OnFrame() {
  if (!isPressed || isUsed) return;
  pressedTime += GetWorld().Time().gameDelta;
  if (pressedTime >= timeToDrop) {
    isUsed = true;
    if (requestWeaponDrop) requestWeaponDrop();
  }
}

// A click leaves isPressed as it is, so isUsed is also what keeps OnFrame from timing on and
// adding a drop to the swap.
void WeaponChooseButtonMobile::OnPointerClick(const Engine::PointerEvent&) {
  if (isUsed) return;
  isUsed = true;
  if (requestWeaponSwap) requestWeaponSwap();
}

}  // namespace Brakka::UI
