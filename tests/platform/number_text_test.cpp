// Tests of reading numbers and flags from text.
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include "platform/errors.h"

namespace {

// Blanks around a number are accepted, but leftover characters or no digits are conversion errors,
// while a well-formed number outside the limits is a range error.
TEST(Numbers, ParseWithRangesAndFlags) {
  EXPECT_EQ(ParseNumber<int>(" 42 ", 0, 100, "n"), 42);
  EXPECT_EQ(ParseNumber<int>("-7", -10, 10, "n"), -7);
  EXPECT_THROW(ParseNumber<int>("101", 0, 100, "n"), ERangeError);
  EXPECT_THROW(ParseNumber<int>("12a", 0, 100, "n"), EConvertError);
  EXPECT_THROW(ParseNumber<int>("", 0, 100, "n"), EConvertError);
  // Too large even for a long long, and still reported as out of range rather than as unreadable
  // text.
  EXPECT_THROW(ParseNumber<long long>("99999999999999999999", 0, 1, "n"), ERangeError);
  EXPECT_TRUE(ParseFlag("-1", "f"));
  EXPECT_TRUE(ParseFlag("7", "f"));
  EXPECT_FALSE(ParseFlag("0", "f"));
  EXPECT_TRUE(ParseFlag("TRUE", "f"));
  EXPECT_FALSE(ParseFlag("false", "f"));
  EXPECT_THROW(ParseFlag("yes", "f"), EConvertError);
  EXPECT_EQ(FlagText(true), "-1");
  EXPECT_EQ(FlagText(false), "0");
}

}  // namespace
