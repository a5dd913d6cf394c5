// The frame pool of timed routines (see Routine.h): one free list per 64-byte size
// class, threaded through the freed frames themselves. Blocks are taken from the
// heap the first time a class runs dry and never given back, so the lists hold
// what the busiest moment needed; they stay reachable from here until exit.
#include <array>
#include <cstddef>
#include <mutex>
#include <new>

#include "engine/core/Routine.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A pooled frame reads as freed memory to the address sanitizer until it is handed
// out again, so a routine used after its end is still caught. The link to the next
// free frame stays readable: the leak checker looks for pointers in readable
// memory only, and would call the rest of the list lost.
#define BRAKKA_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define BRAKKA_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define BRAKKA_POISON(p, n) ((void)(p), (void)(n))
#define BRAKKA_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace Engine::detail {
namespace {

constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClassCount = 32;  // frames up to 2 KiB

struct FreeFrame {
  FreeFrame* next;
};

struct FramePool {
  std::mutex mutex;  // routines run on the frame loop's thread; this only keeps a stray thread safe
  std::array<FreeFrame*, kClassCount> heads{};
};

FramePool& Pool() {
  // Never destroyed: a routine may end during static destruction (a world held by
  // a static), after this file's statics would be gone.
  static FramePool* pool = new FramePool;
  return *pool;
}

// Class c holds blocks of (c + 1) * kClassBytes bytes.
std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kClassBytes; }

}  // namespace

void* AllocateRoutineFrame(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c >= kClassCount) return ::operator new(size);
  const std::size_t block = (c + 1) * kClassBytes;
  FramePool& pool = Pool();
  {
    std::lock_guard lock(pool.mutex);
    if (FreeFrame* f = pool.heads[c]) {
      BRAKKA_UNPOISON(f + 1, block - sizeof(FreeFrame));
      pool.heads[c] = f->next;
      return f;
    }
  }
  return ::operator new(block);
}

void FreeRoutineFrame(void* frame, std::size_t size) noexcept {
  if (!frame) return;
  const std::size_t c = ClassOf(size);
  if (c >= kClassCount) {
    ::operator delete(frame, size);
    return;
  }
  const std::size_t block = (c + 1) * kClassBytes;
  FramePool& pool = Pool();
  std::lock_guard lock(pool.mutex);
  FreeFrame* f = ::new (frame) FreeFrame{pool.heads[c]};
  pool.heads[c] = f;
  BRAKKA_POISON(f + 1, block - sizeof(FreeFrame));
}

}  // namespace Engine::detail
