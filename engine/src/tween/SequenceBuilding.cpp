// Building a sequence in the frame it is made: tweens, sequences, intervals and
// callbacks appended in order, and every misuse refused with the reason.
#include "tween/TweenCore.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace Engine {

// Looks the handle up and turns away one that is stale or already playing, logging under the
// caller's operation name. The pointer it returns leads into the sequence pool, so use it before
// anything that may add sequences.
SequenceSlot* TweenCore::Appendable(Tween sequence, const char* operation) {
  SequenceSlot* q = FindSequence(sequence);
  if (!q) {
    Log::Error(std::string("TweenSystem: ") + operation +
               " on a sequence that is no longer active (killed or completed); nothing was appended.");
    return nullptr;
  }
  if (q->started) {
    Log::Error(std::string("TweenSystem: ") + operation +
               " on a sequence that has started playing; build a sequence in the frame you create it. "
               "Nothing was appended.");
    return nullptr;
  }
  return q;
}

// Every refusal comes before the owner is set, so a refused element stays a root that can still
// play by itself or be appended elsewhere.
void TweenCore::Append(Tween sequence, Tween element) {
  if (!Appendable(sequence, "Append")) return;
  if (!IsActive(element)) {
    Log::Error(
        "TweenSystem: Append got a tween that is not active (killed, completed or never made); "
        "nothing was appended.");
    return;
  }
  if (OwnerOf(element) >= 0) {
    Log::Error(
        "TweenSystem: Append got a tween that already belongs to a sequence; a tween plays in one "
        "sequence only.");
    return;
  }
  const uint32_t s = sequence.slot_ & ~Tween::SequenceBit;
  SequenceStep step;
  if (TweenState* t = FindTween(element)) {
    if (t->started) {
      Log::Error(
          "TweenSystem: Append got a tween that has already started playing; append tweens in the "
          "frame you create them. Nothing was appended.");
      return;
    }
    if (t->loops < 0) {
      Log::Error(
          "TweenSystem: a tween inside a sequence cannot loop without end; it plays once. Loop the "
          "sequence instead.");
      t->loops = 1;
    }
    t->owner = static_cast<int32_t>(s);
    // The sequence drives the tween from here on, so the mode that tells the step loop how to
    // treat it is worked out again.
    UpdateMode(element.slot_);
    step.kind = StepKind::Tween;
    step.index = element.slot_;
  } else {
    const uint32_t child = element.slot_ & ~Tween::SequenceBit;
    // Climbs from the receiving sequence through its owners. With B already inside A, appending A
    // to B starts at B, climbs to A and finds the child there. A ring of owners would make playing
    // and killing recurse without end.
    for (int32_t a = static_cast<int32_t>(s); a >= 0; a = sequences_[a].owner) {
      if (static_cast<uint32_t>(a) == child) {
        Log::Error("TweenSystem: Append would put a sequence inside itself; nothing was appended.");
        return;
      }
    }
    SequenceSlot& c = sequences_[child];
    if (c.started) {
      Log::Error(
          "TweenSystem: Append got a sequence that has already started playing; append sequences in "
          "the frame you create them. Nothing was appended.");
      return;
    }
    if (c.loops < 0) {
      Log::Error(
          "TweenSystem: a sequence inside a sequence cannot loop without end; it plays once. Loop the "
          "outer sequence instead.");
      c.loops = 1;
    }
    c.owner = static_cast<int32_t>(s);
    UpdateRunnable(c);
    step.kind = StepKind::Sequence;
    step.index = child;
  }
  sequences_[s].steps.push_back(std::move(step));
}

void TweenCore::AppendInterval(Tween sequence, float seconds) {
  SequenceSlot* q = Appendable(sequence, "AppendInterval");
  if (!q) return;
  // Written as a negated comparison so that NaN, which compares false with everything, becomes 0
  // along with negative values.
  if (!(seconds >= 0.0f) || std::isinf(seconds)) {
    Log::Error("TweenSystem: AppendInterval needs a finite number of seconds, 0 or more (got " +
               std::to_string(seconds) + "); using 0.");
    seconds = 0.0f;
  }
  SequenceStep step;
  step.kind = StepKind::Interval;
  step.duration = seconds;
  q->steps.push_back(std::move(step));
}

void TweenCore::AppendCallback(Tween sequence, TweenAction callback) {
  SequenceSlot* q = Appendable(sequence, "AppendCallback");
  if (!q) return;
  SequenceStep step;
  step.kind = StepKind::Callback;
  step.callback = std::move(callback);
  q->steps.push_back(std::move(step));
}

// Merges a simple sequence into this one by moving its steps over instead of nesting it. Whatever
// cannot be merged goes through Append, whose checks and messages then apply.
void TweenCore::AppendStepsOf(Tween sequence, Tween element) {
  // A sequence given itself is Append's error to report.
  const bool itself = element.slot_ == sequence.slot_;
  const SequenceSlot* c = element.IsSequence() && !itself ? FindSequence(element) : nullptr;
  // Merging discards the inner sequence, so it must have nothing of its own to lose: no further
  // loops, pause, id or end callbacks.
  bool plain = c && !c->started && c->owner < 0 && c->loops == 1 && !c->paused && c->id.empty() && !c->onComplete &&
               !c->onKill;
  // Tween and sequence steps name an element whose owner is the inner sequence; moving them would
  // leave that owner pointing at the wrong slot.
  if (plain)
    for (const SequenceStep& step : c->steps)
      if (step.kind != StepKind::Interval && step.kind != StepKind::Callback) plain = false;
  if (!plain) {
    Append(sequence, element);
    return;
  }
  SequenceSlot* q = Appendable(sequence, "Append");
  if (!q) return;
  SequenceSlot& child = *FindSequence(element);
  for (SequenceStep& step : child.steps) q->steps.push_back(std::move(step));
  // Emptied before the kill, which would otherwise walk the moved-from steps.
  child.steps.clear();
  Kill(element, false);
}

}  // namespace Engine
