// Tests of the data-folder resolver: names without regard to case, Windows-1252 names, names
// that leave the folder, atomic saves and errors naming the file.
#include "platform/data_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/errors.h"

namespace fs = std::filesystem;

namespace {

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
  EXPECT_EQ(ResolveDataName("HISCORE\\traditional.HI"),
            root / "DATAS" / "HiScore" / "Traditional.hi");
  EXPECT_TRUE(DataFileExists("hiscore\\TRADITIONAL.hi"));
  EXPECT_FALSE(DataFileExists("hiscore\\Other.hi"));
  EXPECT_FALSE(DataFileExists("HiScore"));  // a folder is not a data file
}

// Below a missing entry the rest of a name is taken as it is, as it would be created.
TEST_F(DataFolderTest, NamesBelowAMissingEntryAreTakenAsTheyAre) {
  const fs::path data = root / "DATAS";
  const struct {
    std::string Name;
    fs::path Path;
  } cases[] = {
      {"Missing\\Deeper\\x.txt", data / "Missing" / "Deeper" / "x.txt"},
      {"hiscore\\Gone\\K\xF6nig.hi", data / "HiScore" / "Gone" / "K\u00F6nig.hi"},
      {"HISCORE\\new.hi", data / "HiScore" / "new.hi"},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolveDataName(c.Name), c.Path) << c.Name;
  std::string deep;
  for (int k = 0; k < 5000; ++k) deep += "d\\";
  EXPECT_EQ(ResolveDataName(deep + "x").filename(), "x");
}

TEST_F(DataFolderTest, StoresWindows1252NamesAsUtf8) {
  WriteDataFile("HiScore\\K\xF6nig.hi", {1, 2, 3});
  EXPECT_TRUE(fs::exists(root / "DATAS" / "HiScore" / "K\u00F6nig.hi"));
  EXPECT_EQ(ReadDataFile("hiscore\\k\xF6NIG.hi"), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(ListDataFiles("HiScore", ".HI"), (std::vector<std::string>{"K\xF6nig.hi"}));
}

TEST_F(DataFolderTest, RefusesNamesThatLeaveTheFolder) {
  const std::vector<std::string> names = {
      "..\\secret", "HiScore\\..\\..\\x",  "/etc/passwd", "\\x", "C:\\x", "a\\\\b",
      "",           std::string("a\0b", 3)};
  for (const std::string& name : names) {
    EXPECT_THROW(ResolveDataName(name), EDataNameError) << testing::PrintToString(name);
    EXPECT_THROW(WriteDataFile(name, {1}), EDataNameError) << testing::PrintToString(name);
  }
  EXPECT_FALSE(fs::exists(root / "secret"));
  EXPECT_FALSE(fs::exists(root / "x"));
}

// Refused names come from damaged or hostile files: the message quotes a readable part of the
// name and nothing a terminal would take as a command.
TEST_F(DataFolderTest, RefusalQuotesAShortSafePartOfTheName) {
  struct TCase {
    std::string Name, Quoted;
  };
  const std::vector<TCase> cases = {
      {"..\\" + std::string(300, 'a'), "'..\\" + std::string(61, 'a') + "\u2026'"},
      {"..\\\x1B[2J\x9D\x07",
       "'..\\?[2J?"
       "?'"},  // split, as "??'" is a trigraph
      {"..\\K\xF6nig", "'..\\K\u00F6nig'"},
  };
  for (const TCase& c : cases) {
    try {
      ResolveDataName(c.Name);
      ADD_FAILURE() << "not refused: " << testing::PrintToString(c.Name);
    } catch (const EDataNameError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(c.Quoted), std::string::npos) << message;
      EXPECT_LT(message.size(), 160u) << message;  // the long name is 303 bytes
    }
  }
}

TEST_F(DataFolderTest, SaveReplacesAtomicallyAndCreatesFolders) {
  WriteDataFile("SAVED\\LASTGAME.SVE", {1, 2});
  WriteDataFile("saved\\lastgame.sve", {3});
  EXPECT_EQ(ReadDataFile("SAVED\\LastGame.sve"), (std::vector<std::uint8_t>{3}));
  std::size_t entries = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(root / "DATAS" / "SAVED")) ++entries;
  EXPECT_EQ(entries, 1u) << "no temporary file is left behind";
}

