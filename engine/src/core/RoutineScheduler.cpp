/*
 * Runs timed coroutines from reusable slots. Start runs a routine at once up to its first wait,
 * Suspend records in the running slot what it waits for, and Resume, called by the World at set
 * points of a frame, continues those that are due. current_ tells Suspend which slot is running,
 * and pass_ marks when a wait began. Freeing a slot raises its generation, so handles to the
 * earlier routine stop matching.
 */
#include "engine/core/RoutineScheduler.h"

#include <cstdlib>
#include <exception>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

void Routine::promise_type::unhandled_exception() {
  // The game's flow has no exceptions; one escaping a routine is a programming fault.
  Log::Error("Routine: an exception escaped a timed routine; routines must not throw.");
  std::terminate();
}

void detail::SuspendCurrentRoutine(std::coroutine_handle<> h, WaitKind kind, float seconds) {
  World::Current().Routines().Suspend(h, kind, seconds);
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& s : slots_)
    if (s.used && s.handle) s.handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  Slot& s = slots_[index];
  s.handle = routine.Release();
  s.owner = &owner;
  s.used = true;
  s.stopRequested = false;
  s.handle.promise().slot = index;
  ++live_;
  // Built before the first run: a routine that ends without waiting is freed inside RunSlot, and
  // the caller then gets a handle that is already stale.
  RoutineHandle h{index, s.generation};
  RunSlot(index);
  return h;
}

void RoutineScheduler::RunSlot(uint32_t index) {
  // Runs can nest, since a routine may start another; the outer index is put back so that its next
  // wait lands in its own slot.
  uint32_t previous = current_;
  current_ = index;
  slots_[index].running = true;
  Routine::Handle h = slots_[index].handle;
  h.resume();
  // The vector may have grown while the routine ran; index again.
  Slot& s = slots_[index];
  // Cleared before Free, which would otherwise only set stopRequested and leave the coroutine
  // alive.
  s.running = false;
  current_ = previous;
  if (h.done() || s.stopRequested) Free(index);
}

void RoutineScheduler::Free(uint32_t index) {
  Slot& s = slots_[index];
  if (!s.used) return;
  if (s.running) {
    // A routine that stops itself (or whose owner goes away) while it runs is
    // destroyed once it next suspends.
    s.stopRequested = true;
    return;
  }
  // The slot is emptied before the coroutine is destroyed, because destructors of its locals may
  // call back into the scheduler and reuse or move the slots.
  Routine::Handle h = s.handle;
  s.handle = {};
  s.used = false;
  s.owner = nullptr;
  if (++s.generation == 0) s.generation = 1;
  free_.push_back(index);
  --live_;
  if (h) h.destroy();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (handle.IsNull() || handle.index >= slots_.size()) return;
  Slot& s = slots_[handle.index];
  if (s.used && s.generation == handle.generation) Free(handle.index);
}

void RoutineScheduler::StopAll(Behaviour& owner) {
  for (uint32_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].used && slots_[i].owner == &owner) Free(i);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  return !handle.IsNull() && handle.index < slots_.size() && slots_[handle.index].used &&
         slots_[handle.index].generation == handle.generation && !slots_[handle.index].stopRequested;
}

void RoutineScheduler::Suspend(std::coroutine_handle<>, WaitKind kind, float seconds) {
  if (current_ == UINT32_MAX) {
    Log::Error("Routine: a wait was awaited outside a routine started with StartRoutine.");
    std::abort();
  }
  Slot& s = slots_[current_];
  const Clock& clock = World::Current().Time();
  s.kind = kind;
  s.frame = clock.frameCount;
  s.pass = pass_;
  if (kind == WaitKind::GameSeconds) s.until = clock.gameTime + seconds;
  else if (kind == WaitKind::RealSeconds) s.until = clock.realTime + seconds;
}

bool RoutineScheduler::Due(const Slot& s, WaitKind stage, const Clock& clock) const {
  // Never resume a routine in the same pass that suspended it.
  if (s.pass >= pass_) return false;
  // Tolerance for sums of float frame durations that should meet a deadline exactly.
  constexpr double slack = 1e-6;
  switch (stage) {
    // One call with any of these three stages serves all three kinds. A wait begun in frame 10 is
    // due in frame 11 at the earliest, even for zero seconds.
    case WaitKind::GameSeconds:
    case WaitKind::RealSeconds:
    case WaitKind::NextFrame:
      if (s.frame >= clock.frameCount) return false;
      if (s.kind == WaitKind::NextFrame) return true;
      if (s.kind == WaitKind::GameSeconds) return clock.gameTime + slack >= s.until;
      if (s.kind == WaitKind::RealSeconds) return clock.realTime + slack >= s.until;
      return false;
    case WaitKind::EndOfFrame:
      return s.kind == WaitKind::EndOfFrame;
    case WaitKind::NextPhysicsStep:
      return s.kind == WaitKind::NextPhysicsStep;
  }
  return false;
}

void RoutineScheduler::Resume(WaitKind stage, const Clock& clock) {
  // If pass_ goes from 4 to 5 here, a routine that waits again during this pass stores 5 and Due
  // refuses it until a later pass.
  ++pass_;
  const uint32_t n = static_cast<uint32_t>(slots_.size());
  for (uint32_t i = 0; i < n; ++i) {
    Slot& s = slots_[i];
    if (!s.used || s.running || s.stopRequested) continue;
    if (Due(s, stage, clock)) RunSlot(i);
  }
  ++pass_;
}

}  // namespace Engine
