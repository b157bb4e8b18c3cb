// Tests of the folders of a start: a data folder given on the command line keeps the player's
// files when it can be written, a second game of the same player is refused with its message,
// and a missing data folder is named.
#include "shell/start_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/data_folder.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "tests/support/test_folder.h"

namespace fs = std::filesystem;

namespace {

class StartFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = FreshTestFolder("tessaline-start");
    RecordMessageBoxes(true);
    ClearRecordedMessageBoxes();
  }
  void TearDown() override {
    RecordMessageBoxes(false);
    ClearRecordedMessageBoxes();
    SetDataFolder(".");
    fs::remove_all(folder);
  }
  fs::path folder;
};

TEST_F(StartFoldersTest, AWritableDataFolderKeepsThePlayersFilesAndItsLock) {
  const auto lock = EnterFolders(folder);
  ASSERT_NE(lock, nullptr);
  EXPECT_EQ(lock->State(), TLockState::Taken);
  EXPECT_EQ(DataFolder(), folder);
  EXPECT_EQ(PlayerFolder(), folder);
  EXPECT_TRUE(RecordedMessageBoxes().empty());
}

TEST_F(StartFoldersTest, ASecondGameOfThePlayerIsRefusedAndTouchesNothing) {
  std::ofstream(folder / "GAME.CFG") << "the first game's";
  const TPlayerLock first(folder);
  SetDataFolder("elsewhere");
  EXPECT_EQ(EnterFolders(folder), nullptr);
  ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(RecordedMessageBoxes()[0].Text, AlreadyRunningText(folder));
  EXPECT_NE(AlreadyRunningText(folder).find("already running"), std::string::npos);
  std::size_t entries = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(folder)) ++entries;
  EXPECT_EQ(entries, 2u) << "only the game's file and the lock";
  std::ifstream kept(folder / "GAME.CFG");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the first game's");
}

TEST_F(StartFoldersTest, AMissingDataFolderIsNamed) {
  try {
    EnterFolders(folder / "typo");
    FAIL() << "no error";
  } catch (const EFileOpenError& error) {
    EXPECT_NE(std::string(error.what()).find((folder / "typo").string() + " (given by --data)"),
              std::string::npos)
        << error.what();
  }
}

}  // namespace
