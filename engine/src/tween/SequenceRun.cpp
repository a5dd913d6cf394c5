// Playing a sequence: its steps in order within one frame's time, nested
// sequences and child tweens, finishing and killing with everything inside.
#include "tween/TweenCore.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "tween/TweenRules.h"

namespace Engine {

float TweenCore::Run(uint32_t s, float dt, bool completing) {
  const uint32_t generation = sequences_[s].generation;
  sequences_[s].started = true;
  float left = dt;
  for (;;) {
    SequenceSlot& q = sequences_[s];
    if (q.cursor >= q.steps.size()) {
      ++q.loopsDone;
      if (completing || (q.loops >= 0 && q.loopsDone >= q.loops)) return left;
      const bool tookNoTime = q.passTime <= 0.0f;
      q.cursor = 0;
      q.entered = false;
      q.passTime = 0.0f;
      if (tookNoTime) return Running;  // a pass that takes no time plays once per step, not forever
      continue;
    }
    const uint32_t k = q.cursor;
    if (!q.entered) {
      q.entered = true;
      EnterStep(q.steps[k]);
    }
    SequenceStep& step = q.steps[k];
    switch (step.kind) {
      case StepKind::Callback:
        q.cursor = k + 1;
        q.entered = false;
        // Runs in place: a started sequence's steps never change, and a killed
        // one's are kept until no step is running.
        if (step.callback) step.callback();
        if (!SequenceAlive(s, generation)) return Aborted;
        break;
      case StepKind::Interval: {
        const double need = step.duration - step.elapsed;
        if (left + TimeEpsilon < need) {
          step.elapsed += left;
          q.passTime += left;
          return Running;
        }
        if (!completing) q.passTime += static_cast<float>(std::max(need, 0.0));
        left = static_cast<float>(std::max(0.0, left - need));
        q.cursor = k + 1;
        q.entered = false;
        break;
      }
      case StepKind::Tween:
      case StepKind::Sequence: {
        const float r = step.kind == StepKind::Tween ? RunChildTween(step.index, left, completing)
                                                     : Run(step.index, left, completing);
        if (!SequenceAlive(s, generation)) return Aborted;
        SequenceSlot& again = sequences_[s];
        if (r < 0.0f) {
          again.passTime += left;
          return Running;
        }
        if (!completing) again.passTime += left - r;
        left = r;
        again.cursor = k + 1;
        again.entered = false;
        break;
      }
    }
  }
}

void TweenCore::EnterStep(SequenceStep& step) {
  switch (step.kind) {
    case StepKind::Interval:
      step.elapsed = 0.0;
      break;
    case StepKind::Tween:
      tweens_[step.index].elapsed = 0.0;
      states_[step.index].loopsDone = 0;
      break;
    case StepKind::Sequence: {
      SequenceSlot& c = sequences_[step.index];
      c.cursor = 0;
      c.loopsDone = 0;
      c.passTime = 0.0f;
      c.entered = false;
      break;
    }
    case StepKind::Callback:
      break;
  }
}

float TweenCore::RunChildTween(uint32_t i, float dt, bool completing) {
  TweenState& s = states_[i];
  const uint32_t generation = s.generation;
  if (!s.targetGone && !TargetAlive(tweens_[i])) s.targetGone = true;
  if (!s.started) {
    if (s.targetGone) {
      s.started = true;
    } else {
      Start(i);
      if (!TweenAlive(i, generation)) return Aborted;
    }
  }
  float r = dt;
  if (completing)
    ForceEnd(i);
  else
    r = Advance(i, dt);
  if (!TweenAlive(i, generation)) return Aborted;
  if (r >= 0.0f) {
    // Fires on every pass of the sequence, so it is put back after running.
    TweenAction fn = std::move(extras_[i].onComplete);
    extras_[i].onComplete = nullptr;
    if (fn) fn();
    if (!TweenAlive(i, generation)) return Aborted;
    if (!extras_[i].onComplete) extras_[i].onComplete = std::move(fn);
  }
  return r;
}

void TweenCore::FinishSequence(uint32_t s, uint32_t generation) {
  if (!SequenceAlive(s, generation)) return;
  FireOnce(sequences_[s].onComplete);
  KillSequence(s);  // does nothing if on-complete killed it already
}

void TweenCore::KillSequence(uint32_t s) {
  SequenceSlot& q = sequences_[s];
  if (!q.alive) return;
  q.alive = false;
  q.runnable = false;
  q.generation = NextGeneration(q.generation);
  --liveSequences_;
  deadSequences_.push_back(s);
  // Its steps die with it. They cannot change meanwhile: appends need a live sequence.
  for (size_t k = 0; k < q.steps.size(); ++k) {
    const SequenceStep& step = q.steps[k];
    if (step.kind == StepKind::Tween) KillTween(step.index);
    if (step.kind == StepKind::Sequence) KillSequence(step.index);
  }
  FireOnce(q.onKill);
}

}  // namespace Engine
