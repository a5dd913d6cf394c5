#pragma once
// Buttons of the menus and screens: click forwarding, press feedback and
// entrance animations. A button cannot be pressed while its entrance runs.
#include "engine/ui/ActionList.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "game/framework/Base.h"

namespace Vessik::UI {

class BaseButton : public Vessik::Core::Base,
                   public Engine::IPointerDownHandler,
                   public Engine::IPointerUpHandler,
                   public Engine::IPointerClickHandler {
 public:
  /// The image that is animated; it never catches touches.
  Engine::Ref<Engine::Image> target;
  /// Run on click; set by scene builders.
  Engine::ActionList<> onClick;
  /// The button's own image (found at creation); whether it catches touches is
  /// whether the button can be pressed.
  Engine::Ref<Engine::Image> image;

  BaseButton() = default;
  BaseButton(const BaseButton& o) : Base(o), target(o.target), onClick(o.onClick) {}

  void VisitFields(Engine::FieldVisitor& v) override { v("target", target); }

  void OnPointerDown(const Engine::PointerEvent&) override { AnimatePress(); }
  void OnPointerUp(const Engine::PointerEvent&) override { AnimateUnpress(); }
  void OnPointerClick(const Engine::PointerEvent&) override { onClick.Invoke(); }

  virtual void AnimatePress() {}
  virtual void AnimateUnpress() {}

  bool IsInteractable() const;
  void SetIsInteractable(bool isInteractable);
  /// Entrance by fading: the target's alpha goes to 0 at once, then after `delay`
  /// seconds back to 1 over `showTime` (ease-in sine).
  void AnimateFadeShow(float delay, float showTime);
  /// Entrance by scaling: the target's scale goes to 0 at once, then after `delay`
  /// seconds to 1 over `showTime`, overshooting (back curve).
  void AnimateScaleShow(float delay, float showTime);
  void ShowAnimationUtil(const std::function<void()>& preAction, Engine::Tween tween, float delay);

 protected:
  void OnCreate() override;
};

/// Press feedback by colour: tweens the button's own colour in 0.2 s.
class ButtonColor : public BaseButton {
 public:
  Engine::Color pressedColor{200.0f / 255, 200.0f / 255, 200.0f / 255, 1};
  /// Taken from the button's own colour at creation.
  Engine::Color normalColor;

  void VisitFields(Engine::FieldVisitor& v) override {
    BaseButton::VisitFields(v);
    v("pressedColor", pressedColor);
  }
  void AnimatePress() override;
  void AnimateUnpress() override;

 protected:
  void OnCreate() override;
};

/// Press feedback by sprite: the target shows the pressed or the normal sprite.
class ButtonImage : public BaseButton {
 public:
  Engine::Sprite normalImage, pressedImage;

  void AnimatePress() override;
  void AnimateUnpress() override;

 protected:
  void OnCreate() override;
};

/// Press feedback by scale: the target shrinks to 0.8 and back in 0.1 s.
class ButtonScale : public BaseButton {
 public:
  void AnimatePress() override;
  void AnimateUnpress() override;
};

}  // namespace Vessik::UI
