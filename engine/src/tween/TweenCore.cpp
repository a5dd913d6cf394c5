/*
 * Plays tweens and sequences out of pools addressed by index, with a tween's data spread over
 * parallel arrays that share one index. New elements take slots from free lists, Step advances the
 * roots, and tweens owned by a sequence move only when Run reaches them. A kill marks the slot
 * dead at once, but the slot is released only when the outermost Busy scope closes, so code
 * further up the stack can still look at it. Callbacks may make or kill elements at many points,
 * so after user code the slots are looked up again and checked by generation.
 */
#include "tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "tween/TextReveal.h"

namespace Engine {
namespace {

// Results shared by Run, Advance and RunChildTween. A value of 0 or more means finished, with that
// many seconds left for the next step; Running means not finished yet; Aborted means the element
// was killed on the way and its slot must be left alone.
constexpr float Running = -1.0f;
constexpr float Aborted = -2.0f;
// Frame times are floats (1/50 s is not exact), so fifty of them may sum to a
// hair under a second; a tween due within this much of its end lands on it this
// frame rather than a frame late.
constexpr double TimeEpsilon = 1e-5;
// The time handed to Run when completing. Taking an interval off it leaves it infinite, so no wait
// can hold the sequence back.
constexpr float Forever = std::numeric_limits<float>::infinity();
constexpr size_t StepsPerSequence = 4;

// A 1 s tween ends at 0.99999. A zero-length one ends at -0.00001, so even a step with a delta of
// 0 reaches its end.
double LoopEnd(float duration) { return static_cast<double>(duration) - TimeEpsilon; }
// Steps over 0 when the counter wraps: after 4294967295 comes 1.
uint32_t NextGeneration(uint32_t g) { return ++g == 0 ? 1 : g; }

Vector3 AsVector3(const TweenValue& v) { return {v.x, v.y, v.z}; }
Quaternion AsQuaternion(const TweenValue& v) { return {v.x, v.y, v.z, v.w}; }
Color AsColor(const TweenValue& v) { return {v.x, v.y, v.z, v.w}; }

// k is not clamped, so an ease that returns 1.1 takes a tween from 0 to 10 as far as 11.
float LerpValue(float a, float b, float k) { return a + (b - a) * k; }
Vector3 LerpVector3(const TweenValue& a, const TweenValue& b, float k) {
  return {LerpValue(a.x, b.x, k), LerpValue(a.y, b.y, k), LerpValue(a.z, b.z, k)};
}
Color LerpColor(const TweenValue& a, const TweenValue& b, float k) {
  return {LerpValue(a.x, b.x, k), LerpValue(a.y, b.y, k), LerpValue(a.z, b.z, k), LerpValue(a.w, b.w, k)};
}

// The shortest-way slerp without the clamp of Quaternion::Slerp, so that an
// overshooting ease overshoots a rotation too.
Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float d = Quaternion::Dot(a, b);
  // q and -q are the same rotation, and a negative dot means b is the farther of the two; flipping
  // it makes the turn go the short way.
  if (d < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  float wa = 1.0f - t, wb = t;
  // Close to parallel, sin(theta) nears 0 and the division would blow up, so the linear weights
  // are kept and the normalizing below corrects the length.
  if (d < 0.9995f) {
    const float theta = std::acos(d);
    const float s = std::sin(theta);
    wa = std::sin(wa * theta) / s;
    wb = std::sin(wb * theta) / s;
  }
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
      .Normalized();
}

Node* NodeOf(const TweenSlot& t) { return static_cast<Node*>(t.target); }
// A null liveId means there is no object to watch, as opposed to one that has gone, so such a
// tween counts as alive.
bool TargetAlive(const TweenSlot& t) { return t.liveId.IsNull() || ObjectTable::IsAlive(t.liveId); }

// The curves other than linear, out of line so that their calls do not cost the
// linear path its registers.
[[gnu::noinline]] float Curve(Ease ease, float t) { return EaseValue(ease, t); }
float Eased(const TweenSlot& t, float progress) {
  return t.ease == Ease::Linear ? progress : Curve(t.ease, progress);
}

// The built-in kinds, written in place; false for the accessor kinds.
[[gnu::always_inline]] inline bool WriteBuiltIn(const TweenSlot& t, const TweenValues& v, float k) {
  if (t.kind == TweenKind::FloatPointer) {  // the cheapest kind skips the jump table
    *static_cast<float*>(t.target) = LerpValue(t.from, t.to, k);
    return true;
  }
  switch (t.kind) {
    case TweenKind::Position:
      NodeOf(t)->SetPosition(LerpVector3(v.from, v.to, k));
      return true;
    case TweenKind::LocalPosition:
      NodeOf(t)->SetLocalPosition(LerpVector3(v.from, v.to, k));
      return true;
    // Reads the whole position and changes one axis, so tweens on x and y of the same node can run
    // side by side without undoing each other.
    case TweenKind::PositionAxis: {
      Vector3 p = NodeOf(t)->Position();
      p[t.axis] = LerpValue(t.from, t.to, k);
      NodeOf(t)->SetPosition(p);
      return true;
    }
    case TweenKind::LocalPositionAxis: {
      Vector3 p = NodeOf(t)->LocalPosition();
      p[t.axis] = LerpValue(t.from, t.to, k);
      NodeOf(t)->SetLocalPosition(p);
      return true;
    }
    case TweenKind::Rotation:
      NodeOf(t)->SetRotation(SlerpUnclamped(AsQuaternion(v.from), AsQuaternion(v.to), k));
      return true;
    case TweenKind::LocalRotation:
      NodeOf(t)->SetLocalRotation(SlerpUnclamped(AsQuaternion(v.from), AsQuaternion(v.to), k));
      return true;
    case TweenKind::LocalScale:
      NodeOf(t)->SetLocalScale(LerpVector3(v.from, v.to, k));
      return true;
    // Sends the caller on to WriteAccessor, which may run user code.
    default:
      return false;
  }
}

// Runs a once-only callback. It is moved out first, so the callback may replace
// itself or kill its tween while it runs.
void FireOnce(std::function<void()>& slot) {
  std::function<void()> fn = std::move(slot);
  // A moved-from std::function may still hold something, so it is emptied explicitly; a second
  // call then finds nothing to run.
  slot = nullptr;
  if (fn) fn();
}

}  // namespace

// ---- pools ------------------------------------------------------------------------------------

TweenCore::TweenCore(const TweenSettings& settings) { Configure(settings); }

TweenCore::~TweenCore() = default;

// Pools only grow. A smaller capacity leaves them as they are, so indices already handed out stay
// valid.
void TweenCore::Configure(const TweenSettings& settings) {
  settings_ = settings;
  if (tweens_.size() < static_cast<size_t>(settings.tweenCapacity))
    GrowTweens(static_cast<size_t>(settings.tweenCapacity) - tweens_.size());
  if (sequences_.size() < static_cast<size_t>(settings.sequenceCapacity))
    GrowSequences(static_cast<size_t>(settings.sequenceCapacity) - sequences_.size());
}

void TweenCore::GrowTweens(size_t count) {
  const size_t old = tweens_.size(), size = old + count;
  tweens_.resize(size);
  values_.resize(size);
  states_.resize(size);
  extras_.resize(size);
  // Makes room for one entry per slot up front, so that kills and releases during play do not
  // normally allocate.
  for (auto* list : {&freeTweens_, &freshTweens_, &deadTweens_}) list->reserve(size);
  // Lowest index on top, so a fresh pool hands out slots in order.
  for (size_t i = size; i > old; --i) freeTweens_.push_back(static_cast<uint32_t>(i - 1));
}

void TweenCore::GrowSequences(size_t count) {
  const size_t old = sequences_.size(), size = old + count;
  sequences_.resize(size);
  // The first four steps then need no allocation, and the storage stays with the slot when it is
  // used again.
  for (size_t s = old; s < size; ++s) sequences_[s].steps.reserve(StepsPerSequence);
  for (auto* list : {&freeSequences_, &freshSequences_, &deadSequences_}) list->reserve(size);
  for (size_t s = size; s > old; --s) freeSequences_.push_back(static_cast<uint32_t>(s - 1));
}

uint32_t TweenCore::NewTween(TweenKind kind, float duration) {
  if (freeTweens_.empty()) {
    // Grows by half, but by at least 16: 100 slots become 150, and 10 become 26.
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
  t.end = LoopEnd(duration);
  // Avoids a division by zero. A zero-length tween is always past its end, where the exact end
  // value is written and progress is not used.
  t.invDuration = duration > 0.0f ? 1.0f / duration : 0.0f;
  t.ease = settings_.defaultEase;
  values_[i] = TweenValues{};
  TweenState& s = states_[i];
  // The generation outlives the reset; starting it over could let an old handle match the new
  // tween.
  const uint32_t generation = s.generation;
  s = TweenState{};
  s.generation = generation;
  s.duration = duration;
  s.update = settings_.defaultUpdate;
  s.alive = true;
  // Made while a step or a kill is under way: it is marked and listed as fresh until EndBusy
  // clears the mark.
  s.fresh = busy_ > 0;
  if (s.fresh) freshTweens_.push_back(i);
  UpdateMode(i);
  // Lets KillAll tell what existed when it began from what callbacks have made since.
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
  // The generation is left alone: KillSequence moved it on when the slot was last in use, so
  // handles to that earlier sequence no longer match.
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
  // Busy scopes nest. A Kill made from a callback inside Step closes an inner one, and only the
  // outermost close releases slots.
  if (--core.busy_ == 0) core.EndBusy();
}

void TweenCore::EndBusy() {
  // Holding the count above 0 keeps a nested Busy scope from entering EndBusy a second time.
  ++busy_;  // destructors of released callbacks may call back in
  // Those destructors may also make or kill more; go on until every list is empty.
  while (!freshTweens_.empty() || !freshSequences_.empty() || !deadTweens_.empty() || !deadSequences_.empty()) {
    // A slot made and killed in the same scope is on both lists; its fresh mark is cleared here
    // before the slot is released below.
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
      // Taken off the list before the release, because a destructor that runs there may push onto
      // the same list.
      const uint32_t i = deadTweens_.back();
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
  // Comes last: destroying the callbacks above may run code that makes a tween, and that tween
  // must not get this slot half cleared.
  freeTweens_.push_back(i);
}

void TweenCore::ReleaseSequence(uint32_t s) {
  SequenceSlot& q = sequences_[s];
  // Destroying the steps destroys their callbacks too, which is why this has to wait until none of
  // them can be running.
  q.steps.clear();
  q.id.clear();
  q.onComplete = nullptr;
  q.onKill = nullptr;
  freeSequences_.push_back(s);
}

// ---- handles -------------------------------------------------------------------------------------

TweenState* TweenCore::FindTween(Tween h) {
  // The slot number alone is not enough, since slots are reused: a handle made at generation 3
  // stops matching once a kill moves the slot to 4.
  if (h.IsSequence() || h.slot_ >= states_.size()) return nullptr;
  TweenState& s = states_[h.slot_];
  return s.alive && s.generation == h.generation_ ? &s : nullptr;
}
const TweenState* TweenCore::FindTween(Tween h) const { return const_cast<TweenCore*>(this)->FindTween(h); }

SequenceSlot* TweenCore::FindSequence(Tween h) {
  // A sequence handle carries SequenceBit in its slot number; without that bit it is the pool
  // index.
  const uint32_t s = h.slot_ & ~Tween::SequenceBit;
  if (!h.IsSequence() || s >= sequences_.size()) return nullptr;
  SequenceSlot& q = sequences_[s];
  return q.alive && q.generation == h.generation_ ? &q : nullptr;
}
const SequenceSlot* TweenCore::FindSequence(Tween h) const {
  return const_cast<TweenCore*>(this)->FindSequence(h);
}

bool TweenCore::IsActive(Tween h) const { return FindTween(h) || FindSequence(h); }

// -1 stands both for a root and for a handle that is no longer active, so check IsActive first
// where the difference matters, as Append does.
int32_t TweenCore::OwnerOf(Tween h) const {
  if (const TweenState* s = FindTween(h)) return s->owner;
  if (const SequenceSlot* q = FindSequence(h)) return q->owner;
  return -1;
}

// owner must be a valid index, not -1. Only the outermost pause counts, since Pause and Play
// refuse anything inside a sequence.
bool TweenCore::RootPaused(int32_t owner) const {
  while (sequences_[owner].owner >= 0) owner = sequences_[owner].owner;
  return sequences_[owner].paused;
}

bool TweenCore::IsPlaying(Tween h) const {
  if (const TweenState* s = FindTween(h)) return s->owner < 0 ? !s->paused : !RootPaused(s->owner);
  if (const SequenceSlot* q = FindSequence(h)) return q->owner < 0 ? !q->paused : !RootPaused(q->owner);
  return false;
}

// Returns true, after a warning, when the caller must stop. A stale handle gives false and is left
// to the caller's own lookup.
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
  // Nothing to recompute here: Step reads the update of each root sequence as it plays it. For a
  // nested one the value has no effect, as Run passes down the outer sequence's time.
  if (SequenceSlot* q = FindSequence(h)) q->update = update;
}

void TweenCore::SetLoops(Tween h, int count) {
  if (!IsActive(h)) return;
  if (count == 0 || count < -1) {
    Log::Error("TweenSystem: SetLoops(" + std::to_string(count) +
               ") needs a count of 1 or more, or -1 to loop without end; using 1.");
    count = 1;
  }
  // An endless step would never let the sequence's cursor move on. The range check has run by now,
  // so 0 or -5 is already 1.
  if (count == -1 && OwnerOf(h) >= 0) {
    Log::Error(
        "TweenSystem: a tween inside a sequence cannot loop without end; it plays once. Loop the "
        "sequence instead.");
    count = 1;
  }
  if (TweenState* s = FindTween(h)) s->loops = count;
  if (SequenceSlot* q = FindSequence(h)) q->loops = count;
}

void TweenCore::SetOnComplete(Tween h, std::function<void()> callback) {
  if (FindTween(h)) extras_[h.slot_].onComplete = std::move(callback);
  if (SequenceSlot* q = FindSequence(h)) q->onComplete = std::move(callback);
}

void TweenCore::SetOnKill(Tween h, std::function<void()> callback) {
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
  if (!IsActive(h) || RefuseInsideSequence(h, "Kill")) return;
  // Keeps killed slots from being released, and so reused, while the code below and any callbacks
  // still work with them.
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

// The gate shared by the append calls. Steps must not change once playing has begun: Run holds a
// reference to a step while its callback runs, and a push_back could move the storage under it.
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

// Hands the element over to the sequence. Afterwards its owner is the sequence's pool index,
// Pause, Play and Kill on it are refused, and it moves only when Run reaches its step.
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
    // SetLoops lets a root loop without end, so the count has to be checked again when the root
    // becomes a step.
    if (t->loops < 0) {
      Log::Error(
          "TweenSystem: a tween inside a sequence cannot loop without end; it plays once. Loop the "
          "sequence instead.");
      t->loops = 1;
    }
    t->owner = static_cast<int32_t>(s);
    UpdateMode(element.slot_);
    step.kind = StepKind::Tween;
    step.index = element.slot_;
  } else {
    const uint32_t child = element.slot_ & ~Tween::SequenceBit;
    // The first turn catches a sequence given itself, later turns an enclosing one. For C inside B
    // inside A, appending A to C checks C, then B, then A, and refuses there.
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
  // NaN fails every comparison, so the negated form catches it. An infinite wait would never let
  // Run past this step.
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

// An empty callback is accepted: Run tests it before the call, and the step passes with no effect.
void TweenCore::AppendCallback(Tween sequence, std::function<void()> callback) {
  SequenceSlot* q = Appendable(sequence, "AppendCallback");
  if (!q) return;
  SequenceStep step;
  step.kind = StepKind::Callback;
  step.callback = std::move(callback);
  q->steps.push_back(std::move(step));
}

// ---- all at once ----------------------------------------------------------------------------------

void TweenCore::PauseAll() {
  for (uint32_t i = 0; i < states_.size(); ++i) {
    // Elements inside a sequence are passed over, because only their root's pause decides whether
    // they play.
    if (states_[i].alive && states_[i].owner < 0) {
      states_[i].paused = true;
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

// Also resumes roots that were paused one by one, not only those PauseAll stopped.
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
  // Each Kill below opens a scope of its own; this outer one keeps slots from being released and
  // handed out again between them.
  Busy busy(*this);
  // A callback may make a tween in a free slot further along the walk. With 100 as the snapshot
  // that tween is numbered 100 or more, so it is left alive.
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

// ---- the step ----------------------------------------------------------------------------------------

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
    // The RealTime bit of the mode picks the clock: index 0 is game time, 1 is real time.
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
          // elapsed is not stored here. StepRootTween adds the same dt on the general path, so
          // storing it would count the frame twice.
          if (elapsed >= t->end) {
            ended = true;
            break;
          }
          t->elapsed = elapsed;
          *static_cast<float*>(t->target) =
              LerpValue(t->from, t->to, static_cast<float>(elapsed) * t->invDuration);
          // The whole mode has to match, clock bit included, since dt is not worked out again
          // inside this loop.
          if (t + 1 == last || t[1].mode != mode) break;
          ++t;
          ++v;
        }
        // If nothing ended, t is the last tween of the run and the outer loop moves past it.
        // Otherwise t is the tween that ended, and it goes on to the general path.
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
        // A removed target leads to StepRootTween, which kills the tween.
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
  // Sequences play after the root tweens. They are walked by index, with the size read again each
  // turn, because callbacks may add to the pool.
  for (uint32_t s = 0; s < sequences_.size(); ++s) {
    const SequenceSlot& q = sequences_[s];
    if (!q.runnable) continue;
    // Taken before Run, so that FinishSequence can tell this sequence from whatever the slot holds
    // after callbacks have run.
    const uint32_t generation = q.generation;
    const float dt = q.update == TweenUpdate::RealTime ? realDelta : gameDelta;
    if (Run(s, dt, false) >= 0.0f) FinishSequence(s, generation);
  }
}

void TweenCore::StepRootTween(uint32_t i, float dt) {
  if (!TargetAlive(tweens_[i])) {
    // Only on-kill fires here; a tween whose target was removed does not count as completed.
    KillTween(i);
    return;
  }
  const uint32_t generation = states_[i].generation;
  if (!states_[i].started) {
    Start(i);
    // Reading the start value may call a user getter, and that getter may kill this very tween.
    if (!TweenAlive(i, generation)) return;
    UpdateMode(i);
  }
  // The final write may have called a user setter that killed the tween, so a finished result
  // alone is not enough to fire on-complete.
  if (Advance(i, dt) >= 0.0f && TweenAlive(i, generation)) {
    FireOnce(extras_[i].onComplete);
    KillTween(i);  // does nothing if on-complete killed it already
  }
}

// Moves one tween by dt. Only a call that reaches the end of a loop goes on to AdvancePastEnd, and
// a result of 0 or more is the time it did not need.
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

// Carries surplus time over loop ends. With a duration of 0.5, 3 loops and 1.2 elapsed, the first
// turn leaves 0.7 and the second 0.2; that lies inside the third loop, so progress 0.4 is written.
// With 2 loops the second turn finishes the tween and returns 0.2.
float TweenCore::AdvancePastEnd(uint32_t i, double elapsed) {
  for (;;) {
    TweenSlot& t = tweens_[i];
    TweenState& s = states_[i];
    // The end may be reached up to TimeEpsilon early, and the difference is then slightly
    // negative.
    double over = std::max(0.0, elapsed - s.duration);
    ++s.loopsDone;
    if (s.loops >= 0 && s.loopsDone >= s.loops) {
      t.elapsed = s.duration;
      Write(i, 1.0f, true);
      return static_cast<float>(over);
    }
    // A zero-length tween with a finite count comes here too while loops remain: with 3 loops it
    // finishes on the third call.
    if (s.duration <= 0.0f) {  // an endless zero-length tween sits at its end
      t.elapsed = 0.0;
      Write(i, 1.0f, true);
      return Running;
    }
    // Drops whole loops in one go; an endless tween of 0.01 s given 10 s would otherwise turn here
    // about a thousand times.
    if (s.loops < 0) over = std::fmod(over, static_cast<double>(s.duration));
    if (over < t.end) {
      t.elapsed = over;
      Write(i, Eased(t, static_cast<float>(over) * t.invDuration), false);
      return Running;
    }
    elapsed = over;
  }
}

// Captures the start value on the first step, not on creation, so a tween in a sequence begins
// from wherever the steps before it left the target.
void TweenCore::Start(uint32_t i) {
  states_[i].started = true;
  TweenSlot& t = tweens_[i];
  TweenValues& v = values_[i];
  switch (t.kind) {
    case TweenKind::FloatPointer:
      t.from = *static_cast<float*>(t.target);
      break;
    case TweenKind::Position:
    case TweenKind::LocalPosition: {
      const Vector3 p = t.kind == TweenKind::Position ? NodeOf(t)->Position() : NodeOf(t)->LocalPosition();
      v.from = {p.x, p.y, p.z, 0};
      break;
    }
    case TweenKind::PositionAxis:
      t.from = NodeOf(t)->Position()[t.axis];
      break;
    case TweenKind::LocalPositionAxis:
      t.from = NodeOf(t)->LocalPosition()[t.axis];
      break;
    case TweenKind::Rotation:
    case TweenKind::LocalRotation: {
      const Quaternion q = t.kind == TweenKind::Rotation ? NodeOf(t)->Rotation() : NodeOf(t)->LocalRotation();
      v.from = {q.x, q.y, q.z, q.w};
      break;
    }
    case TweenKind::LocalScale: {
      const Vector3 s = NodeOf(t)->LocalScale();
      v.from = {s.x, s.y, s.z, 0};
      break;
    }
    case TweenKind::Text:
      t.from = -1;  // nothing shown yet
      break;
    // The getters are user code: write through the index afterwards.
    case TweenKind::FloatAccessor: {
      const float value = extras_[i].getFloat();
      tweens_[i].from = value;
      break;
    }
    case TweenKind::ColorAccessor: {
      const Color c = extras_[i].getColor();
      values_[i].from = {c.r, c.g, c.b, c.a};
      break;
    }
    case TweenKind::AlphaAccessor: {
      const float a = extras_[i].getColor().a;
      tweens_[i].from = a;
      break;
    }
  }
}

void TweenCore::Write(uint32_t i, float k, bool atEnd) {
  // Set only for tweens inside a sequence, which go on keeping time after their target is gone.
  if (states_[i].targetGone) return;
  const TweenSlot& t = tweens_[i];
  const TweenValues& v = values_[i];
  if (!atEnd) {
    if (!WriteBuiltIn(t, v, k)) WriteAccessor(i, k, false);
    return;
  }
  // At the end the stored goal is written as it is, because a lerp with k = 1 can miss it: from
  // 1e8 to 0.1 in floats gives 0.
  switch (t.kind) {
    case TweenKind::FloatPointer:
      *static_cast<float*>(t.target) = t.to;
      return;
    case TweenKind::Position:
      NodeOf(t)->SetPosition(AsVector3(v.to));
      return;
    case TweenKind::LocalPosition:
      NodeOf(t)->SetLocalPosition(AsVector3(v.to));
      return;
    case TweenKind::PositionAxis: {
      Vector3 p = NodeOf(t)->Position();
      p[t.axis] = t.to;
      NodeOf(t)->SetPosition(p);
      return;
    }
    case TweenKind::LocalPositionAxis: {
      Vector3 p = NodeOf(t)->LocalPosition();
      p[t.axis] = t.to;
      NodeOf(t)->SetLocalPosition(p);
      return;
    }
    case TweenKind::Rotation:
      NodeOf(t)->SetRotation(AsQuaternion(v.to));
      return;
    case TweenKind::LocalRotation:
      NodeOf(t)->SetLocalRotation(AsQuaternion(v.to));
      return;
    case TweenKind::LocalScale:
      NodeOf(t)->SetLocalScale(AsVector3(v.to));
      return;
    default:
      WriteAccessor(i, 1.0f, true);
      return;
  }
}

void TweenCore::WriteAccessor(uint32_t i, float k, bool atEnd) {
  TweenSlot& t = tweens_[i];
  const TweenValues& v = values_[i];
  TweenExtras& x = extras_[i];
  switch (t.kind) {
    case TweenKind::FloatAccessor:
      x.setFloat(atEnd ? t.to : LerpValue(t.from, t.to, k));
      return;
    case TweenKind::ColorAccessor:
      x.setColor(atEnd ? AsColor(v.to) : LerpColor(v.from, v.to, k));
      return;
    case TweenKind::AlphaAccessor: {
      const float a = atEnd ? t.to : LerpValue(t.from, t.to, k);
      // Reads the colour again for each write, so changes made elsewhere to red, green or blue are
      // kept.
      x.setColor(x.getColor().WithAlpha(a));
      return;
    }
    case TweenKind::Text: {
      // For text, to is the number of visible characters and from the number last shown. With 10
      // characters, k = 0.37 shows 3, and an ease that overshoots to 1.1 gives 11, clamped to 10.
      const int total = static_cast<int>(t.to);
      const int shown =
          atEnd ? total : std::clamp(static_cast<int>(std::floor(k * static_cast<float>(total))), 0, total);
      // Calls the setter only when the count changes. The -1 from Start equals no count, so the
      // first write goes through even when it shows 0 characters.
      if (static_cast<float>(shown) == t.from) return;
      t.from = static_cast<float>(shown);
      x.setText(std::string_view(x.text).substr(0, TextReveal::PrefixBytes(x.text, shown)));
      return;
    }
    default:
      return;
  }
}

void TweenCore::ForceEnd(uint32_t i) {
  TweenState& s = states_[i];
  // Counts the remaining loops as done; an endless tween has loops at -1, which becomes 1.
  s.loopsDone = std::max(s.loops, 1);
  tweens_[i].elapsed = s.duration;
  Write(i, 1.0f, true);
}

// Jumps to the end, fires on-complete and then, through KillTween, on-kill. Start and the final
// write can both run user code that kills the tween, so it is checked after each.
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

// The slot is dead and its generation moved on before on-kill fires, so the callback sees an
// inactive handle and a second kill returns at the top. The slot then waits on the dead list,
// which is emptied when a Busy scope closes, so callers must hold one.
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

// ---- sequences ---------------------------------------------------------------------------------------

float TweenCore::Run(uint32_t s, float dt, bool completing) {
  const uint32_t generation = sequences_[s].generation;
  sequences_[s].started = true;
  float left = dt;
  // Each turn plays one step and hands the time it did not use to the next. If an interval has 0.3
  // s to go and the frame brings 0.4 s, the following step gets 0.1 s in the same frame.
  for (;;) {
    SequenceSlot& q = sequences_[s];
    if (q.cursor >= q.steps.size()) {
      ++q.loopsDone;
      // Completing stops at the end of the current pass, however many loops remain.
      if (completing || (q.loops >= 0 && q.loopsDone >= q.loops)) return left;
      const bool tookNoTime = q.passTime <= 0.0f;
      q.cursor = 0;
      q.entered = false;
      q.passTime = 0.0f;
      if (tookNoTime) return Running;  // a pass that takes no time plays once per step, not forever
      continue;
    }
    const uint32_t k = q.cursor;
    // entered stays set between frames, so a step that is half played is not reset; each step is
    // reset once per pass.
    if (!q.entered) {
      q.entered = true;
      EnterStep(q.steps[k]);
    }
    SequenceStep& step = q.steps[k];
    switch (step.kind) {
      case StepKind::Callback:
        // The cursor moves before the call. A callback that kills its own sequence with complete
        // set runs the rest from here, and must find the next step rather than itself.
        q.cursor = k + 1;
        q.entered = false;
        // Runs in place: a started sequence's steps never change, and a killed
        // one's are kept until no step is running.
        if (step.callback) step.callback();
        if (!SequenceAlive(s, generation)) return Aborted;
        break;
      case StepKind::Interval: {
        const double need = step.duration - step.elapsed;
        // The same tolerance as a tween's end, so an interval does not finish a frame later than a
        // tween of equal length.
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
        // The child may have run user code that killed this sequence or grew the pool, so the
        // generation is checked and the slot looked up again.
        if (!SequenceAlive(s, generation)) return Aborted;
        SequenceSlot& again = sequences_[s];
        if (r < 0.0f) {
          again.passTime += left;
          return Running;
        }
        // When completing, left and r are both infinite and their difference would be NaN.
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
      // started and the captured start value are kept, so a looping sequence replays the tween
      // from the same value on each pass.
      tweens_[step.index].elapsed = 0.0;
      states_[step.index].loopsDone = 0;
      break;
    case StepKind::Sequence: {
      // Rewinds this level only; the steps inside are reset as Run enters them again.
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

// The counterpart of StepRootTween for a tween owned by a sequence. It does not kill the tween at
// the end, since another pass may play it again.
float TweenCore::RunChildTween(uint32_t i, float dt, bool completing) {
  TweenState& s = states_[i];
  const uint32_t generation = s.generation;
  // A removed target does not end the step: writes are skipped but time still passes, so later
  // steps keep their timing.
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
    std::function<void()> fn = std::move(extras_[i].onComplete);
    // Empty during the call: if the callback completes the whole sequence, this tween runs again
    // inside it and must not call the callback a second time.
    extras_[i].onComplete = nullptr;
    if (fn) fn();
    if (!TweenAlive(i, generation)) return Aborted;
    // Put back only if the callback did not set another one in the meantime.
    if (!extras_[i].onComplete) extras_[i].onComplete = std::move(fn);
  }
  return r;
}

// On-complete fires while the sequence is still alive, so its handle works inside the callback;
// on-kill follows from KillSequence.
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
    // Kills by index, past the refusal Kill gives for elements inside a sequence. Their on-kill
    // callbacks therefore run before the sequence's own.
    if (step.kind == StepKind::Tween) KillTween(step.index);
    if (step.kind == StepKind::Sequence) KillSequence(step.index);
  }
  FireOnce(q.onKill);
}

}  // namespace Engine
