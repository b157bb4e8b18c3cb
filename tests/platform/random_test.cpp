// Tests of the seeded random generator.
#include "platform/random.h"

#include <gtest/gtest.h>

#include "platform/errors.h"

namespace {

TEST(RandomGenerator, IsTheSeededLinearCongruentialGenerator) {
  SetRandomSeed(0);
  // state 1 after one step: 1 * 100 >> 32 is 0; the next state is 134775814.
  EXPECT_EQ(Random(100), 0);
  EXPECT_EQ(RandomSeed(), 1u);
  EXPECT_EQ(Random(100), static_cast<std::int32_t>((134775814ull * 100) >> 32));
  SetRandomSeed(99);
  for (int i = 0; i < 1000; ++i) {
    const int r = Random(7);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 7);
  }
  EXPECT_THROW(Random(0), ERangeError);
}

}  // namespace
