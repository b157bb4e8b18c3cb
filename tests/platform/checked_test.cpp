// Tests of the arithmetic that raises a range error instead of wrapping.
#include "platform/checked.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/errors.h"

namespace {

TEST(Numbers, CheckedArithmeticRaisesInsteadOfWrapping) {
  EXPECT_EQ(CheckedAdd<std::uint8_t>(250, 5), 255);
  EXPECT_THROW(CheckedAdd<std::uint8_t>(250, 6, "HintsLeft"), ERangeError);
  EXPECT_THROW(CheckedSub<std::uint16_t>(0, 1), ERangeError);
  try {
    Checked<std::int8_t>(200, "Face");
    FAIL() << "no error";
  } catch (const ERangeError& e) {
    EXPECT_NE(std::string(e.what()).find("Face"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("200"), std::string::npos);
  }
}

}  // namespace
