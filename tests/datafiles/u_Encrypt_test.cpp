// The scrambled file store: keys, the keystream and the line-file load and save.
#include "datafiles/u_Encrypt.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/data_folder.h"
#include "platform/errors.h"
#include "platform/random.h"

namespace fs = std::filesystem;

namespace {

// The weights are one-based positions, so "abc" sums to 65 + 2 * 66 + 3 * 67 = 398.
TEST(NameKey, IsBaseMinusTheWeightedSumOfTheUpperCasedName) {
  EXPECT_EQ(NameKey("abc", 1000), 1000 - 398);
  EXPECT_EQ(NameKey("ABC", 1000), 1000 - 398);
  EXPECT_EQ(NameKey("", 1234), 1234);
  // A base of zero gives key zero whatever the name is, which is how callers ask for plain
  // storage.
  EXPECT_EQ(NameKey("anything", 0), 0);
  EXPECT_EQ(NameKey("GAME.CFG", DataFileSeed), NameKey("game.cfg", DataFileSeed));
  EXPECT_EQ(NameKey("SAVED\\LastGame.sve", DataFileSeed),
            NameKey("SAVED\\LASTGAME.SVE", DataFileSeed));
  EXPECT_EQ(NameKey("\xE4", 1000), 1000 - 0xE4);  // unsigned, and not folded
  EXPECT_EQ(NameKey("a\xE4", 1000), 1000 - 65 - 2 * 0xE4);
  // A non-zero base can still land on key zero when the weighted sum equals it.
  EXPECT_EQ(NameKey("abc", 398), 0);
}

TEST(ScrambleStream, RoundTripsEveryLengthAndShiftsByTheKeystream) {
  for (std::size_t length : {0u, 1u, 2u, 255u, 4096u}) {
    std::vector<std::uint8_t> plain(length);
    for (std::size_t i = 0; i < length; ++i) plain[i] = static_cast<std::uint8_t>(i * 7);
    TMemoryStream buffer(plain);
    // Starting in the middle shows that scrambling covers the whole buffer from byte 0 and ignores
    // the incoming position, which it then rewinds.
    buffer.Position = length / 2;
    ScrambleStream(buffer, ScrambleForward, -12345);
    EXPECT_EQ(buffer.Position, 0u);
    // An empty buffer cannot change and a very short one might match by chance, so only the longer
    // ones must differ.
    if (length > 16) {
      EXPECT_NE(buffer.Bytes, plain);
    }
    ScrambleStream(buffer, ScrambleBack, -12345);
    EXPECT_EQ(buffer.Bytes, plain) << length;
  }
  // The first keystream byte of key 0x01000000: state' = 0x01000000 * 134775813 + 1.
  TMemoryStream one(std::vector<std::uint8_t>{0});
  // The plain byte is 0, so the result is the keystream byte itself: the product modulo 2^32 is
  // 0x05000000, plus 1, and its top byte is 5.
  ScrambleStream(one, ScrambleForward, 0x01000000);
  EXPECT_EQ(one.Bytes[0], static_cast<std::uint8_t>((0x01000000u * 134775813u + 1u) >> 24));
  TMemoryStream untouched(std::vector<std::uint8_t>{9, 8});
  // Key zero skips the keystream altogether. Two bytes are needed to see it: from state 0 the
  // first keystream byte would be 0 anyway, but the second would be 8.
  ScrambleStream(untouched, ScrambleForward, 0);
  EXPECT_EQ(untouched.Bytes, (std::vector<std::uint8_t>{9, 8}));
}

TEST(ScrambleStream, LeavesTheProgramGeneratorAlone) {
  SetRandomSeed(777);
  const int expected[3] = {Random(1000), Random(1000), Random(1000)};
  // Reseeding replays the same sequence, so a scramble that drew from or reseeded the shared
  // generator would shift the values compared below.
  SetRandomSeed(777);
  TMemoryStream buffer(std::vector<std::uint8_t>(100, 1));
  ScrambleStream(buffer, ScrambleForward, 4242);
  for (int value : expected) EXPECT_EQ(Random(1000), value);
}

// Gives each test an empty data folder of its own, so files saved by one cannot be found by
// another.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folder;
    // leftovers under a reused id are removed first.
    root = fs::temp_directory_path() / ("tessaline-store-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    SetDataFolder(root);
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path root;
};

TEST_F(StoreTest, ListsRoundTripUnderCaseVariantsOfTheName) {
  TStringList lines;
  // Empty lines in the middle and at the end must survive, as must a byte above 127.
  lines.Lines = {"MahJongg", "", "-1", "\xC4rger", ""};
  SaveScrambledList("SAVED\\LASTGAME.SVE", DataFileSeed, lines);
  const auto raw = ReadDataFile("SAVED\\LastGame.sve");
  EXPECT_EQ(raw.size(), lines.Text().size()) << "no header, no padding";
  EXPECT_NE(std::string(raw.begin(), raw.end()), lines.Text());
  TStringList back;
  // Loading has to replace the list's contents, not append to them.
  back.Add("stale");
  LoadScrambledList("SAVED\\LastGame.sve", DataFileSeed, back);
  EXPECT_EQ(back.Lines, lines.Lines);
}

TEST_F(StoreTest, SeedZeroStoresPlainAndEmptyListsAreEmptyFiles) {
  TStringList lines;
  lines.Lines = {"a", "b"};
  SaveScrambledList("plain.txt", 0, lines);
  // The last line gets its line break too, so two one-letter lines take six bytes.
  EXPECT_EQ(ReadDataFile("plain.txt"),
            (std::vector<std::uint8_t>{'a', '\r', '\n', 'b', '\r', '\n'}));
  SaveScrambledList("empty.txt", DataFileSeed, TStringList{});
  EXPECT_TRUE(ReadDataFile("empty.txt").empty());
  TStringList back;
  back.Add("x");
  LoadScrambledList("empty.txt", DataFileSeed, back);
  EXPECT_EQ(back.Count(), 0u);
}

TEST_F(StoreTest, AnotherNameYieldsGarbageWithoutError) {
  TStringList lines;
  lines.Lines = {"Traditional", "Purple"};
  SaveScrambledList("GAME.CFG", DataFileSeed, lines);
  // The key comes from the name used for loading, so the same bytes under a new name are
  // unscrambled with another key. The format has no check value, hence wrong lines and no
  // exception.
  fs::copy_file(root / "GAME.CFG", root / "GAME2.CFG");
  TStringList back;
  LoadScrambledList("GAME2.CFG", DataFileSeed, back);
  EXPECT_NE(back.Lines, lines.Lines);
}

TEST_F(StoreTest, StreamsLoadWholeFilesAndMissingFilesNameThemselves) {
  // Zero, CR, LF and 255 would show any text handling on the way.
  TMemoryStream bytes(std::vector<std::uint8_t>{0, 13, 10, 255});
  SaveScrambledStream("LAYOUTS\\Tiny.lyb", DataFileSeed, bytes);
  auto loaded = LoadScrambledStream("layouts\\tiny.LYB", DataFileSeed);
  EXPECT_EQ(loaded->Bytes, (std::vector<std::uint8_t>{0, 13, 10, 255}));
  EXPECT_EQ(loaded->Position, 0u);
  // The target starts longer than the file, so leftover bytes would show in its size.
  TMemoryStream target(std::vector<std::uint8_t>(50, 7));
  LoadScrambledIntoStream("LAYOUTS\\Tiny.lyb", DataFileSeed, target);
  EXPECT_EQ(target.Size(), 4u);
  try {
    LoadScrambledStream("Info\\manual1.rtf", DataFileSeed);
    FAIL() << "no error";
  } catch (const EFileOpenError& e) {
    // The message must carry the name as the caller gave it.
    EXPECT_NE(std::string(e.what()).find("Info\\manual1.rtf"), std::string::npos);
  }
}

}  // namespace
