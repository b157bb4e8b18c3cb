// The shipped layout library (rules of every layout, deals that reach their minimum, lossless
// text round trip through the pack tool) and the data build that makes the data folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "datafiles/u_Encrypt.h"
#include "game/game.h"
#include "game/layout_file.h"
#include "platform/cp1252.h"
#include "platform/data_folder.h"
#include "platform/random.h"
#include "tools/data_builder.h"
#include "tools/data_sources.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

fs::path TempFolder(const std::string& what) {
  const fs::path folder = fs::temp_directory_path() / ("tessaline-" + what + "-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs a program with stdin and stdout redirected to files; its exit status.
int RunProgram(const std::vector<std::string>& args, const fs::path& in, const fs::path& out) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t streams;
  posix_spawn_file_actions_init(&streams);
  posix_spawn_file_actions_addopen(&streams, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&streams, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &streams, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&streams);
  int status = -1;
  if (spawned != 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// ---- The shipped library ----

class DataLibraryLayouts : public ::testing::Test {
 protected:
  // The layout library, stored once from the source tree as the data build stores it. (The
  // whole build would also need the generated pictures and sounds that its file list requires.)
  static void SetUpTestSuite() {
    Root = TempFolder("library");
    SetDataFolder(Root / "DATAS");
    std::vector<TDataProduct> products;
    for (const TSourceKind& kind : SourceKinds()) {
      if (kind.Folder == "layouts") kind.Produce(fs::path(TESSALINE_SOURCE_DIR) / "data" / "layouts", products);
    }
    for (TDataProduct& product : products) {
      TMemoryStream bytes(std::move(product.Plain));
      SaveScrambledStream(product.Name, DataFileSeed, bytes);
    }
    Names = ListDataFiles("LAYOUTS", ".lyb");
    for (std::string& name : Names) name.resize(name.size() - 4);
  }
  static void TearDownTestSuite() { fs::remove_all(Root); }

  void SetUp() override {
    Game = TGameModel{};
    Hooks = TRuleHooks{};
    SetDataFolder(Root / "DATAS");
  }

  static inline fs::path Root;
  static inline std::vector<std::string> Names;
};

TEST_F(DataLibraryLayouts, LibraryHoldsSmallLargeAndFullLayouts) {
  std::vector<int> sizes;
  for (const std::string& name : Names) {
    LoadLayout(name);
    sizes.push_back(Game.TileCount);
  }
  EXPECT_GE(Names.size(), 80u);
  EXPECT_GE(std::count_if(sizes.begin(), sizes.end(), [](int n) { return n > 228; }), 5);
  EXPECT_GE(*std::max_element(sizes.begin(), sizes.end()), 440);
  EXPECT_LE(*std::min_element(sizes.begin(), sizes.end()), 40);
  EXPECT_NE(std::find(Names.begin(), Names.end(), "Traditional"), Names.end());
}

TEST_F(DataLibraryLayouts, TraditionalIsTheClassicStack) {
  LoadLayout("Traditional");
  std::vector<int> perLayer(5, 0);
  for (int i = 1; i <= Game.TileCount; ++i) ++perLayer[static_cast<std::size_t>(Game.Tiles[i].Layer)];
  EXPECT_EQ(Game.TileCount, 144);
  EXPECT_EQ(perLayer, (std::vector<int>{87, 36, 16, 4, 1}));
  // The top tile sits on the middle of the 2 x 2 layer, half a tile in both ways.
  const TTile& top = Game.Tiles[Game.TileCount];
  for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
    const int below = Game.Grid.At(top.X + dx, top.Y + dy, 3).Tile;
    EXPECT_EQ(Game.Grid.At(top.X + dx, top.Y + dy, 3).Quarter, 4 - dx - 2 * dy) << "below tile " << below;
  }
}

TEST_F(DataLibraryLayouts, EveryLayoutIsEvenInsideTheBoardAndRestsOnTilesBelow) {
  for (const std::string& name : Names) {
    SCOPED_TRACE(name);
    LoadLayout(name);
    ASSERT_EQ(Game.LayoutName, name) << "fell back to the default layout";
    EXPECT_EQ(Game.TileCount % 2, 0);
    for (int i = 1; i <= Game.TileCount; ++i) {
      const TTile& t = Game.Tiles[i];
      ASSERT_TRUE(t.X >= 0 && t.X <= 31 && t.Y >= 0 && t.Y <= 17 && t.Layer >= 0 && t.Layer <= 8) << "tile " << i;
      for (int q = 0; q < 4; ++q) {
        const int x = t.X + q % 2, y = t.Y + q / 2;
        EXPECT_EQ(Game.Grid.At(x, y, t.Layer).Tile, i) << "tile " << i << " shares a cell";
        if (t.Layer > 0) {
          EXPECT_TRUE(Game.Grid.Occupied(x, y, t.Layer - 1)) << "tile " << i << " hangs over a gap";
        }
      }
    }
  }
}

TEST_F(DataLibraryLayouts, EveryDealReachesTheLayoutsMinimumOfMoves) {
  // One variant of each face list: standard, hidden faces at the three levels, sum of ten.
  constexpr std::uint8_t kVariants[] = {0, 6, 7, 8, 9};
  constexpr int kDealsPerVariant = 12;
  SetRandomSeed(97531);
  for (const std::string& name : Names) {
    SCOPED_TRACE(name);
    LoadLayout(name);
    EXPECT_GT(Game.MinStartMoves, 0) << "a deal may start without a move";
    for (const std::uint8_t variant : kVariants) {
      Game.VariantCode = variant;
      ApplyVariant();
      for (int deal = 0; deal < kDealsPerVariant; ++deal) {
        NewGame();
        ASSERT_GE(Game.MovesAvailable, Game.MinStartMoves) << "variant " << int(variant);
      }
    }
  }
}

TEST_F(DataLibraryLayouts, DecodeThenEncodeGivesTheSameFile) {
  const fs::path copies = Root / "copies";
  fs::create_directories(copies);
  const fs::path text = Root / "layout.txt", none = Root / "none", out = Root / "out";
  WriteFile(none, "");
  for (const std::string& name : Names) {
    SCOPED_TRACE(name);
    const std::string utf8 = Cp1252ToUtf8(name);
    ASSERT_EQ(RunProgram({TESSALINE_PACK_TOOL, "layout", "decode", (Root / "DATAS").string(), utf8}, none, text), 0);
    ASSERT_EQ(RunProgram({TESSALINE_PACK_TOOL, "layout", "encode", copies.string(), utf8}, text, out), 0);
    EXPECT_EQ(ReadFile(copies / "LAYOUTS" / (utf8 + ".lyb")), ReadFile(Root / "DATAS" / "LAYOUTS" / (utf8 + ".lyb")));
  }
}

// ---- The data build ----

constexpr std::string_view kTinyLayout = "min-start-moves 1\nlayer 0\n@=@=@=\n======\n";

class DataLibraryBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    Root = TempFolder(std::string("build-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Sources = Root / "data", Datas = Root / "DATAS", Record = Root / "record.txt";
    WriteFile(Sources / "files" / "Langs" / "GAME.txt", "Grüße\nzweite Zeile\r\n");
    WriteFile(Sources / "files" / "Sounds" / "Default_Clack.Q7V", std::string("RIFF\r\n\0\xFF", 8));
    WriteFile(Sources / "files" / ".GAME.txt.swp", "editor state");
    WriteFile(Sources / "layouts" / "Tiny Row.txt", std::string(kTinyLayout));
    WriteFile(Sources / "filelist.txt", "# required\nLAYOUTS\\Tiny Row.lyb\n\n  Langs\\GAME.txt  \n");
  }
  void TearDown() override { fs::remove_all(Root); }

  TDataBuildResult Build() { return BuildDataFolder(Sources, Datas, Record); }

  std::string Plain(const std::string& name) {
    const std::unique_ptr<TMemoryStream> plain = LoadScrambledStream(name, DataFileSeed);
    return {plain->Bytes.begin(), plain->Bytes.end()};
  }

  // Sets every built file's time stamp far back, so that a rewrite shows.
  void AgeOutputs() {
    for (const auto& entry : fs::recursive_directory_iterator(Datas))
      if (entry.is_regular_file()) fs::last_write_time(entry.path(), fs::file_time_type::clock::now() - std::chrono::hours(240));
  }

  std::vector<fs::path> RecentOutputs() {
    std::vector<fs::path> recent;
    for (const auto& entry : fs::recursive_directory_iterator(Datas))
      if (entry.is_regular_file() && entry.last_write_time() > fs::file_time_type::clock::now() - std::chrono::hours(1))
        recent.push_back(fs::relative(entry.path(), Datas));
    return recent;
  }

  fs::path Root, Sources, Datas, Record;
};

TEST_F(DataLibraryBuild, StoresEachKindScrambledUnderItsOwnName) {
  Build();
  EXPECT_EQ(Plain("Langs\\GAME.txt"), "Gr\xFC\xDF" "e\r\nzweite Zeile\r\n");
  EXPECT_EQ(Plain("Sounds\\Default_Clack.Q7V"), std::string("RIFF\r\n\0\xFF", 8));
  EXPECT_NE(ReadFile(Datas / "Sounds" / "Default_Clack.Q7V"), std::string("RIFF\r\n\0\xFF", 8)) << "stored plain";
  const std::string lyb = Plain("LAYOUTS\\Tiny Row.lyb");
  const TLayoutFile layout = ParseLayoutFile(TMemoryStream(std::vector<std::uint8_t>(lyb.begin(), lyb.end())), "Tiny Row");
  EXPECT_EQ(layout.Positions.size(), 3u);
  EXPECT_EQ(layout.MinStartMoves, 1);
  EXPECT_FALSE(fs::exists(Datas / ".GAME.txt.swp"));
  EXPECT_FALSE(fs::exists(Datas / "files"));
}

TEST_F(DataLibraryBuild, FileListGivesItsCountFirstAndEveryListedFileExists) {
  Build();
  TStringList list;
  LoadScrambledList("FILELIST.TXT", DataFileSeed, list);
  ASSERT_EQ(list.Lines, (std::vector<std::string>{"2", "LAYOUTS\\Tiny Row.lyb", "Langs\\GAME.txt"}));
  for (std::size_t n = 1; n < list.Count(); ++n) EXPECT_TRUE(DataFileExists(list.Lines[n])) << list.Lines[n];
}

TEST_F(DataLibraryBuild, GeneratedTreesJoinTheSourcesAndClashesAreNamed) {
  const fs::path drawn = Root / "drawn";
  WriteFile(drawn / "files" / "TileSets" / "MahJongg.crd", "41\n");
  const TDataBuildResult result = BuildDataFolder(Sources, Datas, Record, {drawn});
  EXPECT_EQ(Plain("TileSets\\MahJongg.crd"), "41\r\n");
  EXPECT_EQ(Plain("Langs\\GAME.txt").substr(0, 2), "Gr");
  WriteFile(drawn / "files" / "langs" / "game.TXT", "a second source of one name\n");
  EXPECT_THROW(BuildDataFolder(Sources, Datas, Record, {drawn}), EDataBuildError);
}

TEST_F(DataLibraryBuild, RebuildRewritesOnlyTheChangedSource) {
  Build();
  AgeOutputs();
  const TDataBuildResult same = Build();
  EXPECT_TRUE(same.Written.empty());
  EXPECT_TRUE(RecentOutputs().empty());

  WriteFile(Sources / "layouts" / "Tiny Row.txt", "min-start-moves 2\nlayer 0\n@=@=@=\n======\n");
  const TDataBuildResult changed = Build();
  EXPECT_EQ(changed.Written, (std::vector<std::string>{"LAYOUTS\\Tiny Row.lyb"}));
  EXPECT_EQ(RecentOutputs(), (std::vector<fs::path>{fs::path("LAYOUTS") / "Tiny Row.lyb"}));
  EXPECT_EQ(Plain("LAYOUTS\\Tiny Row.lyb").back(), '\x02');
}

TEST_F(DataLibraryBuild, PlayerFilesAndForeignFilesSurviveRebuilds) {
  const std::vector<std::string> playerFiles = {"GAME.CFG", "FIRSTINT.CFG", "FavList.lst", "HiScore/Tiny Row.hi",
                                                "SAVED/LASTGAME.SVE", "Music/Mine.ogg"};
  for (const std::string& file : playerFiles) WriteFile(Datas / file, "the player's " + file);
  Build();
  fs::remove(Sources / "files" / "Sounds" / "Default_Clack.Q7V");
  const TDataBuildResult rebuilt = Build();
  EXPECT_EQ(rebuilt.Removed, (std::vector<std::string>{"Sounds\\Default_Clack.Q7V"}));
  EXPECT_FALSE(fs::exists(Datas / "Sounds" / "Default_Clack.Q7V"));
  for (const std::string& file : playerFiles) EXPECT_EQ(ReadFile(Datas / file), "the player's " + file) << file;
}

struct TBadSource {
  const char* Name;
  std::string Path;  // below the source root
  std::string Content;
  std::vector<std::string> Message;  // parts the error names
};

TEST_F(DataLibraryBuild, BadSourcesStopTheBuildNamingFileAndLineBeforeAnythingIsWritten) {
  const std::vector<TBadSource> cases = {
      {"text Windows-1252 cannot hold", "files/Langs/SPLASH.txt", "fine\nticked \xE2\x9C\x93\n",
       {"SPLASH.txt", "line 2", "Windows-1252"}},
      {"text that is not UTF-8", "files/Info/info.txt", "one\ntwo\nthr\xFF" "ee\n", {"info.txt", "line 3"}},
      {"malformed layout", "layouts/Broken.txt", "min-start-moves 1\nlayer 0\n@=@=\n=x==\n", {"Broken.txt", "line 4"}},
      {"layout source of another kind", "layouts/Notes.md", "text", {"Notes.md", "not a layout source"}},
      {"player's file", "files/GAME.CFG", "0\n", {"GAME.CFG", "player"}},
      {"player's folder", "files/hiscore/Tiny Row.hi", "0\n", {"Tiny Row.hi", "player"}},
      {"two sources of one name", "files/layouts/tiny row.LYB", "x", {"Tiny Row.txt", "tiny row.LYB", "both"}},
      {"required file without source", "filelist.txt", "LAYOUTS\\Tiny Row.lyb\nLangs\\SPLASH.txt\n",
       {"filelist.txt", "line 2", "Langs\\SPLASH.txt"}},
      {"required name outside the folder", "filelist.txt", "# list\n..\\secret.txt\n", {"filelist.txt", "line 2"}},
      {"required file listed twice", "filelist.txt", "Langs\\GAME.txt\nLANGS\\game.TXT\n", {"line 2", "twice"}},
  };
  Build();
  AgeOutputs();
  const std::string goodList = ReadFile(Sources / "filelist.txt");
  for (const TBadSource& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteFile(Sources / c.Path, c.Content);
    try {
      Build();
      ADD_FAILURE() << "the build went through";
    } catch (const EDataBuildError& error) {
      for (const std::string& part : c.Message) EXPECT_NE(std::string(error.what()).find(part), std::string::npos) << error.what();
    }
    if (c.Path == "filelist.txt")
      WriteFile(Sources / c.Path, goodList);
    else
      fs::remove(Sources / c.Path);
  }
  EXPECT_TRUE(RecentOutputs().empty());
  EXPECT_TRUE(Build().Written.empty());
}

}  // namespace
