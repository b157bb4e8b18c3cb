// Tests of the data-folder resolver: names without regard to case, Windows-1252 names, names
// that leave the folder, atomic saves and errors naming the file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/data_folder.h"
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

TEST_F(DataFolderTest, StaleWriteTemporariesAreRemovedAndNothingElse) {
  const fs::path data = root / "DATAS";
  fs::create_directories(data / "SAVED");
  const std::vector<fs::path> stale = {data / ".GAME.CFG.a1B2c3", data / "SAVED" / ".LASTGAME.SVE.XyZ789"};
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

}  // namespace
