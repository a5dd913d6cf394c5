#pragma once
// One slot of the weapon chooser: the weapon's icon and its total ammunition over
// a background that lights up while the pointer is over it. The owning chooser
// hears which slot is under the pointer through onSelected / onDeselected.
//
// The touch variant also turns a press into an action: lifting the finger on the
// slot within timeToDrop asks for a swap to it; holding it timeToDrop seconds (of
// game time) or more asks for it to be dropped, and the release that follows
// does nothing.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace Brakka::UI {

struct WeaponIcon;

class WeaponChooseButton : public Engine::Behaviour,
                           public Engine::IPointerEnterHandler,
                           public Engine::IPointerExitHandler {
 public:
  /// The slot this button stands for; -1 for an empty slot (set on every opening).
  int buttonID = -1;
  Engine::Sprite spriteButton, spriteButtonSelected;
  /// Background colours that go with the two sprites.
  Engine::Color colorButton{0.08f, 0.09f, 0.11f, 0.72f}, colorButtonSelected{0.95f, 0.62f, 0.15f, 0.9f};
  Engine::Ref<Engine::Image> imageWeapon;
  Engine::Ref<Engine::Text> textInfo;
  /// Set by the owning chooser; called with buttonID.
  std::function<void(int)> onSelected, onDeselected;

  WeaponChooseButton() = default;
  WeaponChooseButton(const WeaponChooseButton& o);

  void VisitFields(Engine::FieldVisitor& v) override;

  void OnPointerEnter(const Engine::PointerEvent& e) override;
  void OnPointerExit(const Engine::PointerEvent& e) override;

  void SetInfo(const std::string& text);
  /// nullptr makes the icon fully transparent.
  void SetWeaponIcon(const WeaponIcon* icon);
  Engine::Image* ButtonImage() const { return buttonImage.Get(); }

 protected:
  void OnCreate() override;
  void SetBackground(bool selected);

  /// The button's own background, found at creation.
  Engine::Ref<Engine::Image> buttonImage;
};

class WeaponChooseButtonMobile : public WeaponChooseButton, public Engine::IPointerClickHandler {
 public:
  static constexpr float timeToDrop = 1.0f;
  float pressedTime = 0;
  bool isPressed = false;
  /// This press has already produced its action.
  bool isUsed = false;
  /// Set by the owning chooser.
  std::function<void()> requestWeaponSwap, requestWeaponDrop;

  WeaponChooseButtonMobile() = default;
  WeaponChooseButtonMobile(const WeaponChooseButtonMobile& o) : WeaponChooseButton(o) {}

  void OnPointerEnter(const Engine::PointerEvent& e) override;
  void OnPointerExit(const Engine::PointerEvent& e) override;
  void OnPointerClick(const Engine::PointerEvent& e) override;

 protected:
  void OnEnable() override;
  void OnFrame() override;
};

}  // namespace Brakka::UI
