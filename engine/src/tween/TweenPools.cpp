// The core's pools: growing them, handing out fresh slots with the defaults, and
// taking killed ones back once no step or kill is on the stack.
#include "tween/TweenCore.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "tween/TweenRules.h"

namespace Engine {

TweenCore::TweenCore(const TweenSettings& settings) { Configure(settings); }

TweenCore::~TweenCore() = default;

// Pools only grow here: with 100 slots, a capacity of 64 leaves all 100. Tweens already playing
// keep their ease and update mode, since NewTween copies the defaults. Capacities must not be
// negative, as the cast to size_t would make them huge.
void TweenCore::Configure(const TweenSettings& settings) {
  settings_ = settings;
  if (tweens_.size() < static_cast<size_t>(settings.tweenCapacity))
    GrowTweens(static_cast<size_t>(settings.tweenCapacity) - tweens_.size());
  if (sequences_.size() < static_cast<size_t>(settings.sequenceCapacity))
    GrowSequences(static_cast<size_t>(settings.sequenceCapacity) - sequences_.size());
}

void TweenCore::GrowTweens(size_t count) {
  const size_t old = tweens_.size(), size = old + count;
  // The four arrays share one index and stay the same length. Resizing may move them, so a
  // reference taken before a call that can grow the pool is no longer valid after it.
  tweens_.resize(size);
  values_.resize(size);
  states_.resize(size);
  extras_.resize(size);
  for (auto* list : {&freeTweens_, &freshTweens_, &deadTweens_}) list->reserve(size);
  // Lowest index on top, so a fresh pool hands out slots in order.
  for (size_t i = size; i > old; --i) freeTweens_.push_back(static_cast<uint32_t>(i - 1));
}

void TweenCore::GrowSequences(size_t count) {
  const size_t old = sequences_.size(), size = old + count;
  sequences_.resize(size);
  for (size_t s = old; s < size; ++s) sequences_[s].steps.reserve(StepsPerSequence);
  for (auto* list : {&freeSequences_, &freshSequences_, &deadSequences_}) list->reserve(size);
  for (size_t s = size; s > old; --s) freeSequences_.push_back(static_cast<uint32_t>(s - 1));
}

uint32_t TweenCore::NewTween(TweenKind kind, float duration) {
  if (freeTweens_.empty()) {
    // Half as much again, but at least 16: 20 slots grow by 16, 100 slots by 50.
    const size_t more = std::max<size_t>(16, tweens_.size() / 2);
    Log::Warning("TweenSystem: more than " + std::to_string(tweens_.size()) +
                 " tweens at once; the pool grows by " + std::to_string(more) +
                 ". Raise tweenCapacity in TweenSettings so that playing never allocates.");
    GrowTweens(more);
  }
  const uint32_t i = freeTweens_.back();
  freeTweens_.pop_back();
  TweenSlot& t = tweens_[i];
  t = TweenSlot{};
  t.kind = kind;
  // A zero duration gives an end of -0.00001, so the tween's first advance already reaches its
  // end, and invDuration stays 0 instead of dividing by zero.
  t.end = LoopEnd(duration);
  t.invDuration = duration > 0.0f ? 1.0f / duration : 0.0f;
  t.ease = settings_.defaultEase;
  values_[i] = TweenValues{};
  TweenState& s = states_[i];
  // The generation outlives the reset, so a number remembered from the slot's previous use does
  // not match the new tween.
  const uint32_t generation = s.generation;
  s = TweenState{};
  s.generation = generation;
  s.duration = duration;
  s.update = settings_.defaultUpdate;
  s.alive = true;
  // Made while a step or kill is running; EndBusy clears the flag and works the mode out again.
  s.fresh = busy_ > 0;
  if (s.fresh) freshTweens_.push_back(i);
  UpdateMode(i);
  extras_[i].serial = nextSerial_++;
  ++liveTweens_;
  return i;
}

uint32_t TweenCore::NewSequence() {
  if (freeSequences_.empty()) {
    const size_t more = std::max<size_t>(8, sequences_.size() / 2);
    Log::Warning("TweenSystem: more than " + std::to_string(sequences_.size()) +
                 " sequences at once; the pool grows by " + std::to_string(more) +
                 ". Raise sequenceCapacity in TweenSettings so that playing never allocates.");
    GrowSequences(more);
  }
  const uint32_t s = freeSequences_.back();
  freeSequences_.pop_back();
  SequenceSlot& q = sequences_[s];
  // Keep the steps' storage (and the id's) for reuse; release emptied them.
  q.serial = nextSerial_++;
  q.owner = -1;
  q.loops = 1;
  q.loopsDone = 0;
  q.cursor = 0;
  q.passTime = 0;
  q.update = settings_.defaultUpdate;
  q.alive = true;
  q.paused = false;
  q.started = false;
  q.entered = false;
  q.fresh = busy_ > 0;
  if (q.fresh) freshSequences_.push_back(s);
  UpdateRunnable(q);
  ++liveSequences_;
  return s;
}

TweenCore::Busy::~Busy() {
  if (--core.busy_ == 0) core.EndBusy();
}

void TweenCore::EndBusy() {
  // With the count held at 1, a Busy made by such a callback falls back to 1, not 0, and EndBusy
  // is not entered again.
  ++busy_;  // destructors of released callbacks may call back in
  // Those destructors may also make or kill more; go on until every list is empty.
  while (!freshTweens_.empty() || !freshSequences_.empty() || !deadTweens_.empty() || !deadSequences_.empty()) {
    // Fresh flags go first: a tween made and killed in the same step is in both lists and must
    // lose its flag before its slot is free again.
    for (uint32_t i : freshTweens_) {
      states_[i].fresh = false;
      UpdateMode(i);
    }
    freshTweens_.clear();
    for (uint32_t s : freshSequences_) {
      sequences_[s].fresh = false;
      UpdateRunnable(sequences_[s]);
    }
    freshSequences_.clear();
    while (!deadTweens_.empty()) {
      const uint32_t i = deadTweens_.back();
      // Popped before the release, which may run code that pushes onto this same list.
      deadTweens_.pop_back();
      ReleaseTween(i);
    }
    while (!deadSequences_.empty()) {
      const uint32_t s = deadSequences_.back();
      deadSequences_.pop_back();
      ReleaseSequence(s);
    }
  }
  --busy_;
}

void TweenCore::ReleaseTween(uint32_t i) {
  TweenExtras& x = extras_[i];
  x.id.clear();
  x.text.clear();
  x.onComplete = nullptr;
  x.onKill = nullptr;
  x.getFloat = nullptr;
  x.setFloat = nullptr;
  x.getColor = nullptr;
  x.setColor = nullptr;
  x.setText = nullptr;
  // Last, so a tween made by one of the destructors above cannot be given this slot half emptied.
  freeTweens_.push_back(i);
}

void TweenCore::ReleaseSequence(uint32_t s) {
  SequenceSlot& q = sequences_[s];
  // Clearing a vector keeps its capacity, which NewSequence counts on.
  q.steps.clear();
  q.id.clear();
  q.onComplete = nullptr;
  q.onKill = nullptr;
  freeSequences_.push_back(s);
}

}  // namespace Engine
