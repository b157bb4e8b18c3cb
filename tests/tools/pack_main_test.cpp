// The modder's pack tool run as a program, and the layout text form it converts layouts through.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "datafiles/u_Encrypt.h"
#include "game/layout_file.h"
#include "platform/data_folder.h"
#include "tests/support/test_folder.h"
#include "tools/layout_text.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

TLayoutFile Layout(std::vector<TLayoutPosition> positions, std::uint8_t minStartMoves = 0) {
  TLayoutFile layout;
  layout.Positions = std::move(positions);
  layout.MinStartMoves = minStartMoves;
  return layout;
}

std::vector<std::uint8_t> LybBytes(const TLayoutFile& layout) { return EncodeLayoutFile(layout).Bytes; }

// ---- The text form ----

struct TRoundTripCase {
  const char* Name;
  TLayoutFile Layout;
  bool NeedsOrderSection;
};

TEST(PackLayoutText, LayoutToTextAndBackKeepsEveryRecordInOrder) {
  const std::vector<TRoundTripCase> cases = {
      {"one tile", Layout({{0, 0, 0}}), false},
      {"half offsets over three layers, reading order",
       Layout({{0, 0, 0}, {2, 0, 0}, {5, 0, 0}, {1, 2, 0}, {4, 3, 0}, {1, 0, 1}, {2, 1, 2}}, 3), false},
      {"same tiles, records shuffled",
       Layout({{2, 1, 2}, {4, 3, 0}, {0, 0, 0}, {1, 0, 1}, {5, 0, 0}, {1, 2, 0}, {2, 0, 0}}, 3), true},
      {"upper layer first", Layout({{1, 1, 1}, {0, 0, 0}, {2, 0, 0}}), true},
      {"extremes of the board", Layout({{31, 17, 8}, {0, 0, 0}, {31, 0, 0}, {0, 17, 4}}, 255), true},
  };
  for (const TRoundTripCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string text = LayoutToText(c.Layout);
    EXPECT_EQ(text.find("order") != std::string::npos, c.NeedsOrderSection) << text;
    EXPECT_EQ(LybBytes(LayoutFromText(text)), LybBytes(c.Layout)) << text;
  }
}

TEST(PackLayoutText, DrawsEachLayerOnTheCommonGrid) {
  const TLayoutFile layout = Layout({{0, 0, 0}, {2, 0, 0}, {1, 2, 0}, {1, 1, 2}}, 2);
  EXPECT_EQ(LayoutToText(layout),
            "# Tessaline layout: '@' is a tile's top-left cell, '=' the rest of the tile, '.' an empty cell.\n"
            "min-start-moves 2\n"
            "\nlayer 0\n"
            "@=@=\n"
            "====\n"
            ".@=.\n"
            ".==.\n"
            "\nlayer 2\n"
            "....\n"
            ".@=.\n"
            ".==.\n"
            "....\n");
}

TEST(PackLayoutText, HandDrawnTextNumbersTilesInReadingOrder) {
  const std::string text =
      "# a hand-made layout\r\n"
      "MIN-START-MOVES 4   \r\n"
      "\r\n"
      "layer 0\r\n"
      "..@=@=\r\n"
      "@===== \r\n"
      "==.@=.\r\n"
      "# the next row closes the tile at column 3\r\n"
      "...==.\r\n"
      "  layer 3\r\n"
      "@=\r\n"
      "==";
  const TLayoutFile layout = LayoutFromText(text);
  const std::vector<TLayoutPosition> expected = {{2, 0, 0}, {4, 0, 0}, {0, 1, 0}, {3, 2, 0}, {0, 0, 3}};
  EXPECT_EQ(layout.Positions, expected);
  EXPECT_EQ(layout.MinStartMoves, 4);
}

