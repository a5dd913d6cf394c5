#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Module.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSettings.h"

namespace Engine {

class Node;
class TweenCore;
class World;

/// One axis of a vector, for the single-axis tweens.
enum class Axis : uint8_t { X, Y, Z };

/// The world's tweens and sequences, advanced once per frame after OnAfterFrame
/// (frame stage 7): game-time ones by the scaled frame time, real-time ones by the
/// real frame time. Find it with world.GetModule<TweenSystem>(), or use the
/// shorthands in Tweens.h.
///
/// A tween moves one value from its start (read from the target on the tween's
/// first step) to an end value over `duration` seconds along its ease. It lands
/// on the end value exactly at its duration, runs on-complete, then on-kill, and
/// is gone. Node targets are held by Ref<Node>; other targets by a getter and a
/// setter plus an optional liveness handle (`owner`, any Ref<T>). A tween whose
/// node or owner has been removed is killed at its next step without touching it
/// (an appended one just stops writing, and its sequence plays on).
///
/// Cost: the pools are sized from TweenSettings up front, so creating and
/// running tweens within that capacity never allocates, except where a
/// callback captures more than TweenAction keeps in place, or an id string is too
/// long for a string's own buffer. A step costs
/// a few nanoseconds per tween: the built-in kinds (float pointer, node position,
/// rotation, scale) are written in place, and only the getter/setter kinds call
/// through their callables. Tweens with a node or an owner also pay one liveness
/// look-up each per step. Destroying the system drops every tween without
/// running callbacks.
///
/// Main thread only. Callbacks run inside the step (or inside Kill with
/// completion); from them it is safe to create, pause, play and kill any tween.
class TweenSystem final : public Module {
 public:
  explicit TweenSystem(World& world);
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  /// The current world's system if it has one (handles use this), else nullptr.
  static TweenSystem* Current();

  /// Applies settings (validated first). Capacities only grow the pools; the
  /// defaults apply to tweens created from now on.
  void Configure(TweenSettings settings);
  const TweenSettings& Settings() const { return settings_; }

  // --- tweens of values --------------------------------------------------------------
  /// A float the caller owns. With `owner`, the tween dies once the owner is
  /// removed; without one, the caller keeps `target` alive while the tween runs.
  Tween Float(float* target, float end, float duration, const RefBase& owner = Ref<Object>());
  /// A float behind a getter and a setter (a field of view, an animator parameter).
  Tween Float(TweenGetter<float> get, TweenSetter<float> set, float end, float duration,
              const RefBase& owner = Ref<Object>());
  Tween ColorTo(TweenGetter<Color> get, TweenSetter<Color> set, Color end, float duration,
                const RefBase& owner = Ref<Object>());
  /// Only the alpha channel; the colour's other channels are read fresh each step.
  Tween Fade(TweenGetter<Color> get, TweenSetter<Color> set, float alpha, float duration,
             const RefBase& owner = Ref<Object>());
  /// Types `text` in: the setter receives its first n characters, n growing from
  /// 0 to all of them. Characters are UTF-8 code points; rich-text tags (<b>,
  /// <color=#f00>, ...) count as no characters and appear whole. The setter is
  /// called only when the shown part changes; its view is valid during the call.
  Tween TypeText(TweenSetter<std::string_view> set, std::string text, float duration,
                 const RefBase& owner = Ref<Object>());

  // --- tweens of nodes (metres, degrees) ---------------------------------------------
  Tween Move(Ref<Node> node, Vector3 end, float duration);
  Tween MoveLocal(Ref<Node> node, Vector3 end, float duration);
  /// One axis of the position; the other two keep whatever they are each step.
  Tween MoveAxis(Ref<Node> node, Axis axis, float end, float duration);
  Tween MoveLocalAxis(Ref<Node> node, Axis axis, float end, float duration);
  /// Rotations turn the shortest way from the start to the end orientation.
  Tween Rotate(Ref<Node> node, Quaternion end, float duration);
  Tween Rotate(Ref<Node> node, Vector3 endEuler, float duration);
  Tween RotateLocal(Ref<Node> node, Quaternion end, float duration);
  Tween RotateLocal(Ref<Node> node, Vector3 endEuler, float duration);
  /// The local scale.
  Tween Scale(Ref<Node> node, Vector3 end, float duration);

  // --- sequences ------------------------------------------------------------------------
  /// An empty sequence; it starts playing by itself on the next step.
  Sequence CreateSequence();

  // --- everything at once -----------------------------------------------------------
  void PauseAll();
  void PlayAll();
  /// Kills every tween and sequence alive now (ones created by the callbacks this
  /// runs survive).
  void KillAll(bool complete = false);
  /// Alive right now, including those inside sequences.
  int TweenCount() const;
  int SequenceCount() const;

  void LateSimulate(float gameDelta, float realDelta) override;

 private:
  friend class Tween;
  friend class Sequence;
  static TweenCore* CurrentCore();
  // A new slot for a tween of `kind` on a node or an owner, or -1 (logged) if it cannot be made.
  int NewNodeTween(const char* what, int kind, const Ref<Node>& node, float duration);
  int NewOwnedTween(const char* what, int kind, const RefBase& owner, float duration);

  World& world_;
  TweenSettings settings_;
  std::unique_ptr<TweenCore> core_;
};

}  // namespace Engine
