// Tests of the large tables: zeroed and usable over their whole length, whatever the size.
#include "platform/large_table.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

namespace {

TEST(LargeTable, EveryWordStartsZeroAndKeepsWhatIsWritten) {
  // One word, a size short of a huge page, one just past it, and the solver's size.
  for (const std::size_t count :
       {std::size_t{1}, std::size_t{262'143}, std::size_t{262'145}, std::size_t{1} << 22}) {
    const TLargeTable table = AllocateLargeTable(count);
    ASSERT_NE(table.get(), nullptr) << count;
    std::size_t nonZero = 0;
    for (std::size_t w = 0; w < count; ++w) nonZero += table[w] != 0;
    EXPECT_EQ(nonZero, 0U) << count;
    for (std::size_t w = 0; w < count; ++w) table[w] = w * 0x9E3779B97F4A7C15ULL + 1;
    std::size_t wrong = 0;
    for (std::size_t w = 0; w < count; ++w) wrong += table[w] != w * 0x9E3779B97F4A7C15ULL + 1;
    EXPECT_EQ(wrong, 0U) << count;
  }
}

}  // namespace