TEST(PackLayoutText, AnOrderSectionNumbersTheTiles) {
  const TLayoutFile layout = LayoutFromText(
      "min-start-moves 0\nlayer 0\n@=@=\n====\nlayer 1\n.@=.\n.==.\norder\n1,0,1   2,0,0\n0,0,0\n");
  const std::vector<TLayoutPosition> expected = {{1, 0, 1}, {2, 0, 0}, {0, 0, 0}};
  EXPECT_EQ(layout.Positions, expected);
}

// A text of `count` tiles side by side over as many layers as they need.
std::string CrowdedText(int count) {
  std::string text = "min-start-moves 0\n";
  for (int layer = 0; count > 0; ++layer) {
    text += "layer " + std::to_string(layer) + "\n";
    for (int row = 0; row < 9; ++row) {
      const int here = std::min(count, 16);
      count -= here;
      std::string top, bottom;
      for (int n = 0; n < 16; ++n) {
        top += n < here ? "@=" : "..";
        bottom += n < here ? "==" : "..";
      }
      text += top + "\n" + bottom + "\n";
    }
  }
  return text;
}

struct TMalformedCase {
  const char* Name;
  std::string Text;
  int Line;
  const char* Reason;
};

TEST(PackLayoutText, RefusesMalformedTextNamingTheLine) {
  const std::string head = "min-start-moves 0\nlayer 0\n";
  const std::vector<TMalformedCase> cases = {
      {"empty text", "", 1, "no 'min-start-moves N'"},
      {"rows before any header", "@=\n==\n", 1, "expected 'min-start-moves N'"},
      {"layer before the header", "layer 0\n@=\n==\n", 1, "before the first layer"},
      {"rows before a layer", "min-start-moves 1\n@=\n==\n", 2, "expected 'layer L'"},
      {"min-start-moves too large", "min-start-moves 256\n", 1, "0 to 255"},
      {"min-start-moves not a number", "min-start-moves few\n", 1, "not 'few'"},
      {"min-start-moves after a layer", head + "@=\n==\nmin-start-moves 2\n", 5, "once, before the first layer"},
      {"layer out of range", "min-start-moves 0\nlayer 9\n@=\n==\n", 2, "0 to 8"},
      {"layers out of order", head + "@=\n==\nlayer 0\n@=\n==\n", 5, "ascending order"},
      {"layer without rows", head + "layer 1\n@=\n==\n", 2, "has no rows"},
      {"bad character", head + "@=x.\n==..\n", 3, "bad character 'x' at column 2"},
      {"byte outside ASCII", head + "@=\n=\xC3\n", 4, "byte 0xC3 at column 1"},
      {"space inside a row", head + "@= @=\n== ==\n", 3, "bad character byte 0x20 at column 2"},
      {"rows of different widths", head + "@=..\n==.\n", 4, "3 cells wide, but the first row of layer 0 is 4"},
      {"row too wide", head + std::string(30, '.') + "..@=\n" + std::string(30, '.') + "..==\n", 3, "34 cells wide, more than 33"},
      {"too many rows", head + "@=\n==\n" + [] { std::string rows; for (int i = 0; i < 18; ++i) rows += "..\n"; return rows; }(), 22, "more than 19 rows"},
      {"tile missing its bottom row", head + "..@=\n....\n", 4, "not a full 2 x 2 block: column 2 of this row is '.'"},
      {"tile in the last row", head + "....\n..@=\n", 4, "has no row below it"},
      {"tile at the end of its row", head + ".@\n.=\n", 3, "runs past the end of its row"},
      {"stray rest cell", head + "@=.\n===\n", 4, "'=' at column 2 belongs to no tile"},
      {"corner inside a tile", head + "@@=\n===\n", 3, "'@' at column 1 lies inside the tile at column 0, row 0"},
      {"tiles overlapping by a quarter", head + ".@=\n@==\n==.\n", 4,
       "the tile at column 0, row 1 of layer 0 overlaps the tile at column 1, row 0 of layer 0"},
      {"no tiles drawn", head + "....\n....\n", 4, "no tile positions"},
      {"more than 452 tiles", CrowdedText(453), 77, "453 tile positions, more than 452"},
      {"order before the layers", "min-start-moves 0\norder\n", 2, "follows the layers"},
      {"order with entries on its own line", head + "@=\n==\norder 0,0,0\n", 5, "start on the next line"},
      {"order entry malformed", head + "@=\n==\norder\n0;0;0\n", 6, "'0;0;0' is not column,row,layer"},
      {"order entry with too few numbers", head + "@=\n==\norder\n0,0\n", 6, "'0,0' is not column,row,layer"},
      {"order names an empty cell", head + "@=@=\n====\norder\n2,0,0 1,0,0\n", 6, "no tile has its '@' at column 1, row 0"},
      {"order lists a tile twice", head + "@=@=\n====\norder\n2,0,0\n2,0,0\n", 7, "listed twice"},
      {"order leaves a tile out", head + "@=@=\n====\norder\n2,0,0\n", 5,
       "lists 1 of 2 tiles; it leaves out the tile at column 0, row 0 of layer 0"},
      {"layer after the order", head + "@=\n==\norder\n0,0,0\nlayer 1\n@=\n==\n", 7, "before the order section"},
  };
  for (const TMalformedCase& c : cases) {
    SCOPED_TRACE(c.Name);
    try {
      LayoutFromText(c.Text);
      ADD_FAILURE() << "accepted";
    } catch (const ELayoutTextError& error) {
      EXPECT_EQ(error.Line(), c.Line) << error.what();
      EXPECT_EQ(std::string(error.what()).rfind("line " + std::to_string(c.Line) + ": ", 0), 0u) << error.what();
      EXPECT_NE(std::string(error.what()).find(c.Reason), std::string::npos) << error.what();
    }
  }
}

