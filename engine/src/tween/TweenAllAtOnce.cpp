// Pausing, playing and killing every tween and sequence at the root at once.
#include "tween/TweenCore.h"

namespace Engine {

void TweenCore::PauseAll() {
  for (uint32_t i = 0; i < states_.size(); ++i) {
    // Only roots are touched; whatever sits inside a sequence stops with its outermost one.
    if (states_[i].alive && states_[i].owner < 0) {
      states_[i].paused = true;
      // The mode is derived from the paused flag, so it is recomputed after each change.
      UpdateMode(i);
    }
  }
  for (size_t s = 0; s < sequences_.size(); ++s) {
    SequenceSlot& q = sequences_[s];
    if (q.alive && q.owner < 0) {
      q.paused = true;
      UpdateRunnable(q);
    }
  }
}

void TweenCore::PlayAll() {
  for (uint32_t i = 0; i < states_.size(); ++i) {
    if (states_[i].alive && states_[i].owner < 0) {
      states_[i].paused = false;
      UpdateMode(i);
    }
  }
  for (size_t s = 0; s < sequences_.size(); ++s) {
    SequenceSlot& q = sequences_[s];
    if (q.alive && q.owner < 0) {
      q.paused = false;
      UpdateRunnable(q);
    }
  }
}

void TweenCore::KillAll(bool complete) {
  Busy busy(*this);
  // Tweens that callbacks make during the walk get this serial or a later one and survive: with 40
  // as the snapshot, a tween numbered 40 fails 40 < 40.
  const uint64_t before = nextSerial_;
  for (uint32_t i = 0; i < states_.size(); ++i) {
    const TweenState& s = states_[i];
    if (s.alive && s.owner < 0 && extras_[i].serial < before) Kill(TweenHandle(i), complete);
  }
  for (uint32_t s = 0; s < sequences_.size(); ++s) {
    const SequenceSlot& q = sequences_[s];
    if (q.alive && q.owner < 0 && q.serial < before) Kill(SequenceHandle(s), complete);
  }
}

}  // namespace Engine
