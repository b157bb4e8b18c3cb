// Tests of the Windows-1252 code page: conversions both ways and the stand-ins for what it
// cannot hold.
#include "platform/cp1252.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Cp1252, ConvertsBothWaysAndRefusesWhatItCannotHold) {
  const std::string german =
      "Gr\xFC\xDF"
      "e \x80";  // Grüße €
  EXPECT_EQ(Cp1252ToUtf8(german), "Gr\u00FC\u00DFe \u20AC");
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(german)), german);
  EXPECT_EQ(Utf8ToCp1252("\u4E2D"), std::nullopt);  // not in the code page
  EXPECT_EQ(Utf8ToCp1252("\xC3"), std::nullopt);    // cut sequence
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(one)), one) << b;
  }
  EXPECT_TRUE(AsciiEqualNoCase("LastGame.sve", "LASTGAME.SVE"));
  EXPECT_FALSE(AsciiEqualNoCase("\xE4", "\xC4"));  // accented letters keep their case
}

TEST(Cp1252, ConvertsCharacterByCharacterStandingInForWhatItCannotHold) {
  const struct {
    const char* utf8;
    const char* missing;
    std::string cp1252;
  } cases[] = {
      {"M\xC3\xBCller \xE2\x82\xAC", "?", "M\xFCller \x80"},  // ü and the euro sign
      {"a\xE2\x9C\x93"
       "b",
       "?", "a?b"},  // a check mark has no byte
      {"a\xE2\x9C\x93"
       "b",
       "", "ab"},
      {"\xF0\x9F\x98\x80!", "?", "?!"},  // one stand-in per emoji
      {"ok\xC3", "?", "ok?"},            // a cut sequence
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToCp1252Each(c.utf8, c.missing), c.cp1252) << c.utf8 << " / " << c.missing;
  }
}

}  // namespace