TEST(PackLayoutText, RefusesToDrawALayoutThatCannotBePlayed) {
  for (const TLayoutFile& layout : {Layout({}), Layout({{0, 0, 0}, {1, 1, 0}}), Layout({{32, 0, 0}})}) {
    EXPECT_THROW(LayoutToText(layout), ELayoutError);
  }
}

// ---- The tool as a program ----

struct TRun {
  int Status = -1;
  std::string Out, Err;
};

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWhole(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string AsText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Each test gets a folder holding the data folder, a folder beside it that the tool must never
// touch, and the files of the tool's standard streams.
class PackTool : public ::testing::Test {
 protected:
  void SetUp() override {
    Root = FreshTestFolder("tessaline-pack");
    Datas = Root / "DATAS";
    Victim = Root / "outside" / "victim";
    fs::create_directories(Datas);
    fs::create_directories(Root / "outside");
    WriteWhole(Victim, "untouched");
  }
  void TearDown() override { fs::remove_all(Root); }

  TRun Run(const std::vector<std::string>& args, std::string_view input = {}) {
    const fs::path in = Root / "stdin", out = Root / "stdout", err = Root / "stderr";
    WriteWhole(in, input);
    std::vector<std::string> words = {TESSALINE_PACK_TOOL};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t streams;
    posix_spawn_file_actions_init(&streams);
    posix_spawn_file_actions_addopen(&streams, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&streams, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&streams, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &streams, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&streams);
    TRun run;
    if (spawned != 0) {
      ADD_FAILURE() << "cannot start " << argv[0];
      return run;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Out = ReadWhole(out);
    run.Err = ReadWhole(err);
    return run;
  }

  // Every file below the test folder except the tool's standard streams.
  std::set<fs::path> Files() const {
    std::set<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(Root)) {
      const fs::path name = entry.path().filename();
      if (name != "stdin" && name != "stdout" && name != "stderr") files.insert(entry.path());
    }
    return files;
  }

  fs::path Root, Datas, Victim;
};

TEST_F(PackTool, PackThenUnpackGivesBackEveryByte) {
  std::string plain = "line one\r\nline two\rNUL:";
  plain += std::string("\0\0\r\n\n", 5);
  for (int b = 0; b < 256; ++b) plain += static_cast<char>(b);
  const TRun pack = Run({"pack", Datas.string(), "Sounds\\Default_Button.Q7V"}, plain);
  ASSERT_EQ(pack.Status, 0) << pack.Err;

  const std::string stored = ReadWhole(Datas / "Sounds" / "Default_Button.Q7V");
  EXPECT_EQ(stored.size(), plain.size());
  EXPECT_NE(stored, plain);
  SetDataFolder(Datas);
  TMemoryStream loaded;
  LoadScrambledIntoStream("SOUNDS\\default_button.q7v", DataFileSeed, loaded);
  EXPECT_EQ(AsText(loaded.Bytes), plain);

  const TRun unpack = Run({"unpack", Datas.string(), "sounds\\DEFAULT_BUTTON.q7v"});
  EXPECT_EQ(unpack.Status, 0) << unpack.Err;
  EXPECT_EQ(unpack.Out, plain);
}

TEST_F(PackTool, KeyIsTheSeedLessTheWeightedSumOfTheWindows1252Name) {
  const std::vector<std::pair<std::string, long long>> cases = {
      {"abc", DataFileSeed - 398LL},
      {"ABC", DataFileSeed - 398LL},
      {"\xC3\xA9", DataFileSeed - 0xE9LL},                  // é is one byte, not two
      {"a\xE2\x82\xAC", DataFileSeed - 65LL - 2 * 0x80LL},  // the euro sign is byte 0x80
  };
  for (const auto& [name, key] : cases) {
    const TRun run = Run({"key", name});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, std::to_string(key) + "\n") << name;
  }
}

