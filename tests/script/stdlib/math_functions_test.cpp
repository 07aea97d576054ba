/*
 * Tests the shared random generator and the power function.
 */
#include "script/stdlib/math_functions.h"

#include <cmath>
#include <gtest/gtest.h>

namespace scrivel::math {
namespace {

TEST(RandomGenerator, FollowsTheCongruentialSequence) {
  // The seed is shared and each draw steps it before use, so the calls must stay in this order:
  // unit sees 1, the next draw 0x08088406.
  RandomGenerator::setSeed(0);
  EXPECT_EQ(RandomGenerator::unit(), 1.0 / 4294967296.0);  // seed 1
  // seed 1 -> 0x08088406; high half of 0x08088406 * 10
  EXPECT_EQ(RandomGenerator::below(10), static_cast<std::int32_t>((0x08088406ull * 10) >> 32));
  RandomGenerator::setSeed(0xFFFFFFFF);
  for (int i = 0; i < 1000; ++i) {
    const std::int32_t r = RandomGenerator::below(7);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 7);
  }
  // A range of zero or less gives 0.
  EXPECT_EQ(RandomGenerator::below(0), 0);
  EXPECT_EQ(RandomGenerator::below(-5), 0);
}

TEST(Power, AppliesTheRulesInOrder) {
  struct Case { double x, y, out; };
  // A zero exponent is settled before a zero base, so 0^0 is 1.
  const Case cases[] = {{0, 0, 1}, {-3, 0, 1}, {0, 2.5, 0}, {2, 10, 1024}, {-2, 3, -8},
                        {2, -2, 0.25}, {4, 0.5, 2}, {3, 31, 617673396283947.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(power(c.x, c.y), c.out) << c.x << "^" << c.y;
  EXPECT_TRUE(std::isnan(power(-8, 1.0 / 3)));
  EXPECT_TRUE(std::isinf(power(0, -1)));
}

}  // namespace
}  // namespace scrivel::math
