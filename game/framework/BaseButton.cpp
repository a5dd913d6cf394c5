/*
 * Implements pressability, entrance animations and the three kinds of press feedback. A button's
 * own image takes the touches and its raycast flag is the only record of whether it can be
 * pressed, while `target` is mostly what gets animated. Entrances go through ShowAnimationUtil(),
 * which blocks the button until its sequence ends.
 */
#include "game/framework/BaseButton.h"

#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"

namespace Vessik::UI {

void BaseButton::OnCreate() {
  image = GetNode().GetComponent<Engine::Image>();
  if (Engine::Image* own = image.Get()) own->raycastTarget = true;
  if (Engine::Image* t = target.Get()) t->raycastTarget = false;
}

// A button without an image of its own counts as not interactable.
bool BaseButton::IsInteractable() const {
  Engine::Image* own = image.Get();
  return own && own->raycastTarget;
}

void BaseButton::SetIsInteractable(bool isInteractable) {
  if (Engine::Image* own = image.Get()) own->raycastTarget = isInteractable;
}

// `tween` was built before this call but is not listed yet, so the kill does not touch it. With a
// delay of 0.3 s and a tween of 0.5 s the button can be pressed after 0.8 s.
void BaseButton::ShowAnimationUtil(const std::function<void()>& preAction, Engine::Tween tween, float delay) {
  KillSequences(false);
  SetIsInteractable(false);
  // Runs now, not after the delay, so the target is already hidden while the sequence waits.
  preAction();
  Engine::Ref<BaseButton> self(this);
  Sequence({Delay(delay), tween, OnFinish([self] {
              if (BaseButton* b = self.Get()) b->SetIsInteractable(true);
            })});
}

void BaseButton::AnimateFadeShow(float delay, float showTime) {
  Engine::Ref<Engine::Image> t = target;
  if (!t) return;
  Engine::Tween fade = Engine::Tweens::Fade([t] { return t->color; }, [t](Engine::Color c) { t->color = c; }, 1,
                                            showTime, t);
  fade.SetEase(Engine::Ease::InSine);
  ShowAnimationUtil([t] { t->color.a = 0; }, fade, delay);
}

void BaseButton::AnimateScaleShow(float delay, float showTime) {
  Engine::Ref<Engine::Image> t = target;
  if (!t) return;
  Engine::Ref<Engine::Node> node(&t->GetNode());
  Engine::Tween grow = Engine::Tweens::Scale(node, Engine::Vector3::One(), showTime);
  grow.SetEase(Engine::Ease::OutBack);
  ShowAnimationUtil([node] { node->SetLocalScale(Engine::Vector3::Zero()); }, grow, delay);
}

void ButtonColor::OnCreate() {
  BaseButton::OnCreate();
  // GetColor() reads this node's own graphic, not `target`; AnimateUnpress() returns to this
  // value.
  normalColor = GetColor();
}

void ButtonColor::AnimatePress() {
  KillSequences(false);
  Sequence({Color(pressedColor, 0.2f)});
}

void ButtonColor::AnimateUnpress() {
  KillSequences(false);
  Sequence({Color(normalColor, 0.2f)});
}

void ButtonImage::OnCreate() {
  BaseButton::OnCreate();
  if (Engine::Image* t = target.Get()) t->sprite = normalImage;
}

void ButtonImage::AnimatePress() {
  if (Engine::Image* t = target.Get()) t->sprite = pressedImage;
}

void ButtonImage::AnimateUnpress() {
  if (Engine::Image* t = target.Get()) t->sprite = normalImage;
}

void ButtonScale::AnimatePress() {
  // Stops a release still growing, so two tweens do not drive the same scale.
  KillSequences(false);
  if (Engine::Image* t = target.Get()) Sequence({Engine::Tweens::Scale(t->GetNode(), Engine::Vector3(0.8f, 0.8f, 0.8f), 0.1f)});
}

void ButtonScale::AnimateUnpress() {
  KillSequences(false);
  if (Engine::Image* t = target.Get()) Sequence({Engine::Tweens::Scale(t->GetNode(), Engine::Vector3::One(), 0.1f)});
}

}  // namespace Vessik::UI
