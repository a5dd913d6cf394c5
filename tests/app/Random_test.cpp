// The shared random sequence the --seed flag starts.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "engine/core/Random.h"

using namespace Engine;

namespace {

TEST(ProgramRandom, RangesKeepTheirBoundsAndReachThem) {
  Random::Seed(3);
  std::array<int, 3> seen{};
  for (int i = 0; i < 300; ++i) {
    const int r = Random::RangeInt(-1, 2);  // -1, 0 or 1
    ASSERT_GE(r, -1);
    ASSERT_LT(r, 2) << "the upper bound is excluded";
    ++seen[size_t(r + 1)];
    const float f = Random::Range(2.0f, -2.0f);
    ASSERT_GE(f, -2.0f);
    ASSERT_LE(f, 2.0f);
  }
  for (int count : seen) EXPECT_GT(count, 50);
  EXPECT_EQ(Random::RangeInt(5, 5), 5);
  EXPECT_EQ(Random::RangeInt(5, 4), 5);
  EXPECT_EQ(Random::Range(1.5f, 1.5f), 1.5f);
  // The whole int range does not overflow.
  for (int i = 0; i < 20; ++i) EXPECT_LT(Random::RangeInt(INT32_MIN, INT32_MAX), INT32_MAX);
}

}  // namespace
