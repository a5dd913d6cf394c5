// What a handle can do to the tween or sequence it names while that lives:
// look-ups, settings, pausing, playing and killing.
#include "tween/TweenCore.h"

#include <string>

#include "engine/core/Log.h"
#include "tween/TweenRules.h"

namespace Engine {

// Resolves a handle to the slot it names and applies one operation there. A look-up succeeds only
// while the slot is alive and its generation equals the handle's, so a handle kept past its
// tween's end finds nothing, even if the slot is in use again. Tweens and sequences share one
// handle type, told apart by a bit in the slot number, so many methods try both look-ups and at
// most one succeeds. Changing a tween's ease, clock or pause must be followed by UpdateMode,
// because the step picks its lane from that cached byte.
TweenState* TweenCore::FindTween(Tween h) {
  if (h.IsSequence() || h.slot_ >= states_.size()) return nullptr;
  TweenState& s = states_[h.slot_];
  return s.alive && s.generation == h.generation_ ? &s : nullptr;
}
const TweenState* TweenCore::FindTween(Tween h) const { return const_cast<TweenCore*>(this)->FindTween(h); }

SequenceSlot* TweenCore::FindSequence(Tween h) {
  // The pool index is the slot number without the marker bit: sequence 3 arrives as 3 |
  // SequenceBit and must be range-checked as 3.
  const uint32_t s = h.slot_ & ~Tween::SequenceBit;
  if (!h.IsSequence() || s >= sequences_.size()) return nullptr;
  SequenceSlot& q = sequences_[s];
  return q.alive && q.generation == h.generation_ ? &q : nullptr;
}
const SequenceSlot* TweenCore::FindSequence(Tween h) const {
  return const_cast<TweenCore*>(this)->FindSequence(h);
}

bool TweenCore::IsActive(Tween h) const { return FindTween(h) || FindSequence(h); }

// -1 means either a root or a dead handle; a caller that must tell them apart asks IsActive as
// well.
int32_t TweenCore::OwnerOf(Tween h) const {
  if (const TweenState* s = FindTween(h)) return s->owner;
  if (const SequenceSlot* q = FindSequence(h)) return q->owner;
  return -1;
}

// The owner must be a real sequence index, not -1, as it is used unchecked. Pause refuses nested
// elements, so the outermost sequence's flag decides for everything below it.
bool TweenCore::RootPaused(int32_t owner) const {
  while (sequences_[owner].owner >= 0) owner = sequences_[owner].owner;
  return sequences_[owner].paused;
}

bool TweenCore::IsPlaying(Tween h) const {
  if (const TweenState* s = FindTween(h)) return s->owner < 0 ? !s->paused : !RootPaused(s->owner);
  if (const SequenceSlot* q = FindSequence(h)) return q->owner < 0 ? !q->paused : !RootPaused(q->owner);
  return false;
}

// True tells the caller to stop. A dead handle gives false without a warning, so the caller still
// needs its own look-up.
bool TweenCore::RefuseInsideSequence(Tween h, const char* operation) const {
  if (OwnerOf(h) < 0) return false;
  Log::Warning(std::string("TweenSystem: ") + operation +
               " on a tween inside a sequence does nothing; the sequence drives it. Use the outermost "
               "sequence instead.");
  return true;
}

void TweenCore::SetEase(Tween h, Ease ease) {
  if (FindTween(h)) {
    if (static_cast<int>(ease) >= EaseCount) {
      Log::Error("TweenSystem: SetEase got an unknown ease; keeping the current one.");
      return;
    }
    tweens_[h.slot_].ease = ease;
    UpdateMode(h.slot_);  // the lane depends on the curve
  } else if (FindSequence(h)) {
    Log::Warning("TweenSystem: a sequence has no ease of its own; set the ease on its tweens.");
  }
}

void TweenCore::SetId(Tween h, std::string_view id) {
  if (FindTween(h)) extras_[h.slot_].id.assign(id);
  if (SequenceSlot* q = FindSequence(h)) q->id.assign(id);
}

std::string_view TweenCore::Id(Tween h) const {
  if (FindTween(h)) return extras_[h.slot_].id;
  if (const SequenceSlot* q = FindSequence(h)) return q->id;
  return {};
}

void TweenCore::SetUpdate(Tween h, TweenUpdate update) {
  if (update != TweenUpdate::GameTime && update != TweenUpdate::RealTime) {
    Log::Error("TweenSystem: SetUpdate got an unknown update; keeping the current one.");
    return;
  }
  if (TweenState* s = FindTween(h)) {
    s->update = update;
    UpdateMode(h.slot_);
  }
  // UpdateRunnable does not read the clock, so a sequence needs no refresh here.
  if (SequenceSlot* q = FindSequence(h)) q->update = update;
}

void TweenCore::SetLoops(Tween h, int count) {
  if (!IsActive(h)) return;
  if (count == 0 || count < -1) {
    Log::Error("TweenSystem: SetLoops(" + std::to_string(count) +
               ") needs a count of 1 or more, or -1 to loop without end; using 1.");
    count = 1;
  }
  // An endless element would never finish and hand its leftover time on, so the steps after it
  // would never play.
  if (count == -1 && OwnerOf(h) >= 0) {
    Log::Error(
        "TweenSystem: a tween inside a sequence cannot loop without end; it plays once. Loop the "
        "sequence instead.");
    count = 1;
  }
  if (TweenState* s = FindTween(h)) s->loops = count;
  if (SequenceSlot* q = FindSequence(h)) q->loops = count;
}

void TweenCore::SetOnComplete(Tween h, TweenAction callback) {
  // Moving in both branches is fine, since only one look-up can succeed.
  if (FindTween(h)) extras_[h.slot_].onComplete = std::move(callback);
  if (SequenceSlot* q = FindSequence(h)) q->onComplete = std::move(callback);
}

void TweenCore::SetOnKill(Tween h, TweenAction callback) {
  if (FindTween(h)) extras_[h.slot_].onKill = std::move(callback);
  if (SequenceSlot* q = FindSequence(h)) q->onKill = std::move(callback);
}

void TweenCore::Pause(Tween h) {
  if (RefuseInsideSequence(h, "Pause")) return;
  if (TweenState* s = FindTween(h)) {
    s->paused = true;
    UpdateMode(h.slot_);
  }
  if (SequenceSlot* q = FindSequence(h)) {
    q->paused = true;
    UpdateRunnable(*q);
  }
}

void TweenCore::Play(Tween h) {
  if (RefuseInsideSequence(h, "Play")) return;
  if (TweenState* s = FindTween(h)) {
    s->paused = false;
    UpdateMode(h.slot_);
  }
  if (SequenceSlot* q = FindSequence(h)) {
    q->paused = false;
    UpdateRunnable(*q);
  }
}

void TweenCore::Kill(Tween h, bool complete) {
  // The kill calls below take a bare slot number, so this check keeps a stale handle from killing
  // the slot's next tenant.
  if (!IsActive(h) || RefuseInsideSequence(h, "Kill")) return;
  // Held until return, so a slot killed by a callback is not released while that callback is still
  // running.
  Busy busy(*this);
  if (h.IsSequence()) {
    const uint32_t s = h.slot_ & ~Tween::SequenceBit;
    if (!complete) {
      KillSequence(s);
      return;
    }
    // The rest of this pass plays out at once, callbacks included; a callback
    // may kill the sequence on the way, and then that kill stands.
    if (Run(s, Forever, true) != Aborted) FinishSequence(s, h.generation_);
  } else if (complete) {
    CompleteTween(h.slot_);
  } else {
    KillTween(h.slot_);
  }
}

}  // namespace Engine
