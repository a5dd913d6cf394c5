#pragma once
// The world's timed routines: slots of suspended coroutines, each owned by a
// behaviour and waiting on one kind of wake-up.
#include <coroutine>
#include <cstdint>
#include <vector>

#include "engine/core/Routine.h"

namespace Engine {

class Behaviour;
struct Clock;

class RoutineScheduler {
 public:
  ~RoutineScheduler();

  RoutineHandle Start(Behaviour& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(Behaviour& owner);
  bool IsRunning(RoutineHandle handle) const;
  int Count() const { return live_; }

  /// Resumes the routines whose wait of `kind` is over. Seconds and next-frame
  /// waits resume together (stage 4), so pass GameSeconds for that stage.
  void Resume(WaitKind kind, const Clock& clock);
  void Suspend(std::coroutine_handle<> h, WaitKind kind, float seconds);

 private:
  struct Slot {
    Routine::Handle handle;
    Behaviour* owner = nullptr;
    uint32_t generation = 1;
    WaitKind kind = WaitKind::NextFrame;
    double until = 0;
    uint64_t frame = 0;
    uint64_t pass = 0;
    bool used = false;
    bool running = false;
    bool stopRequested = false;
  };
  void RunSlot(uint32_t index);
  void Free(uint32_t index);
  bool Due(const Slot& s, WaitKind stage, const Clock& clock) const;

  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  uint32_t current_ = UINT32_MAX;
  uint64_t pass_ = 1;
  int live_ = 0;
};

}  // namespace Engine
