#pragma once
// Counts global allocations made while a counter lives. Linking this into a test
// executable replaces operator new for the whole binary (the replacement only
// counts and forwards to malloc).
#include <cstddef>

namespace TestSupport {

class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  std::size_t Count() const;

 private:
  std::size_t start_;
};

}  // namespace TestSupport
