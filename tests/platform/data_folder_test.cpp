// The platform stand-ins: line lists, the data-folder resolver, atomic saves, number parsing,
// Windows-1252 names and the random generator.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/checked.h"
#include "platform/cp1252.h"
#include "platform/data_folder.h"
#include "platform/errors.h"
#include "platform/number_text.h"
#include "platform/random.h"
#include "platform/string_list.h"

namespace fs = std::filesystem;

namespace {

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
  list.SetText(std::string_view("one\r\ntwo\0three", 14));
  EXPECT_EQ(list.Lines, (std::vector<std::string>{"one", "two"}));
}

TEST(LineList, TextEndsEveryLineWithCrLf) {
  TStringList list;
  list.Lines = {"a", "", ""};
  EXPECT_EQ(list.Text(), "a\r\n\r\n\r\n");
  TStringList back;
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

TEST(Numbers, ParseWithRangesAndFlags) {
  EXPECT_EQ(ParseNumber<int>(" 42 ", 0, 100, "n"), 42);
  EXPECT_EQ(ParseNumber<int>("-7", -10, 10, "n"), -7);
  EXPECT_THROW(ParseNumber<int>("101", 0, 100, "n"), ERangeError);
  EXPECT_THROW(ParseNumber<int>("12a", 0, 100, "n"), EConvertError);
  EXPECT_THROW(ParseNumber<int>("", 0, 100, "n"), EConvertError);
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

TEST(Cp1252, ConvertsBothWaysAndRefusesWhatItCannotHold) {
  const std::string german = "Gr\xFC\xDF" "e \x80";  // Grüße €
  EXPECT_EQ(Cp1252ToUtf8(german), "Gr\u00FC\u00DFe \u20AC");
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(german)), german);
  EXPECT_EQ(Utf8ToCp1252("\u4E2D"), std::nullopt);    // not in the code page
  EXPECT_EQ(Utf8ToCp1252("\xC3"), std::nullopt);      // cut sequence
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
      {"a\xE2\x9C\x93" "b", "?", "a?b"},                        // a check mark has no byte
      {"a\xE2\x9C\x93" "b", "", "ab"},
      {"\xF0\x9F\x98\x80!", "?", "?!"},                         // one stand-in per emoji
      {"ok\xC3", "?", "ok?"},                                     // a cut sequence
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToCp1252Each(c.utf8, c.missing), c.cp1252) << c.utf8 << " / " << c.missing;
  }
}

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

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("tessaline-folder-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "DATAS" / "HiScore");
    SetDataFolder(root / "DATAS");
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path root;
};

TEST_F(DataFolderTest, ResolvesEachComponentWithoutRegardToCase) {
  std::ofstream(root / "DATAS" / "HiScore" / "Traditional.hi") << "x";
  EXPECT_EQ(ResolveDataName("HISCORE\\traditional.HI"), root / "DATAS" / "HiScore" / "Traditional.hi");
  EXPECT_TRUE(DataFileExists("hiscore\\TRADITIONAL.hi"));
  EXPECT_FALSE(DataFileExists("hiscore\\Other.hi"));
  EXPECT_FALSE(DataFileExists("HiScore"));  // a folder is not a data file
}

TEST_F(DataFolderTest, StoresWindows1252NamesAsUtf8) {
  WriteDataFile("HiScore\\K\xF6nig.hi", {1, 2, 3});
  EXPECT_TRUE(fs::exists(root / "DATAS" / "HiScore" / "K\u00F6nig.hi"));
  EXPECT_EQ(ReadDataFile("hiscore\\k\xF6NIG.hi"), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(ListDataFiles("HiScore", ".HI"), (std::vector<std::string>{"K\xF6nig.hi"}));
}

TEST_F(DataFolderTest, RefusesNamesThatLeaveTheFolder) {
  const std::vector<std::string> names = {"..\\secret", "HiScore\\..\\..\\x", "/etc/passwd", "\\x",
                                         "C:\\x",      "a\\\\b", "", std::string("a\0b", 3)};
  for (const std::string& name : names) {
    EXPECT_THROW(ResolveDataName(name), EDataNameError) << testing::PrintToString(name);
    EXPECT_THROW(WriteDataFile(name, {1}), EDataNameError) << testing::PrintToString(name);
  }
  EXPECT_FALSE(fs::exists(root / "secret"));
  EXPECT_FALSE(fs::exists(root / "x"));
}

TEST_F(DataFolderTest, SaveReplacesAtomicallyAndCreatesFolders) {
  WriteDataFile("SAVED\\LASTGAME.SVE", {1, 2});
  WriteDataFile("saved\\lastgame.sve", {3});
  EXPECT_EQ(ReadDataFile("SAVED\\LastGame.sve"), (std::vector<std::uint8_t>{3}));
  std::size_t entries = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(root / "DATAS" / "SAVED")) ++entries;
  EXPECT_EQ(entries, 1u) << "no temporary file is left behind";
}

TEST_F(DataFolderTest, FailuresNameTheFile) {
  try {
    ReadDataFile("Langs\\GAME1.txt");
    FAIL() << "no error";
  } catch (const EFileOpenError& e) {
    EXPECT_NE(std::string(e.what()).find("Langs\\GAME1.txt"), std::string::npos);
  }
  fs::create_directories(root / "DATAS" / "Locked");
  fs::permissions(root / "DATAS" / "Locked", fs::perms::owner_read | fs::perms::owner_exec);
  if (::geteuid() != 0) {  // root writes anyway
    EXPECT_THROW(WriteDataFile("Locked\\GAME.CFG", {1}), EFileCreateError);
  }
  std::ofstream(root / "DATAS" / "Locked2") << "a file where a folder is expected";
  EXPECT_THROW(WriteDataFile("Locked2\\GAME.CFG", {1}), EFileCreateError);
}

}  // namespace
