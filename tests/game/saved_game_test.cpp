// Tests of the last-game file: a game written at close comes back whole, an ended game leaves no
// file, and a damaged or hostile file is dropped with the fresh deal untouched.
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "datafiles/u_Encrypt.h"
#include "game/layout_file.h"
#include "platform/data_folder.h"
#include "platform/string_list.h"
#include "tests/support/rules_fixture.h"

namespace {

// A small game is dealt, played for two moves, saved as a scrambled list of text lines and
// restored over a fresh deal. State() takes a snapshot of the game before and after, so a good
// file must bring back the old snapshot and a bad one must leave the fresh one. The list has a
// fixed head, five lines per tile, three per move and a closing block of settings, and the damage
// cases address lines by that arithmetic. Times are stored as elapsed and remaining spans, since
// the clock starts again on restore.
constexpr const char* kSaved = "SAVED\\LastGame.sve";

class SavedGameTest : public RulesTest {
 protected:
  // The order matters: the layout file must exist before LoadLayout, and the variant must be
  // applied before NewGame deals by its rules.
  void SetUp() override {
    RulesTest::SetUp();
    Hooks.ReportError = [this](const std::string& message) { Errors.push_back(message); };
    WriteLayout("Small");
    Game.TileSetName = "MahJongg";
    Game.BoardName = "Purple";
    Game.MusicName = "Autumn";
    Game.PlayerName = "Eve";
    Game.VariantCode = 4;  // timed, level 1
    ApplyVariant();
    LoadLayout("Small");
    NewGame();
  }

  // Twelve tiles in two rows of six on the table.
  static void WriteLayout(const std::string& name) {
    // Tiles are two cells wide, so columns 0, 2, ... 10 in rows 0 and 2 give twelve tiles that
    // touch without sharing a cell.
    TLayoutFile layout;
    for (std::uint8_t y : {0, 2})
      for (std::uint8_t x = 0; x < 12; x += 2) layout.Positions.push_back({x, y, 0});
    layout.MinStartMoves = 1;
    TMemoryStream plain = EncodeLayoutFile(layout);
    SaveScrambledStream("LAYOUTS\\" + name + ".lyb", DataFileSeed, plain);
  }

  // Takes the first free pair through the real match.
  void TakeAPair() {
    // A group with both slots filled has two free tiles that match. Going through TryMatch keeps
    // history, score and deadline as real play would leave them.
    for (int g = 1; g <= kGroups; ++g) {
      if (Game.GroupTiles[1][g] != 0 && Game.GroupTiles[2][g] != 0) {
        Game.Selection = {Game.GroupTiles[1][g], Game.GroupTiles[2][g]};
        TryMatch();
        return;
      }
    }
    FAIL() << "no free pair";
  }

  // A game in play: two pairs taken, a tile selected, clocks running.
  void PlayABit() {
    // The removals are 4000 ms apart, too slow for a speed award, so each adds the normal 3 s of
    // level 1. The deadline goes from 80000 to 86000, which leaves 25000 ms at clock 61000.
    Game.ScreenMode = ModePlaying;
    Game.GameClock = 5000;
    Game.GameStartedAt = 1000;
    Game.Deadline = 80000;
    TakeAPair();
    Game.GameClock = 9000;
    TakeAPair();
    Game.GameClock = 61000;
    for (int i = 1; i <= Game.TileCount; ++i) {
      if (Game.Tiles[i].Face > 0) {
        Game.Selection.First = static_cast<std::uint16_t>(i);
        break;
      }
    }
    // Both differ from the level's full allowance of 3 hints and 4 shuffles, so a restore that
    // merely reset them would show.
    Game.HintsLeft = 1;
    Game.ShufflesLeft = 2;
  }

  // What the player sees of a game: board, history, counters, names, clocks.
  static auto State() {
    std::vector<std::tuple<int, int, int, int, int>> tiles;
    for (int i = 1; i <= Game.TileCount; ++i) {
      const TTile& t = Game.Tiles[i];
      tiles.emplace_back(t.Face, t.X, t.Y, t.Layer, t.Group);
    }
    std::vector<std::tuple<int, int, int>> history;
    for (int j = 1; j <= Game.MoveCount; ++j)
      history.emplace_back(Game.HistFirst[j], Game.HistSecond[j], Game.HistScore[j]);
    // Twelve columns by four rows cover every cell of the small layout, including the right and
    // lower halves of its last tiles.
    std::vector<int> cells;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 12; ++x) cells.push_back(Game.Grid.At(x, y, 0).Tile);
    // The clocks enter as differences because a restore moves the absolute stamps but must keep
    // the time played and the time left.
    return std::make_tuple(tiles, history, cells, Game.Score, Game.TilesLeft, Game.Selection.First,
                           Game.Hint.First, Game.Hint.Second, Game.NoPartner, Game.HintsLeft,
                           Game.ShufflesLeft, Game.VariantCode, Game.LayoutName, Game.TileSetName,
                           Game.PlayerName, Game.GameClock - Game.GameStartedAt,
                           Game.Deadline - Game.GameClock);
  }

