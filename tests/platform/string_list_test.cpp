// Tests of the line lists: the line breaks they split on, the text they give and their sort.
#include "platform/string_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/errors.h"

namespace {

// Line lists are checked by splitting text, joining it again, reading by index and sorting. Each
// case pairs a text with the lines expected from it. A CR LF pair counts as one break but LF CR as
// two, and a final break adds no empty line.
struct LineCase {
  const char* text;
  std::vector<std::string> lines;
};

TEST(LineList, SplitsOnEveryBreakKindAndStopsAtNul) {
  const std::vector<LineCase> cases = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\n\r\n", {"a", ""}},
      {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
      {"a\n\rb", {"a", "", "b"}},
      {"\r\n", {""}},
  };
  for (const LineCase& c : cases) {
    TStringList list;
    list.SetText(c.text);
    EXPECT_EQ(list.Lines, c.lines) << "text: " << testing::PrintToString(std::string(c.text));
  }
  TStringList list;
  // The explicit length of 14 carries the view past the NUL to the end of "three", so it is
  // SetText that has to stop there.
  list.SetText(std::string_view("one\r\ntwo\0three", 14));
  EXPECT_EQ(list.Lines, (std::vector<std::string>{"one", "two"}));
}

TEST(LineList, TextEndsEveryLineWithCrLf) {
  TStringList list;
  list.Lines = {"a", "", ""};
  EXPECT_EQ(list.Text(), "a\r\n\r\n\r\n");
  TStringList back;
  // Trailing empty lines survive the round trip because every line, the last included, ends with
  // its own break.
  back.SetText(list.Text());
  EXPECT_EQ(back.Lines, list.Lines);
}

TEST(LineList, OutOfRangeLineNamesTheList) {
  TStringList list;
  list.Add("x");
  EXPECT_EQ(list.At(0), "x");
  try {
    list.At(3, "GAME.CFG");
    FAIL() << "no error";
  } catch (const EListIndexError& e) {
    EXPECT_NE(std::string(e.what()).find("GAME.CFG"), std::string::npos);
  }
}

TEST(LineList, SortIgnoresAsciiCase) {
  TStringList list;
  list.Lines = {"beta", "Alpha", "alpha", "Gamma"};
  list.Sort();
  EXPECT_EQ(list.Lines, (std::vector<std::string>{"Alpha", "alpha", "beta", "Gamma"}));
  EXPECT_EQ(list.IndexOfNoCase("GAMMA"), 3);
  EXPECT_EQ(list.IndexOfNoCase("delta"), -1);
}

}  // namespace
