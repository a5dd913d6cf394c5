#pragma once
// Handles to running tweens and sequences.
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "engine/core/InlineFunction.h"
#include "engine/tween/Ease.h"

namespace Engine {

/// Callbacks, getters and setters of tweens and sequences. Their captures (up to 64
/// bytes: a few handles, a pointer, a short string) are kept in place, so starting
/// a tween allocates nothing; larger captures still work, on the heap.
using TweenAction = InlineFunction<void()>;
template <class T>
using TweenGetter = InlineFunction<T()>;
template <class T>
using TweenSetter = InlineFunction<void(T)>;

/// Which clock drives a tween or sequence. Game time is scaled and stops at time
/// scale 0 (pause); real time always runs, so screen elements keep animating on
/// the pause screen.
enum class TweenUpdate : uint8_t { GameTime, RealTime };

/// A small value naming one tween or sequence of the current world's TweenSystem
/// (a slot index and a generation). It never dangles: once the tween is killed,
/// or completes (the system kills it then), the handle reads inactive and every
/// call on it does nothing. A default-constructed handle is inactive.
///
/// The setters return the handle so they chain:
///   Tweens::Move(node, target, 0.3f).SetEase(Ease::OutSine).OnComplete(done);
/// Set a tween up in the frame you create it; it starts on the next tween step
/// (frame stage 7) and takes its start value from the target then.
///
/// Once a tween or sequence is appended to a sequence, the outer sequence drives
/// it: Pause, Play, Kill and SetUpdate on the inner one are ignored (control the
/// outermost sequence), and it dies with the outer sequence.
class Tween {
 public:
  constexpr Tween() = default;

  /// Alive: not yet killed or completed.
  bool IsActive() const;
  /// Alive and not paused (for an appended tween: its outermost sequence is not paused).
  bool IsPlaying() const;
  bool IsSequence() const { return (slot_ & SequenceBit) != 0; }

  /// The curve of a tween (the default comes from TweenSettings). Sequences have
  /// no curve of their own: setting one logs a warning; set it on their tweens.
  Tween& SetEase(Ease ease);
  /// A free-form label for callers that look tweens up by name. Not unique: many
  /// tweens may carry one id. Empty means none.
  Tween& SetId(std::string_view id);
  /// The label; valid until the tween is killed. Empty if none or inactive.
  std::string_view Id() const;
  /// Game or real time (the default comes from TweenSettings).
  Tween& SetUpdate(TweenUpdate update);
  /// Plays `count` times in all, restarting from the start value each time; -1
  /// loops without end (not allowed inside a sequence, where it counts as 1).
  Tween& SetLoops(int count);
  /// Runs once when the tween reaches its end (or is killed with completion),
  /// before the on-kill callback. An appended tween runs it when its part of the
  /// sequence ends, on every loop of the sequence.
  Tween& OnComplete(TweenAction callback);
  /// Runs once when the tween dies for any reason: completion, Kill, KillAll, its
  /// target being removed, or its outer sequence dying.
  Tween& OnKill(TweenAction callback);

  void Pause();
  void Play();
  /// Stops the tween for good. With `complete`, it first jumps to its end state
  /// and runs the callbacks the end would run (a sequence finishes its current
  /// pass, firing its remaining callbacks; then on-complete), then on-kill.
  /// Safe from inside any tween callback, including the tween's own.
  void Kill(bool complete = false);

  constexpr bool operator==(const Tween&) const = default;

 protected:
  friend class TweenSystem;
  friend class TweenCore;
  static constexpr uint32_t SequenceBit = 0x80000000u;
  constexpr Tween(uint32_t slot, uint32_t generation) : slot_(slot), generation_(generation) {}

  uint32_t slot_ = 0;
  uint32_t generation_ = 0;  // 0 never names a live tween
};

/// A tween that plays other tweens, waits and callbacks one after another. It is
/// itself a Tween, so a sequence can be appended to another sequence (a stand-alone
/// "wait" or "call" sequence used as one step of a longer one).
///
/// Build it in the frame you create it: a sequence that has started playing
/// refuses further appends (its steps are read while it runs).
class Sequence : public Tween {
 public:
  constexpr Sequence() = default;

  /// Adds a tween or sequence as the next step. It must be active, not yet
  /// started and not part of another sequence; it then plays only as this step.
  Sequence& Append(Tween tween);
  /// Adds a wait of `seconds` (of this sequence's clock).
  Sequence& AppendInterval(float seconds);
  /// Adds a call; it takes no time, and runs on every loop.
  Sequence& AppendCallback(TweenAction callback);
  /// Append, except that a sequence made only of waits and calls, not yet
  /// playing, with no id, loops or callbacks of its own, gives its steps to this
  /// one and is killed: the same timing without a sequence inside a sequence.
  Sequence& AppendStepsOf(Tween tween);

  // The Tween setters again, returning the sequence so that appends chain after them.
  Sequence& SetId(std::string_view id) {
    Tween::SetId(id);
    return *this;
  }
  Sequence& SetUpdate(TweenUpdate update) {
    Tween::SetUpdate(update);
    return *this;
  }
  Sequence& SetLoops(int count) {
    Tween::SetLoops(count);
    return *this;
  }
  Sequence& OnComplete(TweenAction callback) {
    Tween::OnComplete(std::move(callback));
    return *this;
  }
  Sequence& OnKill(TweenAction callback) {
    Tween::OnKill(std::move(callback));
    return *this;
  }

 private:
  friend class TweenSystem;
  friend class TweenCore;
  constexpr Sequence(uint32_t slot, uint32_t generation) : Tween(slot, generation) {}
};

}  // namespace Engine