  // Reads with the same seed that the game writes with; another seed would not give the lines
  // back.
  static TStringList SavedLines() {
    TStringList lines;
    LoadScrambledList(kSaved, DataFileSeed, lines);
    return lines;
  }

  std::vector<std::string> Errors;
};

// The whole way out and back: 21 fixed lines, 60 for twelve tiles and 6 for two moves make 87. The
// restored game starts at stamp 1, so 60000 ms played puts the clock at 60001.
TEST_F(SavedGameTest, GameComesBackAsItWasLeft) {
  PlayABit();
  Game.Hint = {0, 0};
  Game.ShowFreeTiles = true;
  Game.ShowPlayableTiles = false;
  ApplyAssistMode();
  const auto before = State();
  SaveLastGame();
  ASSERT_EQ(SavedLines().Count(), 21u + 5 * 12 + 3 * 2);

  NewGame();  // the next start deals afresh before restoring
  // The flags are turned round after saving: a mode derived from them as they now stand would be
  // 2, not the saved 1.
  Game.ShowFreeTiles = false;
  Game.ShowPlayableTiles = true;
  RestoreLastGame();
  EXPECT_TRUE(Errors.empty());
  EXPECT_EQ(State(), before);
  EXPECT_EQ(Game.GameStartedAt, 1u);
  EXPECT_EQ(Game.GameClock, 60001u);
  EXPECT_EQ(Game.Deadline, 60001u + 25000);
  EXPECT_EQ(Game.AssistMode, 1);
  EXPECT_EQ(Game.TilesLeft, 8);
  EXPECT_EQ(Game.MaxX, 10);
  EXPECT_EQ(Game.MaxY, 2);

  // The removals made before the close can still be taken back.
  const std::uint16_t last = Game.HistFirst[2];
  // Undo needs the history as well as the negated faces, so this shows that removed tiles were
  // restored as removed and not just left out.
  Game.ScreenMode = ModePlaying;
  Undo();
  EXPECT_EQ(Game.MoveCount, 1);
  EXPECT_GT(Game.Tiles[last].Face, 0);
  EXPECT_EQ(Game.Grid.At(Game.Tiles[last].X, Game.Tiles[last].Y, 0).Tile, last);
}

// A half hint names one tile and has 0 for its partner. The idle time before the automatic hint is
// not saved but set on restore, through LastActionAt.
TEST_F(SavedGameTest, HintAndNoPartnerComeBack) {
  PlayABit();
  const std::uint16_t a = Game.Selection.First;
  Game.Selection.First = 0;
  Game.Hint = {a, 0};
  Game.NoPartner = true;
  SaveLastGame();
  NewGame();
  RestoreLastGame();
  EXPECT_EQ(Game.Hint, (TPair<std::uint16_t>{a, 0}));
  EXPECT_TRUE(Game.NoPartner);
  EXPECT_EQ(Game.LastActionAt, Game.GameClock) << "no automatic hint at level 1";

  // With the automatic hint, the partner of a half hint follows ten seconds into play.
  Game.VariantCode = 3;
  ApplyVariant();
  SaveLastGame();
  RestoreLastGame();
  ASSERT_TRUE(Game.AutoHint);
  // The stamp lies 15 s in the past, so that much of the wait for the partner has already gone by.
  EXPECT_EQ(Game.LastActionAt, Game.GameClock - 15000);
}

// The clock stands at 91000 on saving, so 90000 ms have been played. The deadline of 86000 has
// passed by then, and the remaining time must be stored as 0 instead of a wrapped unsigned
// difference.
TEST_F(SavedGameTest, PauseAtCloseCountsAsPlayedTime) {
  PlayABit();
  Game.ScreenMode = ModePaused;
  Game.PausedAt = Game.GameClock;
  Game.GameClock += 30000;  // the menu stood open for half a minute before quitting
  SaveLastGame();
  RestoreLastGame();
  EXPECT_EQ(Game.GameClock - Game.GameStartedAt, 90000u);
  EXPECT_EQ(Game.Deadline - Game.GameClock, 0u);
}

