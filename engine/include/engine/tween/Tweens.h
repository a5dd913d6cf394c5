/*
 * Stateless forwarding functions: each one below System() looks the tween system up anew and
 * passes its arguments to the method of the same name. A call therefore acts on whichever system
 * is current at that moment. Value tweens work through a pointer or a getter and setter and accept
 * an optional owner, while node tweens take the node itself. The returned Tween or Sequence is
 * what callers chain further settings on.
 */
#pragma once
// Shorthands for the current world's TweenSystem (created on first use):
//   Tweens::Move(node, {0, 2, 0}, 1.0f).SetEase(Ease::OutSine);
//   Tweens::CreateSequence().AppendInterval(0.5f).AppendCallback([] { ... });
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

namespace Engine::Tweens {

inline TweenSystem& System() {
  // Current() can be null, so it is tested first; the fallback needs a current world.
  if (TweenSystem* s = TweenSystem::Current()) return *s;
  return World::Current().GetModule<TweenSystem>();
}

inline void Configure(const TweenSettings& settings) { System().Configure(settings); }

// Only the pointer is passed on, so the float must outlive the tween. The default owner is an
// empty Ref, a temporary that lives until the call ends.
inline Tween Float(float* target, float end, float duration, const RefBase& owner = Ref<Object>()) {
  return System().Float(target, end, duration, owner);
}
inline Tween Float(TweenGetter<float> get, TweenSetter<float> set, float end, float duration,
                   const RefBase& owner = Ref<Object>()) {
  return System().Float(std::move(get), std::move(set), end, duration, owner);
}
inline Tween ColorTo(TweenGetter<Color> get, TweenSetter<Color> set, Color end, float duration,
                     const RefBase& owner = Ref<Object>()) {
  return System().ColorTo(std::move(get), std::move(set), end, duration, owner);
}
inline Tween Fade(TweenGetter<Color> get, TweenSetter<Color> set, float alpha, float duration,
                  const RefBase& owner = Ref<Object>()) {
  return System().Fade(std::move(get), std::move(set), alpha, duration, owner);
}
inline Tween TypeText(TweenSetter<std::string_view> set, std::string text, float duration,
                      const RefBase& owner = Ref<Object>()) {
  return System().TypeText(std::move(set), std::move(text), duration, owner);
}

inline Tween Move(Ref<Node> node, Vector3 end, float duration) { return System().Move(node, end, duration); }
inline Tween MoveLocal(Ref<Node> node, Vector3 end, float duration) {
  return System().MoveLocal(node, end, duration);
}
inline Tween MoveAxis(Ref<Node> node, Axis axis, float end, float duration) {
  return System().MoveAxis(node, axis, end, duration);
}
inline Tween MoveLocalAxis(Ref<Node> node, Axis axis, float end, float duration) {
  return System().MoveLocalAxis(node, axis, end, duration);
}
inline Tween Rotate(Ref<Node> node, Quaternion end, float duration) {
  return System().Rotate(node, end, duration);
}
// The type of the end value picks the overload: Vector3 comes here, Quaternion goes to the one
// above.
inline Tween Rotate(Ref<Node> node, Vector3 endEuler, float duration) {
  return System().Rotate(node, endEuler, duration);
}
inline Tween RotateLocal(Ref<Node> node, Quaternion end, float duration) {
  return System().RotateLocal(node, end, duration);
}
inline Tween RotateLocal(Ref<Node> node, Vector3 endEuler, float duration) {
  return System().RotateLocal(node, endEuler, duration);
}
inline Tween Scale(Ref<Node> node, Vector3 end, float duration) { return System().Scale(node, end, duration); }

inline Sequence CreateSequence() { return System().CreateSequence(); }

// Even these go through System(), so with no current system they take the GetModule path too.
inline void PauseAll() { System().PauseAll(); }
inline void PlayAll() { System().PlayAll(); }
inline void KillAll(bool complete = false) { System().KillAll(complete); }

}  // namespace Engine::Tweens
