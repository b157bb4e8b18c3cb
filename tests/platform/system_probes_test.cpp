// The system probes that need no display: the language of the locale.
#include "platform/system_probes.h"

#include <gtest/gtest.h>

namespace {

// ---- Probes without a display.

TEST(AppProbes, OnlyGermanLocalesChooseGerman) {
  const struct {
    const char* Language;
    const char* Number;
  } cases[] = {
      {"de", "1"}, {"DE", "1"}, {" de ", "1"}, {"\tDe", "1"}, {"fr", "0"},
      {"en", "0"}, {"", "0"},   {"deu", "0"},  {"d", "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(LanguageNumberOfLocale(c.Language), c.Number) << c.Language;
}

}  // namespace
