#pragma once
// The TweenSystem's pools and step. Private to the engine; the public face is
// TweenSystem.h and Tween.h. Its parts live in a file each: TweenPools,
// TweenHandles, SequenceBuilding, TweenAllAtOnce, TweenStep, TweenTargets and
// SequenceRun, with TweenRules.h and TweenInterpolation.h between them.
//
// Re-entrancy rules these files keep: user code (callbacks, getters, setters) may
// create tweens (which can grow `tweens_`), so no TweenSlot& is used after a
// call into user code: the slot is looked up again by index. Extras and
// sequences live in chunked pools, whose elements never move when they grow, so
// a callback can safely run in place. Killed slots are released only when no
// step or kill is on the stack (`busy_` is 0), so a callback never outlives the
// storage it runs from.
#ifndef BRAKKA_ENGINE_INTERNALS
#error "this header is private to the engine: include the public ones under engine/include/engine/ instead"
#endif
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSettings.h"

namespace Engine {

/// What a tween writes to.
enum class TweenKind : uint8_t {
  FloatPointer,
  FloatAccessor,
  ColorAccessor,
  AlphaAccessor,
  Text,
  Position,
  LocalPosition,
  PositionAxis,
  LocalPositionAxis,
  Rotation,
  LocalRotation,
  LocalScale,
};

/// How the step loop treats a tween, in one byte so the loop decides with one
/// load: the lane (the high bits) and the clock (the low bit, set for real time).
/// Recomputed (UpdateMode) whenever anything it depends on changes.
namespace StepMode {
inline constexpr uint8_t Skip = 0 << 1;         // dead, inside a sequence, paused or fresh
inline constexpr uint8_t Slow = 1 << 1;         // not started yet: the general path
inline constexpr uint8_t FloatLinear = 2 << 1;  // started float pointer, linear, no owner to check
inline constexpr uint8_t FloatCurved = 3 << 1;  // the same on another curve
inline constexpr uint8_t Checked = 4 << 1;      // started, any other: target checked, any kind
inline constexpr uint8_t RealTime = 1;
inline constexpr uint8_t Lane(uint8_t mode) { return mode >> 1; }
}  // namespace StepMode

/// Up to four floats: a vector, a quaternion or a colour.
struct TweenValue {
  float x = 0, y = 0, z = 0, w = 0;
};

/// What the step reads every frame for every tween: 48 bytes, so 500 of them sit
/// in the first-level cache. Everything else lives in parallel arrays.
struct TweenSlot {
  double elapsed = 0;     // seconds into the current loop; double, as float sums of frame times drift
  double end = 0;         // elapsed at which the loop ends: the duration less the time tolerance
  float invDuration = 0;  // 0 for a zero duration
  uint8_t mode = StepMode::Skip;
  Ease ease = Ease::Linear;
  TweenKind kind = TweenKind::FloatPointer;
  uint8_t axis = 0;
  void* target = nullptr;  // float* or Node*
  ObjectId liveId;         // the node or owner to check; null when the caller vouches for the target
  float from = 0, to = 0;  // the one-float kinds; Text: characters shown and characters in all
};
static_assert(sizeof(TweenSlot) <= 48, "the step's record grew: keep new fields in TweenState");

/// Start and end of the kinds with more than one float (vectors, rotations, colours).
struct TweenValues {
  TweenValue from, to;
};

/// The rest of a tween's state, read when it starts, ends or is controlled.
struct TweenState {
  float duration = 0;
  int32_t loops = 1;  // -1: endless
  int32_t loopsDone = 0;
  uint32_t generation = 1;
  int32_t owner = -1;  // the sequence slot playing it; -1 at the root
  TweenUpdate update = TweenUpdate::GameTime;
  bool alive = false;
  bool paused = false;
  bool started = false;     // start value read
  bool fresh = false;       // made while busy; joins the step once the busy scope ends
  bool targetGone = false;  // inside a sequence: its target was removed, so it writes nothing
};

/// The callbacks and strings of a tween.
struct TweenExtras {
  uint64_t serial = 0;  // creation order, for KillAll
  std::string id;
  std::string text;
  TweenAction onComplete, onKill;
  TweenGetter<float> getFloat;
  TweenSetter<float> setFloat;
  TweenGetter<Color> getColor;
  TweenSetter<Color> setColor;
  TweenSetter<std::string_view> setText;
};

enum class StepKind : uint8_t { Tween, Sequence, Interval, Callback };

struct SequenceStep {
  StepKind kind = StepKind::Interval;
  uint32_t index = 0;  // the tween or sequence slot
  float duration = 0;  // interval
  double elapsed = 0;  // interval
  TweenAction callback;
};

struct SequenceSlot {
  uint64_t serial = 0;
  uint32_t generation = 1;
  int32_t owner = -1;
  int32_t loops = 1;
  int32_t loopsDone = 0;
  uint32_t cursor = 0;  // the step playing now
  float passTime = 0;   // seconds this pass has taken so far
  TweenUpdate update = TweenUpdate::GameTime;
  bool alive = false;
  bool runnable = false;
  bool paused = false;
  bool started = false;
  bool fresh = false;
  bool entered = false;  // the current step has been reset for this pass
  std::vector<SequenceStep> steps;
  std::string id;
  TweenAction onComplete, onKill;
};

/// Storage whose elements keep their address as it grows (chunks of 64).
template <class T>
class StablePool {
 public:
  size_t size() const { return size_; }
  T& operator[](size_t i) { return chunks_[i >> Shift][i & Mask]; }
  const T& operator[](size_t i) const { return chunks_[i >> Shift][i & Mask]; }
  void resize(size_t size) {
    while (chunks_.size() * ChunkSize < size) chunks_.push_back(std::make_unique<T[]>(ChunkSize));
    size_ = size;
  }