TEST_F(DataFolderTest, StaleWriteTemporariesAreRemovedAndNothingElse) {
  const fs::path data = root / "DATAS";
  fs::create_directories(data / "SAVED");
  const std::vector<fs::path> stale = {data / ".GAME.CFG.a1B2c3",
                                       data / "SAVED" / ".LASTGAME.SVE.XyZ789"};
  const std::vector<fs::path> kept = {data / "GAME.CFG", data / ".hidden", data / ".GAME.CFG.12345",
                                      data / "SAVED" / "LASTGAME.SVE", data / ".x.abc-ef"};
  for (const auto& path : stale) std::ofstream(path) << "torn";
  for (const auto& path : kept) std::ofstream(path) << "kept";
  RemoveStaleWriteTemporaries();
  for (const auto& path : stale) EXPECT_FALSE(fs::exists(path)) << path;
  for (const auto& path : kept) EXPECT_TRUE(fs::exists(path)) << path;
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

// An installed game: the shipped folder beside a player's folder of its own.
class PlayerFolderTest : public DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    fs::create_directories(root / "DATAS" / "LAYOUTS");
    std::ofstream(root / "DATAS" / "LAYOUTS" / "Traditional.lyb") << "shipped";
    std::ofstream(root / "DATAS" / "GAME.CFG") << "left by an old copy";
    fs::create_directories(root / "player" / "Layouts");
    std::ofstream(root / "player" / "Layouts" / "My Step.lyb") << "mine";
    SetPlayerFolder(root / "player", true);
  }
};

TEST_F(PlayerFolderTest, PlayerFilesLiveWithThePlayerAndTheRestIsLookedUpThereFirst) {
  const std::vector<std::pair<std::string, fs::path>> cases = {
      {"GAME.CFG",
       root / "player" / "GAME.CFG"},  // never the data folder's, even when there is one
      {"firstint.cfg", root / "player" / "firstint.cfg"},
      {"FavList.lst", root / "player" / "FavList.lst"},
      {"Solver.cfg", root / "player" / "Solver.cfg"},
      {"HiScore\\Traditional.hi", root / "player" / "HiScore" / "Traditional.hi"},
      {"SAVED\\LASTGAME.SVE", root / "player" / "SAVED" / "LASTGAME.SVE"},
      {"LAYOUTS\\Traditional.lyb", root / "DATAS" / "LAYOUTS" / "Traditional.lyb"},
      {"LAYOUTS\\my step.LYB", root / "player" / "Layouts" / "My Step.lyb"},
      {"Langs\\GAME.txt", root / "DATAS" / "Langs" / "GAME.txt"},
  };
  for (const auto& [name, path] : cases) EXPECT_EQ(ResolveDataName(name), path) << name;
  EXPECT_TRUE(IsPlayerFileName("hiscore\\x.hi"));
  EXPECT_FALSE(IsPlayerFileName("GAME.CFG.bak"));
  EXPECT_FALSE(IsPlayerFileName("Menu\\GAME.CFG"));
}

TEST_F(PlayerFolderTest, WritesGoToThePlayersFolderOnly) {
  WriteDataFile("GAME.CFG", {1});
  WriteDataFile("HiScore\\Traditional.hi", {2});
  WriteDataFile("LAYOUTS\\Traditional.lyb", {3});  // a changed layout becomes the player's own
  DeleteDataFile("LAYOUTS\\Traditional.lyb");
  DeleteDataFile("GAME.CFG");
  EXPECT_FALSE(fs::exists(root / "player" / "GAME.CFG"));
  EXPECT_TRUE(fs::exists(root / "player" / "HiScore" / "Traditional.hi"));
  EXPECT_FALSE(fs::exists(root / "player" / "LAYOUTS" / "Traditional.lyb"));
  std::ifstream shipped(root / "DATAS" / "LAYOUTS" / "Traditional.lyb");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(shipped), {}), "shipped");
  EXPECT_TRUE(fs::exists(root / "DATAS" / "GAME.CFG"));
}

TEST_F(PlayerFolderTest, ListingsHoldBothFoldersOnceEach) {
  std::ofstream(root / "player" / "Layouts" / "TRADITIONAL.lyb") << "the player's own version";
  EXPECT_EQ(ListDataFiles("Layouts", ".lyb"),
            (std::vector<std::string>{"My Step.lyb", "TRADITIONAL.lyb"}));
  std::ofstream(root / "DATAS" / "HiScore" / "Shipped.hi") << "x";
  EXPECT_TRUE(ListDataFiles("HiScore", ".hi").empty())
      << "the player's files come from the player's folder";
}

TEST_F(PlayerFolderTest, FilesThatCannotBeKeptAreNeitherWrittenNorDeleted) {
  std::ofstream(root / "player" / "FavList.lst") << "kept from before";
  SetPlayerFolder(root / "player", false);
  WriteDataFile("GAME.CFG", {1});
  DeleteDataFile("FavList.lst");
  EXPECT_FALSE(fs::exists(root / "player" / "GAME.CFG"));
  EXPECT_EQ(ReadDataFile("FavList.lst").size(), 16u);
  EXPECT_THROW(WriteDataFile("..\\x", {1}), EDataNameError) << "bad names are still refused";
}

TEST_F(PlayerFolderTest, SettingTheDataFolderMakesItThePlayersAgain) {
  SetDataFolder(root / "DATAS");
  EXPECT_EQ(PlayerFolder(), root / "DATAS");
  EXPECT_EQ(ResolveDataName("GAME.CFG"), root / "DATAS" / "GAME.CFG");
}

}  // namespace
