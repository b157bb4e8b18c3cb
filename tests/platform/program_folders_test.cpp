// Tests of where the game looks for its data folder and where it keeps the player's files: the
// search order, the message naming every place tried, the desktop's user folder, and the choice
// between a portable copy and the player's own folder.
#include "platform/program_folders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "tests/support/test_folder.h"

namespace fs = std::filesystem;

namespace {

// Builds a fresh tree for each test with both layouts in it: a portable copy with DATAS beside the
// program, and an installation whose data lies under usr/share. There is no DATAS in usr/games, so
// a search from there goes on to the installed folder.
class ProgramFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = FreshTestFolder("tessaline-places");
    fs::create_directories(root / "usr" / "games");
    fs::create_directories(root / "usr" / "share" / "games" / "tessaline");
    fs::create_directories(root / "portable" / "DATAS");
    fs::create_directories(root / "mine");
  }
  void TearDown() override {
    // This touches the root folder alone, not what lies beneath. Folders a test has made read-only
    // can still be removed because they are empty and their parents stay writable; files put in
    // them would need their permissions restored first.
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(root);
  }
  // An installation laid out as the Debian package lays it out.
  TDataSearch Installed() const {
    // The installed path is relative to the program's folder. The tests compare the result with a
    // path free of "..", and path comparison goes by the text, so the search has to return it
    // normalised.
    return {std::nullopt, std::nullopt, root / "usr" / "games", "../share/games/tessaline"};
  }
  fs::path root;
};

TEST_F(ProgramFoldersTest, SearchesInOrderAndTakesTheFirstFolder) {
  const fs::path installed = root / "usr" / "share" / "games" / "tessaline";
  struct TCase {
    const char* What;
    TDataSearch Search;
    fs::path Found;
    TDataOrigin Origin;
  };
  // Each search starts as a working installation, so a case passes only if the place it adds is
  // preferred to the installed folder.
  TDataSearch withOption = Installed(), withVariable = Installed(), withBoth = Installed(),
              emptyVariable = Installed(), portable = Installed();
  withOption.CommandLine = root / "mine";
  withVariable.Environment = (root / "mine").string();
  withBoth.CommandLine = root / "portable" / "DATAS";
  withBoth.Environment = (root / "mine").string();
  // A variable that is set but empty counts as not set, so the search moves on instead of failing.
  emptyVariable.Environment = "";
  portable.ProgramFolder = root / "portable";
  const std::vector<TCase> cases = {
      {"option", withOption, root / "mine", TDataOrigin::CommandLine},
      {"variable", withVariable, root / "mine", TDataOrigin::Environment},
      {"option before variable", withBoth, root / "portable" / "DATAS", TDataOrigin::CommandLine},
      {"empty variable", emptyVariable, installed, TDataOrigin::Installed},
      {"beside the program", portable, root / "portable" / "DATAS", TDataOrigin::BesideProgram},
      {"installed", Installed(), installed, TDataOrigin::Installed},
  };
  for (const TCase& c : cases) {
    const TDataPlace place = FindDataFolder(c.Search);
    EXPECT_EQ(place.Folder, c.Found) << c.What;
    EXPECT_EQ(place.Origin, c.Origin) << c.What;
  }
}

TEST_F(ProgramFoldersTest, AMissingDataFolderNamesEveryPlaceTried) {
  TDataSearch nowhere = Installed();
  // SetUp makes no such folder, and usr/games has no DATAS, so both of the program's own places
  // fail.
  nowhere.InstalledFromProgram = "../share/tessaline";
  struct TCase {
    TDataSearch Search;
    std::vector<std::string> Named;
  };
  TDataSearch option = nowhere;
  option.CommandLine = root / "typo";
  option.Environment = (root / "mine").string();  // an explicit folder is not replaced by another
  TDataSearch variable = nowhere;
  // A folder named by the variable is final too: the message must list it alone, without the
  // program's places.
  variable.Environment = (root / "typo").string();
  const std::vector<TCase> cases = {
      {nowhere,
       {(root / "usr" / "games" / "DATAS").string() + " (beside the program)",
        (root / "usr" / "share" / "tessaline").string() + " (installed with the program)"}},
      {option, {(root / "typo").string() + " (given by --data)"}},
      {variable, {(root / "typo").string() + " (given by TESSALINE_DATA)"}},
  };
  for (const TCase& c : cases) {
    // Caught by hand because the message itself is examined. ADD_FAILURE does not leave the test,
    // so the remaining cases still run.
    try {
      FindDataFolder(c.Search);
      ADD_FAILURE() << "found a folder for " << c.Named.front();
    } catch (const EFileOpenError& error) {
      const std::string message = error.what();
      // Each place must begin a line of its own. Together with the count of line breaks below this
      // rules out extra places: two places tried mean exactly two breaks.
      for (const std::string& place : c.Named)
        EXPECT_NE(message.find("\n" + place), std::string::npos) << message;
      EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), static_cast<long>(c.Named.size()))
          << message;
    }
  }
}

