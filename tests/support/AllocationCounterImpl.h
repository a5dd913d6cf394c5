#pragma once
// Include in exactly one .cpp of a test executable that uses AllocationCounter:
// it defines the counting global operator new/delete for that binary.
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "support/AllocationCounter.h"

namespace TestSupport::detail {
inline std::atomic<std::size_t> g_allocations{0};
inline std::atomic<int> g_counting{0};
// The first counted allocation's stack, kept without allocating (backtrace() into
// a fixed buffer); armed by each new counter.
inline constexpr int kTraceDepth = 48;
inline void* g_firstTrace[kTraceDepth];
inline int g_firstTraceDepth = 0;
inline std::size_t g_firstSize = 0;
inline std::atomic<bool> g_traceArmed{false};
// Out of line: inlined into a delete, free() looks mismatched to the compiler.
[[gnu::noinline]] inline void Release(void* p) noexcept { std::free(p); }
inline void Count(std::size_t n) {
  if (g_counting.load(std::memory_order_relaxed) <= 0) return;
  ++g_allocations;
  if (g_traceArmed.exchange(false)) {
    g_firstSize = n;
    g_firstTraceDepth = backtrace(g_firstTrace, kTraceDepth);
  }
}
}  // namespace TestSupport::detail

void* operator new(std::size_t n) {
  TestSupport::detail::Count(n);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
// The nothrow forms too (std::stable_sort's buffer uses them): otherwise they come
// from the runtime's allocator and are freed by the replaced delete below.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  TestSupport::detail::Count(n);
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
AllocationCounter::AllocationCounter() : start_(detail::g_allocations.load()) {
  // backtrace() loads its unwinder on first use (with malloc); do that now, not
  // inside a counted allocation.
  void* warm[1];
  backtrace(warm, 1);
  detail::g_firstTraceDepth = 0;
  detail::g_firstSize = 0;
  detail::g_traceArmed = true;
  ++detail::g_counting;
}
AllocationCounter::~AllocationCounter() {
  --detail::g_counting;
  detail::g_traceArmed = false;
}
std::size_t AllocationCounter::Count() const { return detail::g_allocations.load() - start_; }
std::size_t AllocationCounter::FirstAllocationSize() const { return detail::g_firstSize; }
void AllocationCounter::PrintFirstAllocation() const {
  if (detail::g_firstTraceDepth <= 0) return;
  std::fprintf(stderr, "first allocation counted (%zu bytes):\n", detail::g_firstSize);
  std::fflush(stderr);
  backtrace_symbols_fd(detail::g_firstTrace, detail::g_firstTraceDepth, STDERR_FILENO);
}
}  // namespace TestSupport
