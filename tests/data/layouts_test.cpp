// The shipped layout library: the rules of every layout, deals that reach their minimum, and
// the lossless text round trip through the pack tool.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "datafiles/u_Encrypt.h"
#include "game/game.h"
#include "game/layout_file.h"
#include "platform/cp1252.h"
#include "platform/data_folder.h"
#include "platform/random.h"
#include "tests/support/data_files.h"
#include "tools/data_sources.h"

// Stores the source tree's layouts once in a temporary folder, then checks them through the game's
// own loader and through the pack tool run as a separate process. The suite's set-up fills the
// shared Root and Names, and the tests walk over Names. Loading a layout overwrites the global
// Game, so each check reads Game before the next load. The round trip compares files on disk
// instead and uses Game for nothing.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// Runs a program with stdin and stdout redirected to files; its exit status.
int RunProgram(const std::vector<std::string>& args, const fs::path& in, const fs::path& out) {
  // The pointers borrow the strings in args, which outlive the spawn, and the null entry marks the
  // end of the array.
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t streams;
  // These opens take place in the child only, so the test's own stdin and stdout stay as they are.
  // Truncating the output keeps a shorter text from ending in the remains of a longer one.
  posix_spawn_file_actions_init(&streams);
  posix_spawn_file_actions_addopen(&streams, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&streams, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &streams, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&streams);
  int status = -1;
  // A failed start and a death by signal both give -1, so neither can pass for exit status 0.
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
      if (kind.Folder == "layouts")
        kind.Produce(fs::path(TESSALINE_SOURCE_DIR) / "data" / "layouts", products);
    }
    for (TDataProduct& product : products) {
      // Moves the bytes out of the product, which keeps only its name for the save below.
      TMemoryStream bytes(std::move(product.Plain));
      SaveScrambledStream(product.Name, DataFileSeed, bytes);
    }
    Names = ListDataFiles("LAYOUTS", ".lyb");
    // Drops the four characters of ".lyb", since LoadLayout takes the bare name.
    for (std::string& name : Names) name.resize(name.size() - 4);
  }
  static void TearDownTestSuite() { fs::remove_all(Root); }

  void SetUp() override {
    ResetGameState();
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
  for (int i = 1; i <= Game.TileCount; ++i)
    ++perLayer[static_cast<std::size_t>(Game.Tiles[i].Layer)];
  EXPECT_EQ(Game.TileCount, 144);
  // The layers add up to the whole set: 87 + 36 + 16 + 4 + 1 = 144.
  EXPECT_EQ(perLayer, (std::vector<int>{87, 36, 16, 4, 1}));
  // The top tile sits on the middle of the 2 x 2 layer, half a tile in both ways.
  const TTile& top = Game.Tiles[Game.TileCount];
  for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
    const int below = Game.Grid.At(top.X + dx, top.Y + dy, 3).Tile;
    // Each cell under the top tile belongs to a different tile and is that tile's inward corner:
    // offset (0, 0) expects quarter 4, (1, 0) quarter 3, (0, 1) quarter 2 and (1, 1) quarter 1.
    EXPECT_EQ(Game.Grid.At(top.X + dx, top.Y + dy, 3).Quarter, 4 - dx - 2 * dy)
        << "below tile " << below;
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
      // A tile covers two cells each way, so X 31 reaches column 32 and Y 17 reaches row 18.
      // Stopping here keeps a bad position from being used in the grid lookups below.
      ASSERT_TRUE(t.X >= 0 && t.X <= 31 && t.Y >= 0 && t.Y <= 17 && t.Layer >= 0 && t.Layer <= 8)
          << "tile " << i;
      // q runs through the tile's four cells: 0 to 3 give the offsets (0, 0), (1, 0), (0, 1) and
      // (1, 1). A cell names one tile, so if two tiles claim it, at least one of them fails.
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
  // A fixed seed, so that a failing deal can be met again on the next run.
  SetRandomSeed(97531);
  for (const std::string& name : Names) {
    SCOPED_TRACE(name);
    LoadLayout(name);
    EXPECT_GT(Game.MinStartMoves, 0) << "a deal may start without a move";
    for (const std::uint8_t variant : kVariants) {
      Game.VariantCode = variant;
      // The variant must be applied before the deals; each layout then gets 5 x 12 = 60 of them.
      ApplyVariant();
      for (int deal = 0; deal < kDealsPerVariant; ++deal) {
        NewGame();
        ASSERT_GE(Game.MovesAvailable, Game.MinStartMoves) << "variant " << int(variant);
      }
    }
  }
}

TEST_F(DataLibraryLayouts, DecodeThenEncodeGivesTheSameFile) {
  // The encoder writes to a folder of its own, so the stored originals stay untouched for the
  // comparison.
  const fs::path copies = Root / "copies";
  fs::create_directories(copies);
  const fs::path text = Root / "layout.txt", none = Root / "none", out = Root / "out";
  WriteFile(none, "");
  for (const std::string& name : Names) {
    SCOPED_TRACE(name);
    // The game's names are Windows-1252, while the tool's arguments and the file paths here take
    // UTF-8.
    const std::string utf8 = Cp1252ToUtf8(name);
    ASSERT_EQ(RunProgram({TESSALINE_PACK_TOOL, "layout", "decode", (Root / "DATAS").string(), utf8},
                         none, text),
              0);
    ASSERT_EQ(
        RunProgram({TESSALINE_PACK_TOOL, "layout", "encode", copies.string(), utf8}, text, out), 0);
    EXPECT_EQ(ReadFile(copies / "LAYOUTS" / (utf8 + ".lyb")),
              ReadFile(Root / "DATAS" / "LAYOUTS" / (utf8 + ".lyb")));
  }
}

}  // namespace
