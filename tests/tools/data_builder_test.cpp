// The data build that makes the data folder from the sources.
#include "tools/data_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "datafiles/u_Encrypt.h"
#include "game/layout_file.h"
#include "platform/data_folder.h"
#include "tests/support/data_files.h"

namespace fs = std::filesystem;

namespace {

// ---- The data build ----

constexpr std::string_view kTinyLayout = "min-start-moves 1\nlayer 0\n@=@=@=\n======\n";

// Gives each test a small source tree in its own folder: a text, a binary sound, an editor's swap
// file, a layout and the list of required files. Tests build it, change sources or outputs, build
// again, and judge by the returned result, the unscrambled contents and the time stamps.
// AgeOutputs and RecentOutputs walk the output folder, so a build must have made it first.
class DataLibraryBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    Root = TempFolder(std::string("build-") +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Sources = Root / "data", Datas = Root / "DATAS", Record = Root / "record.txt";
    // One line ends in LF and the other in CRLF, so the build has both to deal with.
    WriteFile(Sources / "files" / "Langs" / "GAME.txt", "Grüße\nzweite Zeile\r\n");
    // The length is given because the literal holds a NUL, which would otherwise cut the string to
    // six bytes.
    WriteFile(Sources / "files" / "Sounds" / "Default_Clack.Q7V", std::string("RIFF\r\n\0\xFF", 8));
    WriteFile(Sources / "files" / ".GAME.txt.swp", "editor state");
    WriteFile(Sources / "layouts" / "Tiny Row.txt", std::string(kTinyLayout));
    // The comment, the blank line and the padded name test the list's reading; two names remain.
    WriteFile(Sources / "filelist.txt",
              "# required\nLAYOUTS\\Tiny Row.lyb\n\n  Langs\\GAME.txt  \n");
  }
  void TearDown() override { fs::remove_all(Root); }

  // Uses the same three paths on each call, so a second build in a test meets the outputs and the
  // record of the first.
  TDataBuildResult Build() { return BuildDataFolder(Sources, Datas, Record); }

  std::string Plain(const std::string& name) {
    const std::unique_ptr<TMemoryStream> plain = LoadScrambledStream(name, DataFileSeed);
    return {plain->Bytes.begin(), plain->Bytes.end()};
  }

  // Sets every built file's time stamp far back, so that a rewrite shows.
  void AgeOutputs() {
    for (const auto& entry : fs::recursive_directory_iterator(Datas))
      if (entry.is_regular_file())
        fs::last_write_time(entry.path(),
                            fs::file_time_type::clock::now() - std::chrono::hours(240));
  }

  std::vector<fs::path> RecentOutputs() {
    std::vector<fs::path> recent;
    // AgeOutputs sets stamps 240 hours back and the limit here is one hour, so a file written
    // during the test stands out clearly. The order of the walk is unspecified; the tests expect
    // one path at most.
    for (const auto& entry : fs::recursive_directory_iterator(Datas))
      if (entry.is_regular_file() &&
          entry.last_write_time() > fs::file_time_type::clock::now() - std::chrono::hours(1))
        recent.push_back(fs::relative(entry.path(), Datas));
    return recent;
  }

  fs::path Root, Sources, Datas, Record;
};

TEST_F(DataLibraryBuild, StoresEachKindScrambledUnderItsOwnName) {
  Build();
  // The two-byte UTF-8 letters become the single bytes FC and DF, the bare LF becomes CRLF and the
  // existing CRLF is not doubled. The literal is split because the e would be read as a further
  // hex digit of \xDF.
  EXPECT_EQ(Plain("Langs\\GAME.txt"),
            "Gr\xFC\xDF"
            "e\r\nzweite Zeile\r\n");
  EXPECT_EQ(Plain("Sounds\\Default_Clack.Q7V"), std::string("RIFF\r\n\0\xFF", 8));
  EXPECT_NE(ReadFile(Datas / "Sounds" / "Default_Clack.Q7V"), std::string("RIFF\r\n\0\xFF", 8))
      << "stored plain";
  const std::string lyb = Plain("LAYOUTS\\Tiny Row.lyb");
  const TLayoutFile layout =
      ParseLayoutFile(TMemoryStream(std::vector<std::uint8_t>(lyb.begin(), lyb.end())), "Tiny Row");
  // Each @ in the row @=@=@= starts one tile, which makes three positions.
  EXPECT_EQ(layout.Positions.size(), 3u);
  EXPECT_EQ(layout.MinStartMoves, 1);
  EXPECT_FALSE(fs::exists(Datas / ".GAME.txt.swp"));
  EXPECT_FALSE(fs::exists(Datas / "files"));
}

TEST_F(DataLibraryBuild, FileListGivesItsCountFirstAndEveryListedFileExists) {
  Build();
  TStringList list;
  LoadScrambledList("FILELIST.TXT", DataFileSeed, list);
  ASSERT_EQ(list.Lines,
            (std::vector<std::string>{"2", "LAYOUTS\\Tiny Row.lyb", "Langs\\GAME.txt"}));
  for (std::size_t n = 1; n < list.Count(); ++n)
    EXPECT_TRUE(DataFileExists(list.Lines[n])) << list.Lines[n];
}

TEST_F(DataLibraryBuild, GeneratedTreesJoinTheSourcesAndClashesAreNamed) {
  const fs::path drawn = Root / "drawn";
  WriteFile(drawn / "files" / "TileSets" / "MahJongg.crd", "41\n");
  const TDataBuildResult result = BuildDataFolder(Sources, Datas, Record, {drawn});
  EXPECT_EQ(Plain("TileSets\\MahJongg.crd"), "41\r\n");
  EXPECT_EQ(Plain("Langs\\GAME.txt").substr(0, 2), "Gr");
  // Differs from Langs\GAME.txt in letter case only, which must already count as the same name.
  WriteFile(drawn / "files" / "langs" / "game.TXT", "a second source of one name\n");
  EXPECT_THROW(BuildDataFolder(Sources, Datas, Record, {drawn}), EDataBuildError);
}

