#pragma once
#include <string>

#include "engine/ui/ActionList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/framework/Base.h"

namespace Vessik::UI {

/// A text label with tweened colour, fade and typed-in text.
class BaseText : public Vessik::Core::Base {
 public:
  /// The label on the same node, found at creation.
  Engine::Ref<Engine::Text> textComponent;

  BaseText() = default;
  BaseText(const BaseText& o) : Base(o) {}

  Engine::Text* GetTextComponent() const { return textComponent.Get(); }
  void SetText(const std::string& text);
  void SetText(int number) { SetText(std::to_string(number)); }
  Engine::Tween TweenColor(Engine::Color to, float duration);
  Engine::Tween TweenFade(float to, float duration);
  /// Types `to` in over `duration`.
  Engine::Tween TweenText(const std::string& to, float duration);

 protected:
  void OnCreate() override { textComponent = GetNode().GetComponent<Engine::Text>(); }
};

/// Adds to a standard button's click list an action that calls OnClick(param).
struct ButtonExtension {
  template <class T, class F>
  static void AddEventListener(Engine::Button& button, T param, F onClick) {
    button.onClick.Add([param, onClick] { onClick(param); });
  }
};

}  // namespace Vessik::UI
