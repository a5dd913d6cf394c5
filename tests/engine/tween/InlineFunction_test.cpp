// The callable holder of tweens and sequences: in place up to its capacity, on the
// heap beyond, and otherwise like std::function.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/InlineFunction.h"
#include "support/AllocationCounter.h"

using Engine::InlineFunction;

namespace {

TEST(InlineFunction, GameSizedCapturesAreKeptInPlaceThroughCopiesAndMoves) {
  int calls = 0;
  const std::string shortName = "Forward";
  const std::array<void*, 2> handles{};  // with the name and the counter: 56 bytes
  // Counting starts after `shortName` exists, so only the holders' work is measured. The name is
  // short enough for std::string's internal buffer in the common libraries; a longer one would
  // allocate on each copy, whatever the holder did.
  TestSupport::AllocationCounter counter;
  InlineFunction<int(int)> f = [&calls, shortName, handles](int x) {
    ++calls;
    return x + static_cast<int>(shortName.size()) + static_cast<int>(handles.size());
  };
  InlineFunction<int(int)> copy = f;
  InlineFunction<int(int)> moved = std::move(f);
  EXPECT_EQ(counter.Count(), 0u);
  EXPECT_FALSE(f);  // NOLINT: a moved-from holder is empty
  // 1 + 7 letters + 2 handles = 10. Both holders captured `calls` by reference, so they share one
  // count.
  EXPECT_EQ(copy(1), 10);
  EXPECT_EQ(moved(2), 11);
  EXPECT_EQ(calls, 2);
}

TEST(InlineFunction, LargeCapturesLiveOnTheHeapAndAreReleased) {
  auto alive = std::make_shared<int>(7);
  std::array<double, 32> big{};
  big[31] = 5;
  {
    InlineFunction<double()> f = [alive, big] { return *alive + big[31]; };
    InlineFunction<double()> copy = f;
    // The owners are `alive` itself and the captures in `f` and `copy`, which shows that copying a
    // holder copies its callable.
    EXPECT_EQ(alive.use_count(), 3);
    EXPECT_DOUBLE_EQ(copy(), 12.0);
    f = nullptr;
    EXPECT_FALSE(f);
    EXPECT_EQ(alive.use_count(), 2);
  }
  EXPECT_EQ(alive.use_count(), 1);
}

TEST(InlineFunction, AnEmptyStdFunctionOrNullPointerMakesAnEmptyHolder) {
  std::function<void()> none;
  InlineFunction<void()> fromNone = none;
  void (*null)() = nullptr;
  // Wrapping the null pointer as a callable would make the holder test true and fail only when
  // called.
  InlineFunction<void()> fromNull = null;
  InlineFunction<void()> byDefault;
  EXPECT_FALSE(fromNone);
  EXPECT_FALSE(fromNull);
  EXPECT_FALSE(byDefault);
  int n = 0;
  std::function<void()> some = [&n] { ++n; };
  InlineFunction<void()> fromSome = some;
  fromSome();
  EXPECT_EQ(n, 1);
}

}  // namespace