 private:
  static constexpr size_t Shift = 6, ChunkSize = size_t{1} << Shift, Mask = ChunkSize - 1;
  std::vector<std::unique_ptr<T[]>> chunks_;
  size_t size_ = 0;
};

class TweenCore {
 public:
  explicit TweenCore(const TweenSettings& settings);
  ~TweenCore();

  void Configure(const TweenSettings& settings);

  // --- creation: a live slot with the defaults applied; the caller fills in the target
  uint32_t NewTween(TweenKind kind, float duration);
  uint32_t NewSequence();
  TweenSlot& TweenAt(uint32_t i) { return tweens_[i]; }
  TweenValues& ValuesAt(uint32_t i) { return values_[i]; }
  TweenExtras& ExtrasAt(uint32_t i) { return extras_[i]; }
  Tween TweenHandle(uint32_t i) const { return Tween(i, states_[i].generation); }
  Sequence SequenceHandle(uint32_t s) const {
    return Sequence(s | Tween::SequenceBit, sequences_[s].generation);
  }

  // --- handles
  bool IsActive(Tween h) const;
  bool IsPlaying(Tween h) const;
  void SetEase(Tween h, Ease ease);
  void SetId(Tween h, std::string_view id);
  std::string_view Id(Tween h) const;
  void SetUpdate(Tween h, TweenUpdate update);
  void SetLoops(Tween h, int count);
  void SetOnComplete(Tween h, TweenAction callback);
  void SetOnKill(Tween h, TweenAction callback);
  void Pause(Tween h);
  void Play(Tween h);
  void Kill(Tween h, bool complete);
  void Append(Tween sequence, Tween element);
  void AppendInterval(Tween sequence, float seconds);
  void AppendCallback(Tween sequence, TweenAction callback);
  void AppendStepsOf(Tween sequence, Tween element);

  // --- all
  void PauseAll();
  void PlayAll();
  void KillAll(bool complete);
  int TweenCount() const { return liveTweens_; }
  int SequenceCount() const { return liveSequences_; }

