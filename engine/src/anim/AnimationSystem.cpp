#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"

namespace Engine {

AnimationSystem::AnimationSystem(World& /*world*/) {}

AnimationSystem::~AnimationSystem() {
  for (Animator* a : animators_)
    if (a) a->system_ = nullptr;
}

int AnimationSystem::AnimatorCount() const {
  return static_cast<int>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::Add(Animator& a) {
  if (std::find(animators_.begin(), animators_.end(), &a) == animators_.end()) animators_.push_back(&a);
}

void AnimationSystem::Remove(Animator& a) {
  auto it = std::find(animators_.begin(), animators_.end(), &a);
  if (it == animators_.end()) return;
  if (iterating_) {
    *it = nullptr;
    dirty_ = true;
  } else {
    animators_.erase(it);
  }
}

void AnimationSystem::Compact() {
  std::erase(animators_, nullptr);
  dirty_ = false;
}

void AnimationSystem::Simulate(float gameDelta, float /*realDelta*/) {
  if (gameDelta <= 0) return;
  // Indexed loops: event handlers and IK hooks may enable or disable animators.
  iterating_ = true;
  for (size_t i = 0; i < animators_.size(); ++i)
    if (Animator* a = animators_[i]) a->Advance(gameDelta);
  for (size_t i = 0; i < animators_.size(); ++i)
    if (Animator* a = animators_[i]) a->RunIKPass();
  iterating_ = false;
  if (dirty_) Compact();
}

}  // namespace Engine
