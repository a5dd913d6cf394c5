/*
 * Sets a label's text and builds colour, fade and typing tweens for it, which are returned
 * unlisted for the caller to pass to Sequence().
 */
#include "game/framework/BaseText.h"

#include "engine/tween/Tweens.h"

namespace Vessik::UI {

void BaseText::SetText(const std::string& text) {
  if (Engine::Text* t = textComponent.Get()) t->text = text;
}

// The lambdas capture a copy of the Ref and not `this`, so they do not depend on this object.
// Without a label the result is an empty Tween.
Engine::Tween BaseText::TweenColor(Engine::Color to, float duration) {
  Engine::Ref<Engine::Text> t = textComponent;
  if (!t) return {};
  return Engine::Tweens::ColorTo([t] { return t->color; }, [t](Engine::Color c) { t->color = c; }, to, duration, t);
}

Engine::Tween BaseText::TweenFade(float to, float duration) {
  Engine::Ref<Engine::Text> t = textComponent;
  if (!t) return {};
  return Engine::Tweens::Fade([t] { return t->color; }, [t](Engine::Color c) { t->color = c; }, to, duration, t);
}

Engine::Tween BaseText::TweenText(const std::string& to, float duration) {
  Engine::Ref<Engine::Text> t = textComponent;
  if (!t) return {};
  return Engine::Tweens::TypeText([t](std::string_view s) { t->text = std::string(s); }, to, duration, t);
}

}  // namespace Vessik::UI
