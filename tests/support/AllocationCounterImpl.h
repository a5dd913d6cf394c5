#pragma once
// Include in exactly one .cpp of a test executable that uses AllocationCounter:
// it defines the counting global operator new/delete for that binary.
#include <atomic>
#include <cstdlib>
#include <new>

#include "support/AllocationCounter.h"

namespace TestSupport::detail {
inline std::atomic<std::size_t> g_allocations{0};
inline std::atomic<int> g_counting{0};
// Out of line: inlined into a delete, free() looks mismatched to the compiler.
[[gnu::noinline]] inline void Release(void* p) noexcept { std::free(p); }
}  // namespace TestSupport::detail

void* operator new(std::size_t n) {
  if (TestSupport::detail::g_counting.load(std::memory_order_relaxed) > 0) ++TestSupport::detail::g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
// The nothrow forms too (std::stable_sort's buffer uses them): otherwise they come
// from the runtime's allocator and are freed by the replaced delete below.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (TestSupport::detail::g_counting.load(std::memory_order_relaxed) > 0) ++TestSupport::detail::g_allocations;
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p, const std::nothrow_t&) noexcept { TestSupport::detail::Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { TestSupport::detail::Release(p); }
void operator delete(void* p) noexcept { TestSupport::detail::Release(p); }
void operator delete[](void* p) noexcept { TestSupport::detail::Release(p); }
void operator delete(void* p, std::size_t) noexcept { TestSupport::detail::Release(p); }
void operator delete[](void* p, std::size_t) noexcept { TestSupport::detail::Release(p); }

namespace TestSupport {
AllocationCounter::AllocationCounter() : start_(detail::g_allocations.load()) { ++detail::g_counting; }
AllocationCounter::~AllocationCounter() { --detail::g_counting; }
std::size_t AllocationCounter::Count() const { return detail::g_allocations.load() - start_; }
}  // namespace TestSupport
