// Tests of the settings files: FIRSTINT.CFG, GAME.CFG and FavList.lst written and read back,
// their defaults, and damaged or hostile lines reported with their file and line.
#include "shell/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "datafiles/u_Encrypt.h"
#include "game/game.h"
#include "menus/menu_state.h"
#include "platform/data_folder.h"
#include "render/assets.h"
#include "render/board_drawing.h"
#include "sound/effects_music.h"
#include "tests/support/program_state.h"
#include "tests/support/test_folder.h"

namespace {

using TLines = std::vector<std::string>;

// Every setting GAME.CFG carries, to compare all of them at once.
struct TSettingsView {
  std::string TileSet, Layout, Board, Music, Player;
  bool FreeTiles = false, PlayableTiles = false;
  // Held as ints, since a byte sent to a stream prints as a character.
  int Variant = 0, Cursor = 0, Volume = 0;
  bool Fewer = false, NoAnim = false;
  int Style = 0;
  bool Hover = false;
  // Compares member by member, so a field added here is compared without more code, provided that
  // Capture fills it.
  bool operator==(const TSettingsView&) const = default;
};

// GoogleTest finds this function by the argument's namespace and uses it to print both sides of a
// failed comparison.
void PrintTo(const TSettingsView& v, std::ostream* out) {
  *out << "{" << v.TileSet << ", " << v.Layout << ", " << v.Board << ", " << v.Music << ", '"
       << v.Player << "', free " << v.FreeTiles << ", playable " << v.PlayableTiles << ", variant "
       << v.Variant << ", cursor " << v.Cursor << ", volume " << v.Volume << ", fewer " << v.Fewer
       << ", none " << v.NoAnim << ", style " << v.Style << ", hover " << v.Hover << "}";
}

// The values are matched to the fields of TSettingsView by position, so both orders must change
// together. CursorKind, MusicVolume and HoverHighlight are globals outside Game.
TSettingsView Capture() {
  return {Game.TileSetName, Game.LayoutName,    Game.BoardName,         Game.MusicName,
          Game.PlayerName,  Game.ShowFreeTiles, Game.ShowPlayableTiles, Game.VariantCode,
          CursorKind,       MusicVolume,        Game.FewerAnimations,   Game.NoAnimations,
          Game.TileStyle,   HoverHighlight};
}

// The counterpart of Capture. It writes straight to the globals, so what loading derives from
// them, such as Game.SumTen, Game.AssistMode and Game.RecordsLayout, is not brought up to date
// here.
void Apply(const TSettingsView& v) {
  Game.TileSetName = v.TileSet, Game.LayoutName = v.Layout, Game.BoardName = v.Board;
  Game.MusicName = v.Music, Game.PlayerName = v.Player;
  Game.ShowFreeTiles = v.FreeTiles, Game.ShowPlayableTiles = v.PlayableTiles;
  Game.VariantCode = static_cast<std::uint8_t>(v.Variant);
  CursorKind = static_cast<std::uint8_t>(v.Cursor);
  MusicVolume = static_cast<std::uint8_t>(v.Volume);
  Game.FewerAnimations = v.Fewer, Game.NoAnimations = v.NoAnim;
  Game.TileStyle = static_cast<std::uint8_t>(v.Style);
  HoverHighlight = v.Hover;
}

// The defaults on a system that allows the alpha cursor, with the sound start-up's volume.
const TSettingsView kDefaults{"MahJongg", "Traditional", "Purple", "Autumn", "", false, true, 0,
                              2,          204,           false,    false,    0,  true};

// A GAME.CFG whose every setting differs from its default.
const TLines kSampleLines{"Classic", "Dragon",      "Green", "Winter", "Anna",
                          "-1",      "Platzhalter", "0",     "13",     "0",
                          "100",     "-1",          "0",     "2",      "0"};
const TSettingsView kSample{"Classic", "Dragon", "Green", "Winter", "Anna", true, false,
                            13,        0,        100,     true,     false,  2,    false};

// Gives each test a data folder of its own and freshly reset globals, and gathers reported errors
// in Messages. GoogleTest builds a new fixture object for each test, so Messages starts empty
// there, but a test that expects one report for each of its cases has to clear it between them.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshProcess();
    Folder = FreshTestFolder("tessaline-settings");
    SetDataFolder(Folder);
  }
  void TearDown() override {
    ResetProgramState();
    std::filesystem::remove_all(Folder);
  }

  // What a fresh process starts with, on a system that allows the alpha cursor; the reported
  // errors are recorded.
  void FreshProcess() {
    // The reset comes first so that it cannot undo the values set after it. Messages is left as it
    // is: a report from before a simulated restart still counts in a later check that there was
    // none.
    ResetProgramState();
    WindowsVersionCode = 6, ColourDepth = 32;
    // The hook keeps a pointer to this fixture, so it must not be called after the test's object
    // is gone.
    Hooks.ReportError = [this](const std::string& message) { Messages.push_back(message); };
  }

  // Goes through the scrambled form with DataFileSeed, so a test can state a file's content as
  // plain lines.
  static void WriteFile(std::string_view name, const TLines& lines) {
    TStringList list;
    list.Lines = lines;
    SaveScrambledList(name, DataFileSeed, list);
  }
  // Undoes the scrambling with the same seed that WriteFile uses; another seed would not give the
  // lines back.
  static TLines ReadFile(std::string_view name) {
    TStringList list;
    LoadScrambledList(name, DataFileSeed, list);
    return list.Lines;
  }

  // The one message expected, naming the file and holding every fragment.
  void ExpectReport(std::string_view file, const std::vector<std::string>& fragments) {
    // Guards Messages[0] against an empty vector. It also requires that several bad lines of one
    // file share a single message. A failure leaves only this helper, not the calling test.
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find("'" + std::string(file) + "'"), std::string::npos) << Messages[0];
    for (const std::string& fragment : fragments) {
      EXPECT_NE(Messages[0].find(fragment), std::string::npos) << fragment << " in " << Messages[0];
    }
  }

  std::vector<std::string> Messages;
  std::filesystem::path Folder;
};