// An expired game is still a valid file: it is restored without a report, and the ordinary tick
// then ends it.
TEST_F(SavedGameTest, TimeThatRanOutEndsTheGameInTheFirstFrame) {
  PlayABit();
  Game.GameClock = Game.Deadline + 1;
  SaveLastGame();
  RestoreLastGame();
  ASSERT_TRUE(Errors.empty());
  Game.ScreenMode = ModePlaying;
  SecondTick();
  EXPECT_EQ(Game.ScreenMode, ModeGameOver);
  EXPECT_EQ(Effects.back(), "Lost");
}

// Each pair says whether the tile set and the board are reloaded. A new tile set or style reloads
// both, a new board just itself. Names are compared with their letter case, so "mahjongg" counts
// as another set.
TEST_F(SavedGameTest, OtherAssetsAreReloaded) {
  struct Case {
    const char* TileSet;
    int Style;
    const char* Board;
    std::vector<std::pair<bool, bool>> Reloads;
  };
  const std::vector<Case> cases = {
      {"MahJongg", 0, "Purple", {}},
      {"MahJongg", 0, "Green", {{false, true}}},
      {"mahjongg", 0, "Purple", {{true, true}}},
      {"MahJongg", 2, "Purple", {{true, true}}},
  };
  std::vector<std::pair<bool, bool>> reloads;
  Hooks.ReloadAssets = [&](bool tileSet, bool board) { reloads.emplace_back(tileSet, board); };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.TileSet) + " " + c.Board);
    reloads.clear();
    Game.TileSetName = c.TileSet;
    Game.TileStyle = static_cast<std::uint8_t>(c.Style);
    Game.BoardName = c.Board;
    SaveLastGame();
    // Puts back the assets that count as loaded, so the restore sees a difference exactly where
    // the case made one.
    Game.TileSetName = "MahJongg";
    Game.TileStyle = 0;
    Game.BoardName = "Purple";
    RestoreLastGame();
    EXPECT_EQ(reloads, c.Reloads);
    EXPECT_EQ(Game.TileSetName, c.TileSet);
    EXPECT_EQ(Game.TileStyle, c.Style);
  }
}

// Loading the records of Traditional, which has no file here, empties the table. The 3210 can then
// only come from the file of Small, read again by the restore.
TEST_F(SavedGameTest, RecordsOfTheRestoredLayoutComeIntoPlay) {
  Game.RecordScores[4][2] = 3210;
  SaveRecords();
  LoadRecords("Traditional", true);
  ASSERT_EQ(Game.RecordScores[4][2], 0);
  SaveLastGame();
  RestoreLastGame();
  EXPECT_EQ(Game.RecordsLayout, "Small");
  EXPECT_EQ(Game.RecordScores[4][2], 3210);
}

// Saving in ModeGameOver deletes the earlier file; otherwise the next start would bring back a
// game that is already over.
TEST_F(SavedGameTest, EndedGameLeavesNoFile) {
  PlayABit();
  SaveLastGame();
  ASSERT_TRUE(DataFileExists(kSaved));
  Game.ScreenMode = ModeGameOver;
  SaveLastGame();
  EXPECT_FALSE(DataFileExists(kSaved));
  SaveLastGame();  // nothing to delete: still fine
  const auto fresh = State();
  RestoreLastGame();
  EXPECT_EQ(State(), fresh);
  EXPECT_TRUE(Errors.empty());
}

// The saved file itself is sound, so the missing layout drops the game without a report, and the
// deal on the table stays.
TEST_F(SavedGameTest, GameOnAVanishedLayoutIsDroppedQuietly) {
  SaveLastGame();
  DeleteDataFile("LAYOUTS\\Small.lyb");
  NewGame();
  const auto fresh = State();
  RestoreLastGame();
  EXPECT_EQ(State(), fresh);
  EXPECT_TRUE(Errors.empty());
}

// The saved game of PlayABit has N = 12 tiles and M = 2 moves: tile i at lines 5i+5..5i+9
// (face, column, row, layer, group), the moves from line 71, and the settings from k = 76.
constexpr int kMoveCountLine = 70, kK = 76;
// Tile 3 has its face at 5 * 3 + 5 = 20, and tile 12 its column at 66. The tile number counts from
// 1, the line index from 0.
int TileLine(int i, int field) { return 5 * i + 5 + field; }

// Damage edits a copy of the good lines in place; Reason is a fragment that the single error
// message must contain.
struct TDamage {
  const char* Name;
  std::function<void(std::vector<std::string>&)> Damage;
  const char* Reason;
};