  void Step(float gameDelta, float realDelta);

 private:
  // Marks a stretch that may run user code; the outermost one ends by letting
  // fresh slots join the step and releasing killed ones.
  struct Busy {
    explicit Busy(TweenCore& c) : core(c) { ++core.busy_; }
    ~Busy();
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
    TweenCore& core;
  };

  /// The state of the live tween a handle names, or nullptr.
  TweenState* FindTween(Tween h);
  const TweenState* FindTween(Tween h) const;
  SequenceSlot* FindSequence(Tween h);
  const SequenceSlot* FindSequence(Tween h) const;
  bool TweenAlive(uint32_t i, uint32_t generation) const {
    return states_[i].alive && states_[i].generation == generation;
  }
  bool SequenceAlive(uint32_t s, uint32_t generation) const {
    return sequences_[s].alive && sequences_[s].generation == generation;
  }
  int32_t OwnerOf(Tween h) const;
  bool RootPaused(int32_t owner) const;
  bool RefuseInsideSequence(Tween h, const char* operation) const;
  SequenceSlot* Appendable(Tween sequence, const char* operation);
  void UpdateMode(uint32_t i) {
    const TweenState& s = states_[i];
    TweenSlot& t = tweens_[i];
    if (!s.alive || s.owner >= 0 || s.paused || s.fresh)
      t.mode = StepMode::Skip;
    else if (!s.started)
      t.mode = StepMode::Slow;
    else if (t.kind == TweenKind::FloatPointer && t.liveId.IsNull())
      t.mode = t.ease == Ease::Linear ? StepMode::FloatLinear : StepMode::FloatCurved;
    else
      t.mode = StepMode::Checked;
    if (t.mode != StepMode::Skip && s.update == TweenUpdate::RealTime) t.mode |= StepMode::RealTime;
  }
  void UpdateRunnable(SequenceSlot& q) const { q.runnable = q.alive && q.owner < 0 && !q.paused && !q.fresh; }

  void GrowTweens(size_t count);
  void GrowSequences(size_t count);
  void EndBusy();
  void ReleaseTween(uint32_t i);
  void ReleaseSequence(uint32_t s);

  // Tweens.
  void StepRootTween(uint32_t i, float dt);
  /// Moves a started tween on by dt and writes its value. Returns the time left
  /// over once it has played all its loops, or a negative value while it plays.
  float Advance(uint32_t i, float dt);
  float AdvancePastEnd(uint32_t i, double elapsed);
  void Start(uint32_t i);
  void Write(uint32_t i, float eased, bool atEnd);
  void WriteAccessor(uint32_t i, float eased, bool atEnd);
  void ForceEnd(uint32_t i);
  void CompleteTween(uint32_t i);
  void KillTween(uint32_t i);

  // Sequences.
  /// Plays sequence s for dt seconds (completing: to the end of this pass).
  /// Returns the time left over once it has finished, a negative "running"
  /// value, or the "aborted" value if a callback killed it.
  float Run(uint32_t s, float dt, bool completing);
  float RunChildTween(uint32_t i, float dt, bool completing);
  void EnterStep(SequenceStep& step);
  void FinishSequence(uint32_t s, uint32_t generation);
  void KillSequence(uint32_t s);

  TweenSettings settings_;
  // Tweens: parallel arrays indexed by slot.
  std::vector<TweenSlot> tweens_;
  std::vector<TweenValues> values_;
  std::vector<TweenState> states_;
  StablePool<TweenExtras> extras_;
  StablePool<SequenceSlot> sequences_;
  std::vector<uint32_t> freeTweens_, freeSequences_;
  std::vector<uint32_t> freshTweens_, freshSequences_;
  std::vector<uint32_t> deadTweens_, deadSequences_;
  uint64_t nextSerial_ = 1;
  int busy_ = 0;
  int liveTweens_ = 0;
  int liveSequences_ = 0;
};

}  // namespace Engine