TEST_F(SettingsTest, GameCfgWrittenInOrderAndReadBack) {
  Apply(kSample);
  WriteGameSettings();
  // The stored lines are checked before they are read back, since a round trip alone would not
  // notice two settings swapped in both the writer and the reader.
  EXPECT_EQ(ReadFile("GAME.CFG"), kSampleLines);

  // Clears the globals, so that the values captured below must come from the file.
  FreshProcess();
  LoadStartSettings();
  EXPECT_EQ(Capture(), kSample);
  EXPECT_TRUE(Messages.empty());
  // The variant, the assistance mode and the records follow what was read.
  EXPECT_TRUE(Game.SumTen);
  EXPECT_TRUE(Game.Timed());
  // Mode 1 goes with the sample's ShowFreeTiles; the defaults, with ShowPlayableTiles on instead,
  // give 2 in the next test.
  EXPECT_EQ(Game.AssistMode, 1);
  EXPECT_EQ(Game.RecordsLayout, "Dragon");
}

TEST_F(SettingsTest, MissingFilesKeepTheDefaults) {
  // Set beforehand, so that a read which stored something without a file would show.
  LanguageNumber = 1, FullScreen = true;
  // The result tells whether a language was read, not whether the whole file was good.
  EXPECT_FALSE(ReadFirstSettings());
  EXPECT_EQ(LanguageNumber, 1);
  EXPECT_TRUE(FullScreen);

  // Moves the settings away from their defaults, so that a default found afterwards was put there
  // by the load.
  Apply(kSample);
  LoadStartSettings();
  TSettingsView expected = kDefaults;
  expected.Volume = kSample.Volume;  // the sound start-up's value, which this step leaves alone
  EXPECT_EQ(Capture(), expected);
  EXPECT_EQ(Game.RecordsLayout, "Traditional");
  EXPECT_EQ(Game.AssistMode, 2);

  TStringList favourites;
  // A list that already holds an entry must come back empty, not merely without additions.
  favourites.Add("left from before");
  LoadFavourites(favourites);
  EXPECT_EQ(favourites.Count(), 0u);
  EXPECT_TRUE(Messages.empty());
}

