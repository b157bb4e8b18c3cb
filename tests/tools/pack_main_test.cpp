// The modder's pack tool run as a program.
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
#include "tests/support/layout_fixture.h"
#include "tests/support/test_folder.h"
#include "tools/layout_text.h"

// POSIX leaves this declaration to the program. Passing it to posix_spawn gives the tool the same
// environment as the test.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// ---- The tool as a program ----

struct TRun {
  // Stays -1 when the tool cannot be started or is ended by a signal, which no normal exit code
  // from 0 to 255 can be mistaken for.
  int Status = -1;
  std::string Out, Err;
};

std::string ReadWhole(const fs::path& path) {
  // Binary mode keeps line ends and NULs as stored. A file that cannot be opened reads as an empty
  // string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWhole(const fs::path& path, std::string_view bytes) {
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // the next step, such as starting the tool, reads it.
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string AsText(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// Each test gets a folder holding the data folder, a folder beside it that the tool must never
// touch, and the files of the tool's standard streams.
class PackTool : public ::testing::Test {
 protected:
  void SetUp() override {
    Root = FreshTestFolder("tessaline-pack");
    Datas = Root / "DATAS";
    // Seen from the data folder this is ..\outside\victim, one of the names the refusal test
    // passes to the tool.
    Victim = Root / "outside" / "victim";
    fs::create_directories(Datas);
    fs::create_directories(Root / "outside");
    WriteWhole(Victim, "untouched");
  }
  void TearDown() override { fs::remove_all(Root); }

  // The streams are files and not pipes, so a large output cannot fill a pipe and block the tool
  // while the test waits for it. The input file is written even when empty, so a tool that reads
  // standard input meets its end at once.
  TRun Run(const std::vector<std::string>& args, std::string_view input = {}) {
    const fs::path in = Root / "stdin", out = Root / "stdout", err = Root / "stderr";
    WriteWhole(in, input);
    // posix_spawn does not search PATH, so the macro has to give the tool as a path.
    std::vector<std::string> words = {TESSALINE_PACK_TOOL};
    words.insert(words.end(), args.begin(), args.end());
    // These pointers lead into the strings of words, so words must not change before the spawn.
    // The null pointer marks the end of the list.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t streams;
    posix_spawn_file_actions_init(&streams);
    posix_spawn_file_actions_addopen(&streams, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&streams, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&streams, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    // The error number is the return value and errno is not used. Only when it is 0 does pid name
    // a child to wait for.
    const int spawned = posix_spawn(&pid, argv[0], &streams, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&streams);
    TRun run;
    if (spawned != 0) {
      ADD_FAILURE() << "cannot start " << argv[0];
      return run;
    }
    // The wait has to come before the output files are read, since until then the tool may still
    // be writing to them.
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Out = ReadWhole(out);
    run.Err = ReadWhole(err);
    return run;
  }

  // Every file below the test folder except the tool's standard streams.
  std::set<fs::path> Files() const {
    // Folders are entered too, so one left behind by the tool shows up. Only paths are compared,
    // which is why tests that care about contents read the file as well.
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
  // The explicit length keeps the NULs. Built from the literal alone the string would be empty,
  // because its first byte is a NUL.
  plain += std::string("\0\0\r\n\n", 5);
  for (int b = 0; b < 256; ++b) plain += static_cast<char>(b);
  const TRun pack = Run({"pack", Datas.string(), "Sounds\\Default_Button.Q7V"}, plain);
  ASSERT_EQ(pack.Status, 0) << pack.Err;

  const std::string stored = ReadWhole(Datas / "Sounds" / "Default_Button.Q7V");
  EXPECT_EQ(stored.size(), plain.size());
  EXPECT_NE(stored, plain);
  SetDataFolder(Datas);
  // The game's own loader has to read the packed file as well, which unpack alone could not show.
  // Both reads spell the name in other letter cases than pack did, so neither finding the file nor
  // its key may depend on case.
  TMemoryStream loaded;
  LoadScrambledIntoStream("SOUNDS\\default_button.q7v", DataFileSeed, loaded);
  EXPECT_EQ(AsText(loaded.Bytes), plain);

  const TRun unpack = Run({"unpack", Datas.string(), "sounds\\DEFAULT_BUTTON.q7v"});
  EXPECT_EQ(unpack.Status, 0) << unpack.Err;
  EXPECT_EQ(unpack.Out, plain);
}

// Each byte of the name is multiplied by its position, counted from 1, and abc is summed as ABC:
// 65 + 2 x 66 + 3 x 67 = 398. The byte 0xE9 is taken as it is and not turned into its capital
// 0xC9. The euro sign takes up one position, so its weight after the a is 2.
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
  const std::vector<std::vector<std::string>> commands = {
      {"pack"}, {"unpack"}, {"layout", "encode"}, {"layout", "decode"}};
  // The last two names fail on their characters: the first is valid UTF-8 for a character that
  // Windows-1252 lacks, the second is not UTF-8 at all.
  const std::vector<std::string> names = {
      "..\\outside\\victim", "..\\x", "Sounds\\..\\..\\outside\\victim", "C:\\x", Victim.string(),
      "\xE6\x97\xA5",        "\xFF"};
  const std::set<fs::path> before = Files();
  for (const auto& command : commands) {
    for (const std::string& name : names) {
      SCOPED_TRACE(command.back() + " " + name);
      std::vector<std::string> args = command;
      args.insert(args.end(), {Datas.string(), name});
      // The input is a well-formed layout, so encode has no reason to fail but the name.
      const TRun run = Run(args, "min-start-moves 0\nlayer 0\n@=\n==\n");
      EXPECT_EQ(run.Status, 1);
      EXPECT_NE(run.Err.find("refused"), std::string::npos) << run.Err;
      EXPECT_EQ(run.Out, "");
    }
  }
  // Reading only: a name that a faulty resolver would take to the system's files.
  const TRun passwd = Run({"unpack", Datas.string(), "/etc/passwd"});
  EXPECT_EQ(passwd.Status, 1);
  EXPECT_NE(passwd.Err.find("'/etc/passwd' is refused: it is an absolute path"), std::string::npos)
      << passwd.Err;
  EXPECT_EQ(passwd.Out, "");

  // The listing shows files made or removed, and the content check shows a file overwritten in
  // place. Both are needed, as neither notices what the other does.
  EXPECT_EQ(Files(), before);
  EXPECT_EQ(ReadWhole(Victim), "untouched");
}

TEST_F(PackTool, LayoutNamesHoldNoFolder) {
  for (const std::string name : {"", "Sub\\Mine", "Sub/Mine"}) {
    const TRun run =
        Run({"layout", "encode", Datas.string(), name}, "min-start-moves 0\nlayer 0\n@=\n==\n");
    EXPECT_EQ(run.Status, 1) << name;
    EXPECT_NE(run.Err.find("without folder"), std::string::npos) << run.Err;
  }
  // An empty data folder also shows that no subfolder was made on the way to the refusal.
  EXPECT_TRUE(fs::is_empty(Datas));
}

TEST_F(PackTool, ShowsUsageOnWrongArguments) {
  const std::vector<std::vector<std::string>> cases = {{},
                                                       {"key"},
                                                       {"key", "a", "b"},
                                                       {"unpack", "DATAS"},
                                                       {"pack", "a", "b", "c"},
                                                       {"layout", "decode", "DATAS"},
                                                       {"layout", "draw", "DATAS", "x"},
                                                       {"frobnicate", "a", "b"}};
  for (const auto& args : cases) {
    const TRun run = Run(args);
    // Status 2 stands for wrong arguments alone, while refused names and failed operations give 1,
    // so a script can tell the two apart.
    EXPECT_EQ(run.Status, 2) << ::testing::PrintToString(args);
    EXPECT_NE(run.Err.find("usage:"), std::string::npos) << run.Err;
  }
}

TEST_F(PackTool, ErrorsNameTheFileAndTheReason) {
  const TRun missing = Run({"unpack", Datas.string(), "Langs\\GAME.txt"});
  EXPECT_EQ(missing.Status, 1);
  EXPECT_NE(missing.Err.find("'Langs\\GAME.txt': no such data file"), std::string::npos)
      << missing.Err;

  // A mistyped data folder must end in an error and not in a new folder, so the test also checks
  // that the path still does not exist.
  const std::string noFolder = (Root / "nowhere").string();
  const TRun pack = Run({"pack", noFolder, "GAME.CFG"}, "x");
  EXPECT_EQ(pack.Status, 1);
  EXPECT_NE(pack.Err.find("'" + noFolder + "' is not a folder"), std::string::npos) << pack.Err;
  EXPECT_FALSE(fs::exists(Root / "nowhere"));

  SetDataFolder(Datas);
  WriteDataFile("LAYOUTS\\Short.lyb", {1, 0, 2});
  // Only the bare layout name is given, but the message has to name the data file it stands for,
  // with folder and extension.
  const TRun damaged = Run({"layout", "decode", Datas.string(), "Short"});
  EXPECT_EQ(damaged.Status, 1);
  EXPECT_NE(damaged.Err.find("LAYOUTS\\Short.lyb"), std::string::npos) << damaged.Err;
}

TEST_F(PackTool, LayoutDecodeThenEncodeGivesTheIdenticalFile) {
  // The records are out of reading order, so the file comes back identical only if decode writes
  // an order section and encode follows it.
  const TLayoutFile layout =
      Layout({{4, 3, 0}, {0, 0, 0}, {1, 0, 1}, {2, 0, 0}, {1, 2, 0}, {2, 1, 2}}, 7);
  SetDataFolder(Datas);
  TMemoryStream plain = EncodeLayoutFile(layout);
  SaveScrambledStream("LAYOUTS\\Mine.lyb", DataFileSeed, plain);
  const std::string original = ReadWhole(Datas / "LAYOUTS" / "Mine.lyb");

  const TRun decode = Run({"layout", "decode", Datas.string(), "mine"});
  ASSERT_EQ(decode.Status, 0) << decode.Err;
  EXPECT_EQ(decode.Out, LayoutToText(layout));
  // With the old file gone, the comparison at the end can pass only on a file that encode wrote
  // itself.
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

  // The last row closes the tile at column 0 but has an empty cell under the one at column 2, so
  // the fault shows only on the final line of the input.
  const TRun run =
      Run({"layout", "encode", Datas.string(), "Mine"}, "min-start-moves 0\nlayer 0\n@=@=\n==.=\n");
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Err.find("'LAYOUTS\\Mine.lyb' is refused: line 4: the tile at column 2, row 0 of "
                         "layer 0 is not a full"),
            std::string::npos)
      << run.Err;
  EXPECT_EQ(ReadWhole(Datas / "LAYOUTS" / "Mine.lyb"), original);
  // An unchanged listing also means that no temporary file was left beside the layout.
  EXPECT_EQ(Files(), before);
}

}  // namespace