TEST_F(ProgramFoldersTest, ProgramFolderIsTheRealFolderOfTheTestProgram) {
  // The running test program's file name, taken from its first argument, must exist in the folder
  // returned, whatever the current directory is.
  EXPECT_TRUE(
      fs::exists(ProgramFolder() / fs::path(testing::internal::GetArgvs().front()).filename()));
}

// An absolute XDG data folder comes first. If it is missing, empty or relative, .local/share under
// the home folder is used, and without a home there is no folder at all.
TEST(UserPlayerFolderTest, FollowsTheDesktopsRules) {
  struct TCase {
    const char *Xdg, *Home;
    std::optional<fs::path> Folder;
  };
  const std::vector<TCase> cases = {
      {"/data/ada", "/home/ada", fs::path("/data/ada/tessaline")},
      {nullptr, "/home/ada", fs::path("/home/ada/.local/share/tessaline")},
      {"", "/home/ada", fs::path("/home/ada/.local/share/tessaline")},
      {"relative/data", "/home/ada", fs::path("/home/ada/.local/share/tessaline")},  // ignored
      {nullptr, nullptr, std::nullopt},
      {nullptr, "", std::nullopt},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(UserPlayerFolder(c.Xdg, c.Home), c.Folder)
        << (c.Xdg ? c.Xdg : "-") << " " << (c.Home ? c.Home : "-");
  }
}

TEST_F(ProgramFoldersTest, AWritableCopyKeepsThePlayersFilesAndAnInstallationDoesNot) {
  // SetUp makes nothing under home, so all four levels have to be created by the call.
  const fs::path user = root / "home" / ".local" / "share" / "tessaline";
  struct TCase {
    const char* What;
    TDataPlace Data;
    fs::path Folder;
  };
  // The origin decides, not only the permissions: the installed folder is writable in this tree,
  // yet the player's files must go to the user's folder.
  const std::vector<TCase> cases = {
      {"portable",
       {root / "portable" / "DATAS", TDataOrigin::BesideProgram},
       root / "portable" / "DATAS"},
      {"--data", {root / "mine", TDataOrigin::CommandLine}, root / "mine"},
      {"installed, even where it could be written",
       {root / "usr" / "share" / "games" / "tessaline", TDataOrigin::Installed},
       user},
  };
  for (const TCase& c : cases) {
    const TPlayerPlace place = ChoosePlayerFolder(c.Data, user);
    EXPECT_EQ(place.Folder, c.Folder) << c.What;
    EXPECT_EQ(place.Problem, "") << c.What;
  }
  EXPECT_TRUE(fs::is_directory(user)) << "the user's folder is made when missing";
}

TEST_F(ProgramFoldersTest, APlaceThatCannotBeWrittenIsSaidWithItsReason) {
  // Permission bits do not stop root from writing, so the failures expected below would not
  // happen.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  // Replaces the mode with read and enter only, so the folder can be looked into but nothing can
  // be created in it.
  fs::permissions(root / "portable" / "DATAS", fs::perms::owner_read | fs::perms::owner_exec);
  fs::permissions(root / "mine", fs::perms::owner_read | fs::perms::owner_exec);
  const TDataPlace readOnly{root / "portable" / "DATAS", TDataOrigin::BesideProgram};
  // A portable copy that is read-only falls back to the user's folder, which can be made here.
  EXPECT_EQ(ChoosePlayerFolder(readOnly, root / "home" / "tessaline").Folder,
            root / "home" / "tessaline");
  // The user's folder exists but is read-only, a different problem from the next case, where its
  // parent refuses to let it be made.
  const TPlayerPlace unwritable = ChoosePlayerFolder(readOnly, root / "mine");
  EXPECT_NE(unwritable.Problem.find("'" + (root / "mine").string() + "' cannot be written"),
            std::string::npos)
      << unwritable.Problem;
  const TPlayerPlace unmade = ChoosePlayerFolder(readOnly, root / "mine" / "tessaline");
  EXPECT_NE(unmade.Problem.find("cannot be made: Permission denied"), std::string::npos)
      << unmade.Problem;
  EXPECT_EQ(ChoosePlayerFolder(readOnly, std::nullopt).Problem, "no home folder is known");
}

// Uses a failure that does not depend on permissions, so it also covers runs as root, where the
// test above is skipped.
TEST_F(ProgramFoldersTest, AUserFolderThatCannotBeMadeIsSaidEvenToRoot) {
  // The temporary stream closes at the end of the statement, leaving an ordinary file where a
  // parent folder is needed.
  std::ofstream(root / "a file") << "where the folder should be";
  const TDataPlace installed{root / "usr" / "share" / "games" / "tessaline",
                             TDataOrigin::Installed};
  const TPlayerPlace place = ChoosePlayerFolder(installed, root / "a file" / "tessaline");
  // The folder is still reported when it cannot be used, so a caller has to look at Problem and
  // not only at Folder.
  EXPECT_EQ(place.Folder, root / "a file" / "tessaline");
  EXPECT_NE(place.Problem.find("cannot be made: Not a directory"), std::string::npos)
      << place.Problem;
}

}  // namespace
