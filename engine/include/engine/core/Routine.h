#pragma once
// Timed routines: C++20 coroutines owned by a behaviour. A routine runs at once
// up to its first co_await, then resumes from the frame loop:
//
//   Engine::Routine Blink() {
//     for (;;) { Toggle(); co_await Engine::WaitSeconds{0.5f}; }
//   }
//   StartRoutine(Blink());
//
// A routine stops when it returns, when StopRoutine names it, or when its
// behaviour is disabled or removed. A wait always lasts at least until the next
// frame: WaitSeconds{0} resumes on the next frame, never at once.
//
// A routine's frame (its locals and arguments) comes from the engine's frame pool,
// not straight from the heap: a freed frame is kept, by size class, for the next
// routine of about that size, so a routine started on every shot costs no
// allocation once as many as run at a time have been made. The pool keeps the
// largest number of frames ever alive at once, for the whole run; frames above
// 2 KiB go to the heap as usual.
#include <coroutine>
#include <cstddef>
#include <cstdint>

namespace Engine {

class Behaviour;

namespace detail {
void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* frame, std::size_t size) noexcept;
}  // namespace detail

/// Names one started routine; stale once it has ended.
struct RoutineHandle {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool IsNull() const { return generation == 0; }
  bool operator==(const RoutineHandle&) const = default;
};

class Routine {
 public:
  struct promise_type {
    uint32_t slot = 0;
    static void* operator new(std::size_t size) { return detail::AllocateRoutineFrame(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { detail::FreeRoutineFrame(frame, size); }
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle Release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
};

enum class WaitKind : uint8_t { GameSeconds, RealSeconds, NextFrame, EndOfFrame, NextPhysicsStep };

namespace detail {
void SuspendCurrentRoutine(std::coroutine_handle<> h, WaitKind kind, float seconds);
struct WaitAwaiter {
  WaitKind kind;
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const { SuspendCurrentRoutine(h, kind, seconds); }
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits this many seconds of game time (frozen while the time scale is 0).
struct WaitSeconds {
  float seconds;
  detail::WaitAwaiter operator co_await() const { return {WaitKind::GameSeconds, seconds}; }
};
/// Waits this many seconds of real time, whatever the time scale.
struct WaitRealSeconds {
  float seconds;
  detail::WaitAwaiter operator co_await() const { return {WaitKind::RealSeconds, seconds}; }
};
/// Waits until the routines' turn in the next frame.
struct NextFrame {
  detail::WaitAwaiter operator co_await() const { return {WaitKind::NextFrame, 0}; }
};
/// Waits until the end of this frame, after rendering.
struct EndOfFrame {
  detail::WaitAwaiter operator co_await() const { return {WaitKind::EndOfFrame, 0}; }
};
/// Waits until just after the next physics step (none run while time is frozen).
struct NextPhysicsStep {
  detail::WaitAwaiter operator co_await() const { return {WaitKind::NextPhysicsStep, 0}; }
};

}  // namespace Engine