TEST_F(SettingsTest, EachBadGameCfgLineIsReportedAndTheRestIsKept) {
  struct Case {
    const char* Name;
    // Counted from 1, as in the report, so the index into the lines is Line - 1.
    int Line;
    std::optional<std::string> Text;  // nullopt: the file ends before this line
    std::string Fragment;
    // Receives a copy of kSample and changes just what the bad line should affect; a difference in
    // another setting then fails the case.
    std::function<void(TSettingsView&)> Expect;
  };
  // An unreadable or out-of-range value gives way to the default, and so does a name that would
  // leave its folder. An overlong name is kept, cut to 255 characters. For the volume the fallback
  // is 204, the value in force after the reset.
  const std::vector<Case> cases{
      {"not a number", 9, "thirteen", "line 9:", [](auto& v) { v.Variant = 0; }},
      {"empty number", 11, "", "line 11:", [](auto& v) { v.Volume = 204; }},
      {"above a byte", 11, "256", "line 11:", [](auto& v) { v.Volume = 204; }},
      {"negative", 14, "-1", "line 14:", [](auto& v) { v.Style = 0; }},
      {"no such variant", 9, "18", "line 9:", [](auto& v) { v.Variant = 0; }},
      {"no such cursor", 10, "3", "line 10:", [](auto& v) { v.Cursor = 2; }},
      {"no such tile style", 14, "3", "line 14:", [](auto& v) { v.Style = 0; }},
      {"flag neither number nor word", 6, "yes", "line 6:", [](auto& v) { v.FreeTiles = false; }},
      {"overlong layout", 2, std::string(300, 'L'),
       "line 2:", [](auto& v) { v.Layout = std::string(255, 'L'); }},
      {"overlong player", 5, std::string(256, 'P'),
       "line 5:", [](auto& v) { v.Player = std::string(255, 'P'); }},
      {"layout leaving the folder", 2, "..\\x",
       "line 2:", [](auto& v) { v.Layout = "Traditional"; }},
      {"tile set climbing up", 1, "a\\..\\..\\b",
       "line 1:", [](auto& v) { v.TileSet = "MahJongg"; }},
      {"board with a drive", 3, "C:\\Boards\\x", "line 3:", [](auto& v) { v.Board = "Purple"; }},
      {"absolute music", 4, "\\etc\\passwd", "line 4:", [](auto& v) { v.Music = "Autumn"; }},
      {"last line missing", 15, std::nullopt, "line 15:", [](auto& v) { v.Hover = true; }},
      {"lines missing at the end", 12, std::nullopt,
       "lines 12 to 15:", [](auto& v) { v.Fewer = false, v.Style = 0, v.Hover = true; }},
      {"empty file", 1, std::nullopt, "lines 1 to 15:", [](auto& v) { v = kDefaults; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    FreshProcess();
    // FreshProcess keeps the messages, and ExpectReport wants exactly one for this case.
    Messages.clear();
    TLines lines = kSampleLines;
    if (c.Text) {
      lines[static_cast<std::size_t>(c.Line - 1)] = *c.Text;
    } else {
      lines.resize(static_cast<std::size_t>(c.Line - 1));
    }
    WriteFile("GAME.CFG", lines);
    LoadStartSettings();
    TSettingsView expected = kSample;
    c.Expect(expected);
    EXPECT_EQ(Capture(), expected);
    ExpectReport("GAME.CFG", {c.Fragment});
  }
}

TEST_F(SettingsTest, PlaceholderLineAndExtraLinesAreNeverRead) {
  TLines lines = kSampleLines;
  lines[6] = "anything at all";
  lines.push_back("a sixteenth line");
  WriteFile("GAME.CFG", lines);
  LoadStartSettings();
  EXPECT_EQ(Capture(), kSample);
  EXPECT_TRUE(Messages.empty());
}

TEST_F(SettingsTest, TruthValuesReadAsNumbersOrWords) {
  // A number other than 0 counts as true, as 7 shows, and the words match in upper, lower or mixed
  // case.
  const std::vector<std::pair<std::string, bool>> cases{
      {"-1", true}, {"0", false},   {"True", true},   {"false", false},
      {"7", true},  {"TRUE", true}, {"FaLsE", false}, {"1", true},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    FreshProcess();
    // Lines 6 and 8 default to false and true, so a line left unread shows either way.
    TLines lines = kSampleLines;
    lines[5] = lines[7] = lines[14] = text;
    WriteFile("GAME.CFG", lines);
    LoadStartSettings();
    EXPECT_EQ(Game.ShowFreeTiles, expected);
    EXPECT_EQ(Game.ShowPlayableTiles, expected);
    EXPECT_EQ(HoverHighlight, expected);

    // The opposite of what is expected, so that a flag left unread fails.
    FullScreen = !expected;
    // The language line has to be valid here, because ReadFirstSettings returns true only when it
    // could read that line.
    WriteFile("FIRSTINT.CFG", {"0", text});
    EXPECT_TRUE(ReadFirstSettings());
    EXPECT_EQ(FullScreen, expected);
  }
  // One check after the loop is enough, since the messages of all rounds are kept.
  EXPECT_TRUE(Messages.empty());
}

TEST_F(SettingsTest, BlankPlayerNameBecomesJohnDoe) {
  struct Case {
    // Afterwards is the name in memory once the file is written. Only a blank name is replaced
    // there: "  Bob  " is trimmed to "Bob" in the file but keeps its spaces in the game.
    std::string InMemory, Written, Afterwards;
  };
  const std::vector<Case> cases{
      {"", "John Doe", "John Doe"},
      {"    ", "John Doe", "John Doe"},
      {" \t ", "John Doe", "John Doe"},
      {"  Bob  ", "Bob", "  Bob  "},
      {"Bob Smith", "Bob Smith", "Bob Smith"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.InMemory + "'");
    Game.PlayerName = c.InMemory;
    WriteGameSettings();
    EXPECT_EQ(Game.PlayerName, c.Afterwards);
    EXPECT_EQ(ReadFile("GAME.CFG").at(4), c.Written);
    // Overwritten so that the name compared next must have come from the file.
    Game.PlayerName = "someone else";
    ReadGameSettings();
    EXPECT_EQ(Game.PlayerName, c.Written);
  }
}

TEST_F(SettingsTest, AlphaCursorOnlyOnNewerSystemsWithDeepColour) {
  struct Case {
    std::int8_t Version;
    std::uint16_t Depth;
    std::optional<std::string> Stored;  // nullopt: no GAME.CFG
    int Expected;
  };
  // Cursor 2, whether stored or the default of a missing file, becomes 1 when the version is 5 or
  // -1 or the depth is 8. Stored values 0 and 1 stay as they are.
  const std::vector<Case> cases{
      {5, 32, "2", 1},         {6, 16, "2", 2},           {6, 8, "2", 1},  {-1, 32, "2", 1},
      {5, 32, "0", 0},         {6, 32, "0", 0},           {5, 32, "1", 1}, {6, 16, std::nullopt, 2},
      {6, 8, std::nullopt, 1}, {-1, 32, std::nullopt, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Version) + "/" + std::to_string(c.Depth) + "/" +
                 c.Stored.value_or("none"));
    // Without this, a case that has no file would read the one left by the case before. remove_all
    // does not mind a file that is not there.
    std::filesystem::remove_all(Folder / "GAME.CFG");
    if (c.Stored) {
      TLines lines = kSampleLines;
      lines[9] = *c.Stored;
      WriteFile("GAME.CFG", lines);
    }
    // Must be set before the load, which limits the cursor by these two values.
    WindowsVersionCode = c.Version, ColourDepth = c.Depth;
    LoadStartSettings();
    EXPECT_EQ(CursorKind, c.Expected);
  }
  EXPECT_TRUE(Messages.empty());
}

TEST_F(SettingsTest, NoAnimationsImpliesFewerAnimations) {
  TLines lines = kSampleLines;
  lines[11] = "0", lines[12] = "-1";
  WriteFile("GAME.CFG", lines);
  LoadStartSettings();
  EXPECT_TRUE(Game.NoAnimations);
  EXPECT_TRUE(Game.FewerAnimations);
}

TEST_F(SettingsTest, WrittenNamesStayOneLineAndFitAName) {
  Apply(kSample);
  // Each control character becomes one space, so the pair of carriage return and line feed leaves
  // two.
  Game.PlayerName = "Bob\r\nSmith";
  Game.LayoutName = "Two\nLines";
  // The length is given because the constructor would otherwise stop at the zero byte and keep
  // only "Pur".
  Game.BoardName = std::string("Pur\0ple", 7);
  Game.MusicName = std::string(300, 'M');
  WriteGameSettings();
  const TLines lines = ReadFile("GAME.CFG");
  // A line break left in a name would add a line and push each later setting to the wrong place.
  ASSERT_EQ(lines.size(), kSampleLines.size());
  EXPECT_EQ(lines[1], "Two Lines");
  EXPECT_EQ(lines[2], "Pur ple");
  EXPECT_EQ(lines[3], std::string(255, 'M'));
  EXPECT_EQ(lines[4], "Bob  Smith");
  EXPECT_EQ(lines[14], "0");

  TStringList favourites;
  favourites.Lines = {"Dragon", "Two\r\nLines"};
  SaveFavourites(favourites);
  EXPECT_EQ(ReadFile("FavList.lst"), (TLines{"Dragon", "Two  Lines"}));
}

TEST_F(SettingsTest, FirstSettingsWrittenAndReadBack) {
  LanguageNumber = 1, FullScreen = false;
  WriteFirstSettings();
  EXPECT_EQ(ReadFile("FIRSTINT.CFG"), (TLines{"1", "0"}));
  // Both values are turned round before the read, so that neither can pass by having stayed in
  // memory.
  LanguageNumber = 0, FullScreen = true;
  EXPECT_TRUE(ReadFirstSettings());
  EXPECT_EQ(LanguageNumber, 1);
  EXPECT_FALSE(FullScreen);
  EXPECT_TRUE(Messages.empty());
}

TEST_F(SettingsTest, AWindowModeGivenForThisStartIsNotStored) {
  struct Case {
    bool Stored, Given;
    std::optional<bool> ChangedTo;  // by the options page while playing
    std::string Written;
  };
  // While the mode given for this start is still in force, the stored one is written. Once the
  // options page has changed it, the new mode is written: stored full screen, given full screen
  // and changed to windowed ends as "0".
  const std::vector<Case> cases = {
      {true, false, std::nullopt, "-1"},
      {false, true, std::nullopt, "0"},
      {true, true, std::nullopt, "-1"},
      {true, false, true, "-1"},
      {false, true, false, "0"},
      {true, true, false, "0"},  // the player's own choice is kept
      {false, false, true, "-1"},
  };
  for (const Case& c : cases) {
    FreshProcess();
    FullScreen = c.Stored;
    GiveFullScreenForThisStart(c.Given);
    EXPECT_EQ(FullScreen, c.Given);
    if (c.ChangedTo) FullScreen = *c.ChangedTo;
    // Writing may put the stored mode in the file, but it must not leave it in FullScreen.
    const bool inForce = FullScreen;
    WriteFirstSettings();
    EXPECT_EQ(ReadFile("FIRSTINT.CFG")[1], c.Written) << c.Stored << c.Given;
    EXPECT_EQ(FullScreen, inForce) << "the mode in force stays for the rest of the shutdown";
  }
}

TEST_F(SettingsTest, BadFirstSettingsLeaveTheLanguageToTheLocale) {
  struct Case {
    TLines Lines;
    bool LanguageRead;
    int Language;
    bool Full;
    std::string Fragment;
  };
  const std::vector<Case> cases{
      {{"German", "0"}, false, 0, false, "line 1:"}, {{"300", "0"}, false, 0, false, "line 1:"},
      {{"1", "maybe"}, true, 1, true, "line 2:"},    {{"1"}, true, 1, true, "line 2:"},
      {{}, false, 0, true, "lines 1 to 2:"},
  };
  for (const Case& c : cases) {
    // The line count is part of the trace because two cases share a fragment.
    SCOPED_TRACE(c.Fragment + " of " + std::to_string(c.Lines.size()));
    Messages.clear();
    LanguageNumber = 0, FullScreen = true;
    WriteFile("FIRSTINT.CFG", c.Lines);
    EXPECT_EQ(ReadFirstSettings(), c.LanguageRead);
    EXPECT_EQ(LanguageNumber, c.Language);
    EXPECT_EQ(FullScreen, c.Full);
    ExpectReport("FIRSTINT.CFG", {c.Fragment});
  }
}

TEST_F(SettingsTest, FavouritesKeepWindows1252NamesAndComeBackSorted) {
  // Windows-1252: 0xC4 is A with diaeresis, 0xE9 e with acute, 0x80 the euro sign.
  TStringList favourites;
  favourites.Lines = {"Turtle", "\xC4gypten", "caf\xE9", "\x80uro", "arena"};
  SaveFavourites(favourites);
  // Saving keeps the order of the list; the sorting happens on loading.
  EXPECT_EQ(ReadFile("FavList.lst"), favourites.Lines);

  TStringList loaded;
  LoadFavourites(loaded);
  // Letters are compared without regard to case, so "arena" and "caf\xE9" come before "Turtle".
  // The names that begin with 0x80 and 0xC4 follow in the order of those bytes.
  EXPECT_EQ(loaded.Lines, (TLines{"arena", "caf\xE9", "Turtle", "\x80uro", "\xC4gypten"}));
  EXPECT_TRUE(Messages.empty());
}

TEST_F(SettingsTest, EmptyFavouritesDeleteTheFile) {
  WriteFile("FavList.lst", {"Dragon"});
  // An empty list is stored as no file at all, and a missing file loads as an empty list.
  SaveFavourites(TStringList{});
  EXPECT_FALSE(DataFileExists("FavList.lst"));
}

TEST_F(SettingsTest, HostileAndOverlongFavouritesAreReported) {
  WriteFile("FavList.lst", {"Dragon", "..\\..\\etc", std::string(300, 'F'), "C:x", "Abacus"});
  TStringList loaded;
  LoadFavourites(loaded);
  EXPECT_EQ(loaded.Lines, (TLines{"Abacus", "Dragon", std::string(255, 'F')}));
  ExpectReport("FavList.lst", {"line 2:", "line 3:", "line 4:"});
  EXPECT_EQ(Messages[0].find("line 1:"), std::string::npos);
  EXPECT_EQ(Messages[0].find("line 5:"), std::string::npos);
}

}  // namespace

