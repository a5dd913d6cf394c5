// The frame's step over every root tween (the fast lanes first, then the general
// path), and how a tween reaches its end: completed, forced to it or killed.
#include "tween/TweenCore.h"

#include <algorithm>
#include <cmath>

#include "tween/TweenInterpolation.h"
#include "tween/TweenRules.h"

namespace Engine {

void TweenCore::Step(float gameDelta, float realDelta) {
  Busy busy(*this);
  // The pools are walked through local pointers (a store through a float* target
  // could alias the vectors themselves), taken again after anything that may run
  // user code, which may grow them.
  TweenSlot* slots = tweens_.data();
  TweenSlot* last = slots + tweens_.size();
  const TweenValues* v = values_.data();
  const double deltas[2] = {gameDelta, realDelta};
  for (TweenSlot* t = slots; t != last; ++t, ++v) {
    // Most tweens on most frames are started, alive and between the ends of a
    // loop: their lanes write them here; everything else takes the general path.
    const uint8_t mode = t->mode;
    const double dt = deltas[mode & StepMode::RealTime];
    float k = 0.0f;
    switch (StepMode::Lane(mode)) {
      case StepMode::Lane(StepMode::Skip):
        continue;
      case StepMode::Lane(StepMode::FloatLinear): {
        // Tweens made together sit side by side: run through the same mode in a
        // loop of its own, which makes no calls and so keeps everything in registers.
        bool ended = false;
        for (;;) {
          const double elapsed = t->elapsed + dt;
          if (elapsed >= t->end) {
            ended = true;
            break;
          }
          t->elapsed = elapsed;
          *static_cast<float*>(t->target) =
              LerpValue(t->from, t->to, static_cast<float>(elapsed) * t->invDuration);
          if (t + 1 == last || t[1].mode != mode) break;
          ++t;
          ++v;
        }
        if (!ended) continue;
        break;
      }
      case StepMode::Lane(StepMode::FloatCurved): {
        const double elapsed = t->elapsed + dt;
        if (elapsed < t->end) {
          t->elapsed = elapsed;
          k = Curve(t->ease, static_cast<float>(elapsed) * t->invDuration);
          *static_cast<float*>(t->target) = LerpValue(t->from, t->to, k);
          continue;
        }
        break;
      }
      case StepMode::Lane(StepMode::Checked): {
        if (!TargetAlive(*t)) break;
        const double elapsed = t->elapsed + dt;
        if (elapsed >= t->end) break;
        t->elapsed = elapsed;
        // Inline here: this lane makes calls anyway (the liveness check).
        k = EaseValue(t->ease, static_cast<float>(elapsed) * t->invDuration);
        if (WriteBuiltIn(*t, *v, k)) continue;
        const auto i = static_cast<uint32_t>(t - slots);
        WriteAccessor(i, k, false);  // user code: the pools may have grown
        slots = tweens_.data();
        last = slots + tweens_.size();
        t = slots + i;
        v = values_.data() + i;
        continue;
      }
      default:
        break;
    }
    // Starts, removed targets, loop ends and completion.
    const auto i = static_cast<uint32_t>(t - slots);
    StepRootTween(i, static_cast<float>(dt));
    slots = tweens_.data();
    last = slots + tweens_.size();
    t = slots + i;
    v = values_.data() + i;
  }
  for (uint32_t s = 0; s < sequences_.size(); ++s) {
    const SequenceSlot& q = sequences_[s];
    if (!q.runnable) continue;
    const uint32_t generation = q.generation;
    const float dt = q.update == TweenUpdate::RealTime ? realDelta : gameDelta;
    if (Run(s, dt, false) >= 0.0f) FinishSequence(s, generation);
  }
}

void TweenCore::StepRootTween(uint32_t i, float dt) {
  if (!TargetAlive(tweens_[i])) {
    KillTween(i);
    return;
  }
  const uint32_t generation = states_[i].generation;
  if (!states_[i].started) {
    Start(i);
    if (!TweenAlive(i, generation)) return;
    UpdateMode(i);
  }
  if (Advance(i, dt) >= 0.0f && TweenAlive(i, generation)) {
    FireOnce(extras_[i].onComplete);
    KillTween(i);  // does nothing if on-complete killed it already
  }
}

float TweenCore::Advance(uint32_t i, float dt) {
  TweenSlot& t = tweens_[i];
  const double elapsed = t.elapsed + dt;
  if (elapsed < t.end) {
    t.elapsed = elapsed;
    Write(i, Eased(t, static_cast<float>(elapsed) * t.invDuration), false);
    return Running;
  }
  return AdvancePastEnd(i, elapsed);
}

float TweenCore::AdvancePastEnd(uint32_t i, double elapsed) {
  for (;;) {
    TweenSlot& t = tweens_[i];
    TweenState& s = states_[i];
    double over = std::max(0.0, elapsed - s.duration);
    ++s.loopsDone;
    if (s.loops >= 0 && s.loopsDone >= s.loops) {
      t.elapsed = s.duration;
      Write(i, 1.0f, true);
      return static_cast<float>(over);
    }
    if (s.duration <= 0.0f) {  // an endless zero-length tween sits at its end
      t.elapsed = 0.0;
      Write(i, 1.0f, true);
      return Running;
    }
    if (s.loops < 0) over = std::fmod(over, static_cast<double>(s.duration));
    if (over < t.end) {
      t.elapsed = over;
      Write(i, Eased(t, static_cast<float>(over) * t.invDuration), false);
      return Running;
    }
    elapsed = over;
  }
}

void TweenCore::ForceEnd(uint32_t i) {
  TweenState& s = states_[i];
  s.loopsDone = std::max(s.loops, 1);
  tweens_[i].elapsed = s.duration;
  Write(i, 1.0f, true);
}

void TweenCore::CompleteTween(uint32_t i) {
  const uint32_t generation = states_[i].generation;
  if (!TargetAlive(tweens_[i])) {  // nothing left to jump to the end
    KillTween(i);
    return;
  }
  if (!states_[i].started) Start(i);
  if (!TweenAlive(i, generation)) return;
  ForceEnd(i);
  if (!TweenAlive(i, generation)) return;
  FireOnce(extras_[i].onComplete);
  KillTween(i);
}

void TweenCore::KillTween(uint32_t i) {
  TweenState& s = states_[i];
  if (!s.alive) return;
  s.alive = false;
  s.generation = NextGeneration(s.generation);
  tweens_[i].mode = StepMode::Skip;
  --liveTweens_;
  deadTweens_.push_back(i);
  FireOnce(extras_[i].onKill);
}

}  // namespace Engine