TEST_F(DataLibraryBuild, RebuildRewritesOnlyTheChangedSource) {
  Build();
  AgeOutputs();
  const TDataBuildResult same = Build();
  // The result and the time stamps are checked separately, so a file rewritten without being
  // reported fails too.
  EXPECT_TRUE(same.Written.empty());
  EXPECT_TRUE(RecentOutputs().empty());

  WriteFile(Sources / "layouts" / "Tiny Row.txt", "min-start-moves 2\nlayer 0\n@=@=@=\n======\n");
  const TDataBuildResult changed = Build();
  EXPECT_EQ(changed.Written, (std::vector<std::string>{"LAYOUTS\\Tiny Row.lyb"}));
  EXPECT_EQ(RecentOutputs(), (std::vector<fs::path>{fs::path("LAYOUTS") / "Tiny Row.lyb"}));
  // The stored layout ends with the minimum of start moves, so changing 1 to 2 in the source shows
  // in the last byte.
  EXPECT_EQ(Plain("LAYOUTS\\Tiny Row.lyb").back(), '\x02');
}

TEST_F(DataLibraryBuild, PlayerFilesAndForeignFilesSurviveRebuilds) {
  const std::vector<std::string> playerFiles = {"GAME.CFG",           "FIRSTINT.CFG",
                                                "FavList.lst",        "HiScore/Tiny Row.hi",
                                                "SAVED/LASTGAME.SVE", "Music/Mine.ogg"};
  // Written before the first build, so both builds run over a folder that already holds them.
  for (const std::string& file : playerFiles) WriteFile(Datas / file, "the player's " + file);
  Build();
  fs::remove(Sources / "files" / "Sounds" / "Default_Clack.Q7V");
  const TDataBuildResult rebuilt = Build();
  // Only the sound goes: an earlier build made it and its source is gone, while the player's files
  // never had a source.
  EXPECT_EQ(rebuilt.Removed, (std::vector<std::string>{"Sounds\\Default_Clack.Q7V"}));
  EXPECT_FALSE(fs::exists(Datas / "Sounds" / "Default_Clack.Q7V"));
  for (const std::string& file : playerFiles)
    EXPECT_EQ(ReadFile(Datas / file), "the player's " + file) << file;
}

struct TBadSource {
  const char* Name;
  std::string Path;  // below the source root
  std::string Content;
  std::vector<std::string> Message;  // parts the error names
};

// Puts one bad source at a time into a good tree, expects an error that names every listed part,
// and undoes the change so that the next case meets only its own fault.
TEST_F(DataLibraryBuild, BadSourcesStopTheBuildNamingFileAndLineBeforeAnythingIsWritten) {
  const std::vector<TBadSource> cases = {
      {"text Windows-1252 cannot hold",
       "files/Langs/SPLASH.txt",
       "fine\nticked \xE2\x9C\x93\n",
       {"SPLASH.txt", "line 2", "Windows-1252"}},
      {"text that is not UTF-8",
       "files/Info/info.txt",
       "one\ntwo\nthr\xFF"
       "ee\n",
       {"info.txt", "line 3"}},
      {"malformed layout",
       "layouts/Broken.txt",
       "min-start-moves 1\nlayer 0\n@=@=\n=x==\n",
       {"Broken.txt", "line 4"}},
      {"layout source of another kind",
       "layouts/Notes.md",
       "text",
       {"Notes.md", "not a layout source"}},
      {"player's file", "files/GAME.CFG", "0\n", {"GAME.CFG", "player"}},
      {"player's folder", "files/hiscore/Tiny Row.hi", "0\n", {"Tiny Row.hi", "player"}},
      {"two sources of one name",
       "files/layouts/tiny row.LYB",
       "x",
       {"Tiny Row.txt", "tiny row.LYB", "both"}},
      {"required file without source",
       "filelist.txt",
       "LAYOUTS\\Tiny Row.lyb\nLangs\\SPLASH.txt\n",
       {"filelist.txt", "line 2", "Langs\\SPLASH.txt"}},
      {"required name outside the folder",
       "filelist.txt",
       "# list\n..\\secret.txt\n",
       {"filelist.txt", "line 2"}},
      {"required file listed twice",
       "filelist.txt",
       "Langs\\GAME.txt\nLANGS\\game.TXT\n",
       {"line 2", "twice"}},
  };
  Build();
  // The good build is aged before the cases run, so an output rewritten by a failing build would
  // show as recent at the end.
  AgeOutputs();
  const std::string goodList = ReadFile(Sources / "filelist.txt");
  for (const TBadSource& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteFile(Sources / c.Path, c.Content);
    try {
      Build();
      ADD_FAILURE() << "the build went through";
    } catch (const EDataBuildError& error) {
      for (const std::string& part : c.Message)
        EXPECT_NE(std::string(error.what()).find(part), std::string::npos) << error.what();
    }
    // The list belongs to the good tree and gets its old text back; the other cases add a new
    // file, which is removed.
    if (c.Path == "filelist.txt")
      WriteFile(Sources / c.Path, goodList);
    else
      fs::remove(Sources / c.Path);
  }
  EXPECT_TRUE(RecentOutputs().empty());
  // With the sources restored, a build that finds nothing to write shows that the failures left
  // outputs and record matching.
  EXPECT_TRUE(Build().Written.empty());
}

}  // namespace