TEST_F(SettingsTest, SolverOptionsHaveAFileOfTheirOwn) {
  Apply(kSample);
  Game.WinnableDeals = true;
  Game.WinnabilityWatch = false;
  WriteGameSettings();
  WriteSolverSettings();
  // The solver options must not add a line to GAME.CFG, whose settings are found by line number.
  EXPECT_EQ(ReadFile("GAME.CFG"), kSampleLines);
  EXPECT_EQ(ReadFile("SOLVER.CFG"), (TLines{"-1", "0"}));

  FreshProcess();
  LoadStartSettings();
  EXPECT_TRUE(Game.WinnableDeals);
  EXPECT_FALSE(Game.WinnabilityWatch);
  EXPECT_TRUE(Messages.empty());

  // Off without the file; a bad line is reported and keeps its option off.
  DeleteDataFile("SOLVER.CFG");
  LoadStartSettings();
  EXPECT_FALSE(Game.WinnableDeals);
  WriteFile("SOLVER.CFG", {"perhaps", "-1"});
  LoadStartSettings();
  EXPECT_FALSE(Game.WinnableDeals);
  // The good second line is still read after the bad first one.
  EXPECT_TRUE(Game.WinnabilityWatch);
  ExpectReport("SOLVER.CFG", {"line 1", "winnable deals"});
}