TEST_F(PackTool, RefusesNamesThatLeaveTheDataFolderOrWindows1252) {
  const std::vector<std::vector<std::string>> commands = {{"pack"}, {"unpack"}, {"layout", "encode"}, {"layout", "decode"}};
  const std::vector<std::string> names = {
      "..\\outside\\victim", "..\\x", "Sounds\\..\\..\\outside\\victim", "C:\\x", Victim.string(), "\xE6\x97\xA5", "\xFF"};
  const std::set<fs::path> before = Files();
  for (const auto& command : commands) {
    for (const std::string& name : names) {
      SCOPED_TRACE(command.back() + " " + name);
      std::vector<std::string> args = command;
      args.insert(args.end(), {Datas.string(), name});
      const TRun run = Run(args, "min-start-moves 0\nlayer 0\n@=\n==\n");
      EXPECT_EQ(run.Status, 1);
      EXPECT_NE(run.Err.find("refused"), std::string::npos) << run.Err;
      EXPECT_EQ(run.Out, "");
    }
  }
  // Reading only: a name that a faulty resolver would take to the system's files.
  const TRun passwd = Run({"unpack", Datas.string(), "/etc/passwd"});
  EXPECT_EQ(passwd.Status, 1);
  EXPECT_NE(passwd.Err.find("'/etc/passwd' is refused: it is an absolute path"), std::string::npos) << passwd.Err;
  EXPECT_EQ(passwd.Out, "");

  EXPECT_EQ(Files(), before);
  EXPECT_EQ(ReadWhole(Victim), "untouched");
}

TEST_F(PackTool, LayoutNamesHoldNoFolder) {
  for (const std::string name : {"", "Sub\\Mine", "Sub/Mine"}) {
    const TRun run = Run({"layout", "encode", Datas.string(), name}, "min-start-moves 0\nlayer 0\n@=\n==\n");
    EXPECT_EQ(run.Status, 1) << name;
    EXPECT_NE(run.Err.find("without folder"), std::string::npos) << run.Err;
  }
  EXPECT_TRUE(fs::is_empty(Datas));
}