TEST_F(SavedGameTest, DamagedFileIsDroppedAndTheFreshDealStays) {
  PlayABit();
  SaveLastGame();
  const std::vector<std::string> good = SavedLines().Lines;
  ASSERT_EQ(good.size(), 87u);
  // Taken from the good file and the played game, as the deal decides which tiles were removed and
  // which one is selected.
  const std::string firstTaken = good[kMoveCountLine + 1];
  const int onBoard = Game.Selection.First;
  const std::vector<TDamage> cases = {
      {"empty file", [](auto& l) { l.clear(); }, "line 5"},
      {"last line missing", [](auto& l) { l.pop_back(); }, "line 87"},
      {"no tiles", [](auto& l) { l[5] = "0"; }, "tile count"},
      {"more tiles than a board holds", [](auto& l) { l[5] = "453"; }, "tile count"},
      {"cut inside the tiles", [](auto& l) { l.resize(40); }, "line 41"},
      {"score not a number", [](auto& l) { l[6] = "lots"; }, "not a valid number"},
      {"negative score", [](auto& l) { l[6] = "-5"; }, "score"},
      {"hints beyond the allowance", [](auto& l) { l[8] = "200"; }, "hints left"},
      {"tile style", [](auto& l) { l[9] = "3"; }, "tile style"},
      {"face 43", [](auto& l) { l[TileLine(3, 0)] = "43"; }, "tile 3 face"},
      {"face 0", [](auto& l) { l[TileLine(3, 0)] = "0"; }, "tile 3 has no face"},
      {"column 32", [](auto& l) { l[TileLine(12, 1)] = "32"; }, "outside columns"},
      {"negative row", [](auto& l) { l[TileLine(2, 2)] = "-1"; }, "tile 2 row"},
      {"layer 9", [](auto& l) { l[TileLine(4, 3)] = "9"; }, "outside columns"},
      {"two tiles in one cell",
       [](auto& l) {
         // Column and row are both copied from tile 1; on the same layer this puts all four cells
         // of the two tiles on top of each other.
         l[TileLine(2, 1)] = l[TileLine(1, 1)];
         l[TileLine(2, 2)] = l[TileLine(1, 2)];
       },
       "shares a cell"},
      {"group of another face",
       [](auto& l) { l[TileLine(5, 4)] = l[TileLine(5, 4)] == "1" ? "2" : "1"; },
       "group of another face"},
      {"group 35", [](auto& l) { l[TileLine(5, 4)] = "35"; }, "tile 5 group"},
      {"more moves than pairs", [](auto& l) { l[kMoveCountLine] = "7"; }, "move count"},
      {"move naming tile 0", [](auto& l) { l[kMoveCountLine + 1] = "0"; }, "move 1 first tile"},
      {"move naming tile 13", [](auto& l) { l[kMoveCountLine + 2] = "13"; }, "move 1 second tile"},
      {"move naming a tile on the board",
       [onBoard](auto& l) { l[kMoveCountLine + 1] = std::to_string(onBoard); }, "on the board"},
      {"move naming a tile twice", [firstTaken](auto& l) { l[kMoveCountLine + 4] = firstTaken; },
       "a second time"},
      {"variant 18", [](auto& l) { l[kK + 4] = "18"; }, "variant"},
      {"sum of ten with faces it never deals", [](auto& l) { l[kK + 4] = "13"; }, "sum-of-ten"},
      {"elapsed time beyond the clock", [](auto& l) { l[kK + 5] = "4294967295"; }, "elapsed time"},
      {"remaining time beyond the clock", [](auto& l) { l[kK + 6] = "4294967295"; },
       "remaining time"},
      {"selection beyond the tiles", [](auto& l) { l[kK + 7] = "13"; }, "selected tile"},
      {"hint on a removed tile", [firstTaken](auto& l) { l[kK + 8] = firstTaken; }, "removed tile"},
      {"flag not a flag", [](auto& l) { l[kK + 10] = "maybe"; }, "no partner"},
      {"layout outside the data folder", [](auto& l) { l[4] = "..\\..\\etc\\x"; },
       "out of the data folder"},
  };
  // The table now holds a different game from the file, with no moves made, so even a partial
  // restore would change the snapshot.
  NewGame();
  const auto fresh = State();
  for (const TDamage& c : cases) {
    SCOPED_TRACE(c.Name);
    Errors.clear();
    TStringList lines;
    lines.Lines = good;
    c.Damage(lines.Lines);
    SaveScrambledList(kSaved, DataFileSeed, lines);
    RestoreLastGame();
    EXPECT_EQ(State(), fresh);
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_NE(Errors[0].find(kSaved), std::string::npos) << Errors[0];
    EXPECT_NE(Errors[0].find(c.Reason), std::string::npos) << Errors[0];
  }
}

}  // namespace
