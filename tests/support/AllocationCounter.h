#pragma once
// Counts global allocations made while a counter lives. Linking this into a test
// executable replaces operator new for the whole binary (the replacement only
// counts and forwards to malloc).
//
// When a count is not what a test expected, PrintFirstAllocation() writes the call
// stack of the first allocation the counter saw to stderr, as return addresses
// with their binary and offset (`addr2line -Cfe <binary> <offset>` names them).
#include <cstddef>

namespace TestSupport {

class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  std::size_t Count() const;
  /// The size asked for by the first allocation counted, 0 if none.
  std::size_t FirstAllocationSize() const;
  /// Writes the first counted allocation's call stack to stderr (nothing if none).
  void PrintFirstAllocation() const;

 private:
  std::size_t start_;
};

}  // namespace TestSupport