TEST_F(PackTool, ShowsUsageOnWrongArguments) {
  const std::vector<std::vector<std::string>> cases = {
      {}, {"key"}, {"key", "a", "b"}, {"unpack", "DATAS"}, {"pack", "a", "b", "c"}, {"layout", "decode", "DATAS"},
      {"layout", "draw", "DATAS", "x"}, {"frobnicate", "a", "b"}};
  for (const auto& args : cases) {
    const TRun run = Run(args);
    EXPECT_EQ(run.Status, 2) << ::testing::PrintToString(args);
    EXPECT_NE(run.Err.find("usage:"), std::string::npos) << run.Err;
  }
}

TEST_F(PackTool, ErrorsNameTheFileAndTheReason) {
  const TRun missing = Run({"unpack", Datas.string(), "Langs\\GAME.txt"});
  EXPECT_EQ(missing.Status, 1);
  EXPECT_NE(missing.Err.find("'Langs\\GAME.txt': no such data file"), std::string::npos) << missing.Err;

  const std::string noFolder = (Root / "nowhere").string();
  const TRun pack = Run({"pack", noFolder, "GAME.CFG"}, "x");
  EXPECT_EQ(pack.Status, 1);
  EXPECT_NE(pack.Err.find("'" + noFolder + "' is not a folder"), std::string::npos) << pack.Err;
  EXPECT_FALSE(fs::exists(Root / "nowhere"));

  SetDataFolder(Datas);
  WriteDataFile("LAYOUTS\\Short.lyb", {1, 0, 2});
  const TRun damaged = Run({"layout", "decode", Datas.string(), "Short"});
  EXPECT_EQ(damaged.Status, 1);
  EXPECT_NE(damaged.Err.find("LAYOUTS\\Short.lyb"), std::string::npos) << damaged.Err;
}

TEST_F(PackTool, LayoutDecodeThenEncodeGivesTheIdenticalFile) {
  const TLayoutFile layout = Layout({{4, 3, 0}, {0, 0, 0}, {1, 0, 1}, {2, 0, 0}, {1, 2, 0}, {2, 1, 2}}, 7);
  SetDataFolder(Datas);
  TMemoryStream plain = EncodeLayoutFile(layout);
  SaveScrambledStream("LAYOUTS\\Mine.lyb", DataFileSeed, plain);
  const std::string original = ReadWhole(Datas / "LAYOUTS" / "Mine.lyb");

  const TRun decode = Run({"layout", "decode", Datas.string(), "mine"});
  ASSERT_EQ(decode.Status, 0) << decode.Err;
  EXPECT_EQ(decode.Out, LayoutToText(layout));
  fs::remove(Datas / "LAYOUTS" / "Mine.lyb");

  const TRun encode = Run({"layout", "encode", Datas.string(), "Mine"}, decode.Out);
  ASSERT_EQ(encode.Status, 0) << encode.Err;
  EXPECT_EQ(ReadWhole(Datas / "LAYOUTS" / "Mine.lyb"), original);
}

TEST_F(PackTool, LayoutEncodeRefusesMalformedTextAndKeepsTheOldFile) {
  SetDataFolder(Datas);
  TMemoryStream plain = EncodeLayoutFile(Layout({{0, 0, 0}}));
  SaveScrambledStream("LAYOUTS\\Mine.lyb", DataFileSeed, plain);
  const std::string original = ReadWhole(Datas / "LAYOUTS" / "Mine.lyb");
  const std::set<fs::path> before = Files();

  const TRun run = Run({"layout", "encode", Datas.string(), "Mine"}, "min-start-moves 0\nlayer 0\n@=@=\n==.=\n");
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Err.find("'LAYOUTS\\Mine.lyb' is refused: line 4: the tile at column 2, row 0 of layer 0 is not a full"),
            std::string::npos)
      << run.Err;
  EXPECT_EQ(ReadWhole(Datas / "LAYOUTS" / "Mine.lyb"), original);
  EXPECT_EQ(Files(), before);
}

}  // namespace
