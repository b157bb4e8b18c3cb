// Tests of the variants, the score with its speed series, the clock and time bar, the record
// tables with their file, and the time stamps that a pause moves.
#include <algorithm>
#include <string>
#include <vector>

#include "datafiles/u_Encrypt.h"
#include "platform/data_folder.h"
#include "platform/errors.h"
#include "platform/string_list.h"
#include "tests/support/rules_fixture.h"

namespace {

// Covers the scoring rules from the variant code down to the record file. A code yields level,
// mode and rule, and ApplyVariant turns these into the allowances and time bonuses that later
// calls read from the shared Game model. Tests then set the clock and stamps by hand and call one
// step at a time, such as AwardRemoval, SecondTick or TimeBarTick, so results depend on chosen
// milliseconds and not on real time. The record tests go on to write and read the table through
// the data folder.
struct TVariantCase {
  int Code, Level;
  bool Timed, Hidden, SumTen;
};

// The eighteen codes: level + 3 x mode + 9 x rule.
std::vector<TVariantCase> AllVariants() {
  // Level changes fastest, so the list runs from 0 to 17 in order. Code 17 is level 2, hidden
  // faces (3 * 2) and the sum-of-ten rule (9).
  std::vector<TVariantCase> cases;
  for (int rule = 0; rule < 2; ++rule)
    for (int mode = 0; mode < 3; ++mode)
      for (int level = 0; level < 3; ++level)
        cases.push_back({level + 3 * mode + 9 * rule, level, mode == 1, mode == 2, rule == 1});
  return cases;
}

// The three bonuses are in tenths of a second: 50 at level 0 adds 5 s to the deadline.
struct TLevelRow {
  int Hints, Shuffles;
  bool AutoHint, StuckWarning;
  int Normal, Speed, SuperSpeed;
};
const TLevelRow kLevelRows[3] = {{4, 4, true, false, 50, 75, 100},
                                 {3, 4, false, true, 30, 45, 60},
                                 {3, 3, false, false, 20, 30, 40}};

// Checks both directions: the code gives its settings, and the options lead back to the same code.
// Bonuses must be 0 outside timed play, whatever the level's row says.
TEST(VariantTest, EveryCodeDerivesItsSettings) {
  for (const TVariantCase& c : AllVariants()) {
    SCOPED_TRACE("code " + std::to_string(c.Code));
    Game = TGameModel{};
    Game.VariantCode = static_cast<std::uint8_t>(c.Code);
    ApplyVariant();
    const TLevelRow& row = kLevelRows[c.Level];
    EXPECT_EQ(Game.Level, c.Level);
    EXPECT_EQ(Game.HintsAllowed, row.Hints);
    EXPECT_EQ(Game.ShufflesAllowed, row.Shuffles);
    EXPECT_EQ(Game.AutoHint, row.AutoHint);
    EXPECT_EQ(Game.StuckWarning, row.StuckWarning);
    EXPECT_EQ(Game.BonusNormal, c.Timed ? row.Normal : 0);
    EXPECT_EQ(Game.BonusSpeed, c.Timed ? row.Speed : 0);
    EXPECT_EQ(Game.BonusSuperSpeed, c.Timed ? row.SuperSpeed : 0);
    EXPECT_EQ(Game.Timed(), c.Timed);
    EXPECT_EQ(Game.HiddenFaces, c.Hidden);
    EXPECT_EQ(Game.SumTen, c.SumTen);
    EXPECT_EQ(VariantFromOptions(c.Level, c.Timed, c.Hidden, c.SumTen), c.Code);
  }
}

// Timed and hidden share the one mode digit, so they cannot be combined. Level 3 would run into
// the next mode, and 17 is the last code.
TEST(VariantTest, ImpossibleOptionsAndCodesAreRefused) {
  EXPECT_THROW(VariantFromOptions(0, true, true, false), ERangeError);
  EXPECT_THROW(VariantFromOptions(3, false, false, false), ERangeError);
  Game = TGameModel{};
  Game.VariantCode = 18;
  EXPECT_THROW(ApplyVariant(), ERangeError);
}

// Playable tiles win when both aids are on, giving mode 2. The start score follows the mode digit
// alone: code 15 is 0 + 3 * 2 + 9, hidden, and so starts at 10000.
TEST(VariantTest, AssistModeAndStartScore) {
  struct Case {
    bool Free, Playable;
    int Mode;
  };
  for (const Case c :
       {Case{false, false, 0}, Case{true, false, 1}, Case{false, true, 2}, Case{true, true, 2}}) {
    Game.ShowFreeTiles = c.Free;
    Game.ShowPlayableTiles = c.Playable;
    ApplyAssistMode();
    EXPECT_EQ(Game.AssistMode, c.Mode);
  }
  struct ScoreCase {
    int Code, Score;
  };
  for (const ScoreCase c : {ScoreCase{0, 1000}, ScoreCase{4, 0}, ScoreCase{7, 10000},
                            ScoreCase{15, 10000}, ScoreCase{12, 0}, ScoreCase{11, 1000}}) {
    Game.VariantCode = static_cast<std::uint8_t>(c.Code);
    ApplyVariant();
    // A value no start score has, so InitialScore must set the displayed score too and not leave
    // it to the animation.
    Game.DisplayedScore = -1;
    InitialScore();
    EXPECT_EQ(Game.Score, c.Score) << "code " << c.Code;
    EXPECT_EQ(Game.DisplayedScore, c.Score);
  }
}

// Code and budget are given other values first, so the checks fail if SetDefaults leaves either of
// them alone.
TEST(VariantTest, DefaultsNameTheStandardAssets) {
  Game = TGameModel{};
  Game.VariantCode = 5;
  Game.TimeBudget = 7;
  SetDefaults();
  EXPECT_EQ(Game.TileSetName, "MahJongg");
  EXPECT_EQ(Game.LayoutName, "Traditional");
  EXPECT_EQ(Game.BoardName, "Purple");
  EXPECT_EQ(Game.MusicName, "Autumn");
  EXPECT_EQ(Game.VariantCode, 0);
  EXPECT_FALSE(Game.Timed());
  EXPECT_EQ(Game.TimeBudget, 120);
  EXPECT_EQ(Game.UndoTimeCost, 100);
}

// Removals driven as TryMatch drives AwardRemoval: history entry first, stamp afterwards.
class ScoreTest : public RulesTest {
 protected:
  // MoveCount goes up first because a count of 1 marks the opening removal of a deal. LastMatchAt
  // is set last, or the gap to the previous removal would always be 0. Returns the points really
  // added, after the cap.
  int RemoveAt(std::uint32_t clock) {
    const std::int32_t before = Game.Score;
    ++Game.MoveCount;
    Game.HistScore[Game.MoveCount] = Game.Score;
    Game.GameClock = clock;
    Game.HoverTile = 7;
    AwardRemoval();
    Game.LastMatchAt = Game.GameClock;
    return Game.Score - before;
  }
};

// A removal within 3000 ms of the last earns 50, and further quick ones 100 each until a slower
// one ends the series. After 3001 ms the award is 20 again, and the next quick one starts over at
// 50.
TEST_F(ScoreTest, SpeedSeriesAwards) {
  Game.Score = 1000;
  struct Step {
    std::uint32_t Gap;
    int Points;
    const char* Effect;
  };
  // The first removal of a deal is normal however quick; 3000 ms is still fast, 3001 is not.
  const std::vector<Step> steps = {{100, 20, ""},       {3000, 50, "Speed"}, {3000, 100, "SSpeed"},
                                   {10, 100, "SSpeed"}, {3001, 20, ""},      {2999, 50, "Speed"},
                                   {1, 100, "SSpeed"},  {50000, 20, ""},     {3000, 50, "Speed"}};
  std::uint32_t clock = 10000;
  for (std::size_t n = 0; n < steps.size(); ++n) {
    SCOPED_TRACE("removal " + std::to_string(n + 1));
    Effects.clear();
    clock += steps[n].Gap;
    EXPECT_EQ(RemoveAt(clock), steps[n].Points);
    const bool speed = steps[n].Points != 20;
    EXPECT_EQ(Effects,
              speed ? std::vector<std::string>{steps[n].Effect} : std::vector<std::string>{});
    // The label goes to the hovered tile, 7 here, and a normal removal clears it, so no old label
    // stays in view.
    EXPECT_EQ(Game.SpeedLabelTile, speed ? 7 : 0);
    if (speed) {
      EXPECT_EQ(Game.SpeedShownAt, clock);
    }
  }
}

// The gap of 100 ms would continue the series, but an empty history makes the removal count as the
// first. The next one then earns 50 and not 100, so the series has been reset as well.
TEST_F(ScoreTest, FirstRemovalAfterReshuffleIsNormal) {
  RemoveAt(1000);
  RemoveAt(2000);
  ASSERT_EQ(RemoveAt(2500), 100);
  Game.MoveCount = 0;  // a reshuffle empties the history
  EXPECT_EQ(RemoveAt(2600), 20);
  EXPECT_EQ(RemoveAt(2700), 50);
}

// The normal 20 and the quick 50 are both cut to the 10 points that still fit; at the cap the next
// award adds nothing.
TEST_F(ScoreTest, AdditionsStopAt99999) {
  Game.Score = 99989;
  RemoveAt(1000);
  EXPECT_EQ(Game.Score, 99999);
  Game.Score = 99989;
  EXPECT_EQ(RemoveAt(2000), 10);
  EXPECT_EQ(Game.Score, 99999);
  RemoveAt(2100);
  EXPECT_EQ(Game.Score, 99999);
}

// Level 2 adds 2, 3 and 4 s for a normal, a speed and a super speed removal, each on top of the
// deadline already reached: 100000, 102000, 105000, 109000.
TEST_F(ScoreTest, TimedBonusesFollowTheLevel) {
  Game.VariantCode = 5;  // timed, level 2
  ApplyVariant();
  Game.Deadline = 100000;
  RemoveAt(1000);
  EXPECT_EQ(Game.Deadline, 102000u);
  RemoveAt(2000);
  EXPECT_EQ(Game.Deadline, 105000u);
  RemoveAt(3000);
  EXPECT_EQ(Game.Deadline, 109000u);
}

// 119 s plus the 5 s bonus would make 124, so the deadline is held at 120 s from the current
// clock. The second pair keeps tiles on the board after the match.
TEST_F(ScoreTest, RemovalInATimedGameIsCappedAtTheBudget) {
  Game.VariantCode = 3;  // timed, level 0: +5 s for a normal removal
  ApplyVariant();
  Place({{0, 0, 0, 5}, {4, 0, 0, 5}, {8, 0, 0, 6}, {12, 0, 0, 6}});
  Game.GameClock = 50000;
  Game.Deadline = Game.GameClock + 119000;
  Game.Selection = {1, 2};
  TryMatch();
  ASSERT_EQ(Game.Tiles[1].Face, -5);
  EXPECT_EQ(Game.Deadline - Game.GameClock, 120000u);
}

// Seconds count from GameStartedAt: clocks 1000 to 1999 are second 0, and 9000 is second 8.
// ShowElapsed is called once for each changed value, not for each tick. The score starts at 2 to
// show that the decay stops at 0.
TEST_F(ScoreTest, UntimedClockDecaysOncePerNewSecond) {
  Place({{0, 0, 0, 5}, {4, 0, 0, 5}});
  std::vector<int> shown;
  Hooks.ShowElapsed = [&](std::uint16_t s) { shown.push_back(s); };
  Game.ScreenMode = ModePlaying;
  Game.Score = 2;
  Game.GameStartedAt = 1000;
  for (const std::uint32_t clock : {1000u, 1500u, 1999u, 2000u, 2999u, 3000u, 4000u, 9000u}) {
    Game.GameClock = clock;
    SecondTick();
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 8}));
  EXPECT_EQ(Game.Score, 0);
}

// With no tiles left the shown second still moves on but the score no longer decays. After the
// game is over neither changes, so the second stays at 5 though the clock says 9000.
TEST_F(ScoreTest, ClockStandsStillWhenNothingIsLeftToPlay) {
  Game.ScreenMode = ModePlaying;
  Game.Score = 500;
  Game.TilesLeft = 0;
  Game.GameClock = 5000;
  SecondTick();
  EXPECT_EQ(Game.Score, 500);
  EXPECT_EQ(Game.ShownSecond, 5);
  Game.TilesLeft = 2;
  Game.ScreenMode = ModeGameOver;
  Game.GameClock = 9000;
  SecondTick();
  EXPECT_EQ(Game.Score, 500);
  EXPECT_EQ(Game.ShownSecond, 5);
}

// The bar counts whole seconds of the 120 before it takes the percentage, rounding down twice.
// 2000 ms is 2 * 100 / 120 = 1, but 1999 ms is one second and gives 0. More than the budget shows
// as 100.
TEST_F(ScoreTest, TimeBarPercentages) {
  Game.VariantCode = 4;
  ApplyVariant();
  Game.ScreenMode = ModePaused;  // a bar at 0 only ends a game in play
  Game.GameClock = 10000;
  struct Case {
    std::uint32_t Remaining;
    int Percent;
  };
  for (const Case c : {Case{130000, 100}, Case{120000, 100}, Case{119999, 99}, Case{60000, 50},
                       Case{2000, 1}, Case{1999, 0}, Case{0, 0}}) {
    Game.Deadline = Game.GameClock + c.Remaining;
    // No percentage can be 255, so each tick has to write its own result.
    Game.ShownPercent = 255;
    TimeBarTick();
    EXPECT_EQ(Game.ShownPercent, c.Percent) << c.Remaining << " ms left";
  }
  // The clock is already past the deadline, where a plain unsigned subtraction would wrap to a
  // huge remainder and show a full bar.
  Game.Deadline = 3000;  // passed long ago
  TimeBarTick();
  EXPECT_EQ(Game.ShownPercent, 0);
}

// The sound starts when the bar falls to 15 and stops when it is back at 16. The bar is redrawn
// only on a change, so the seven ticks make five calls.
TEST_F(ScoreTest, ClockEffectRunsBelowSixteenPercent) {
  Game.VariantCode = 4;
  ApplyVariant();
  Game.ScreenMode = ModePlaying;
  bool ticking = false;
  std::vector<int> bar;
  // The fakes keep track of whether the clock sound is running, which EffectPlaying reports back;
  // with it, the second tick at 15 % does not start the sound again.
  Hooks.PlayEffect = [&](std::string_view e) {
    Effects.emplace_back(e);
    if (e == "Clock") ticking = true;
  };
  Hooks.StopEffect = [&](std::string_view e) {
    Effects.push_back("stop " + std::string(e));
    if (e == "Clock") ticking = false;
  };
  Hooks.EffectPlaying = [&](std::string_view e) { return e == "Clock" && ticking; };
  Hooks.ShowTimeBar = [&](std::uint8_t p) { bar.push_back(p); };
  Game.GameClock = 1000;
  // 20 s left is 16 %, 19.999 s is 15 %; a removal's bonus can lift the bar back above.
  for (const std::uint32_t remaining : {20000u, 20500u, 19999u, 19000u, 20000u, 25000u, 19500u}) {
    Game.Deadline = Game.GameClock + remaining;
    TimeBarTick();
  }
  EXPECT_EQ(bar, (std::vector<int>{16, 15, 16, 20, 15}));
  EXPECT_EQ(Effects, (std::vector<std::string>{"Clock", "stop Clock", "Clock"}));
  EXPECT_EQ(Game.ScreenMode, ModePlaying);
}

// With 1999 ms left the bar is already at 0, and that ends the game, not the deadline itself.
// Whether tiles remain decides between the lost and the solved effect.
TEST_F(ScoreTest, RunningOutOfTimeEndsTheGame) {
  Game.VariantCode = 4;
  ApplyVariant();
  struct Case {
    bool TilesLeft;
    const char* Effect;
  };
  for (const Case c : {Case{true, "Lost"}, Case{false, "Solved"}}) {
    Effects.clear();
    Place({{0, 0, 0, 5}, {4, 0, 0, 5}});
    if (!c.TilesLeft) Game.TilesLeft = 0;
    Game.ScreenMode = ModePlaying;
    Game.GameClock = 90000;
    Game.Deadline = 91999;
    SecondTick();
    EXPECT_EQ(Game.ScreenMode, ModeGameOver);
    EXPECT_NE(std::find(Effects.begin(), Effects.end(), c.Effect), Effects.end()) << c.Effect;
  }
}

// The shown score moves one point per 10 ms, up or down, and stops at the real score. 250 ms from
// 1000 gives 1025; 100 ms down from 1000 gives 990. In 9 ms no whole point is due, so the stamp
// stays and the time adds up for a later frame.
TEST_F(ScoreTest, DisplayedScoreMovesAHundredPointsPerSecond) {
  struct Case {
    std::int32_t Shown, Score;
    std::uint32_t Since;
    std::int32_t Expected;
    bool Ticked;
  };
  for (const Case c : {Case{1000, 1100, 9, 1000, false}, Case{1000, 1100, 250, 1025, true},
                       Case{1000, 1100, 5000, 1100, true}, Case{1000, 960, 100, 990, true},
                       Case{100, 50, 2000, 50, true}, Case{30, 0, 9000, 0, true},
                       Case{500, 500, 4000, 500, false}}) {
    Game.DisplayedScore = c.Shown;
    Game.Score = c.Score;
    Game.ScoreTickAt = 20000;
    Game.GameClock = 20000 + c.Since;
    AnimateScore();
    EXPECT_EQ(Game.DisplayedScore, c.Expected) << c.Shown << " towards " << c.Score;
    EXPECT_EQ(Game.ScoreTickAt, c.Ticked ? Game.GameClock : 20000u);
  }
  // No time has passed since the last tick, so the jump to 777 comes from the setting alone.
  Game.FewerAnimations = true;
  Game.DisplayedScore = 0;
  Game.Score = 777;
  Game.GameClock = Game.ScoreTickAt;
  AnimateScore();
  EXPECT_EQ(Game.DisplayedScore, 777);
}

// Stamps of things in progress move by the length of the pause, so time since them stays the same;
// the others keep the moment they recorded. The deadline moves only in a timed game.
TEST_F(ScoreTest, PauseMovesOnlyTheRunningStamps) {
  for (const bool timed : {false, true}) {
    SCOPED_TRACE(timed ? "timed" : "untimed");
    Game.VariantCode = timed ? 3 : 0;
    ApplyVariant();
    std::uint32_t* moved[] = {&Game.GameStartedAt, &Game.LastMatchAt, &Game.SettleAt,
                              &Game.SpeedShownAt,  &Game.ScoreTickAt, &Game.LastActionAt,
                              &Game.HintShownAt};
    std::uint32_t* kept[] = {&Game.PausedAt, &Game.GameEndedAt, &Game.AnimStartedAt,
                             &Game.HoverChangedAt};
    // Each stamp gets its own value, 107, 114 and so on, so one that was moved in place of another
    // would be noticed.
    std::uint32_t value = 100;
    for (std::uint32_t* stamp : moved) *stamp = value += 7;
    for (std::uint32_t* stamp : kept) *stamp = value += 7;
    Game.Deadline = 500;
    ShiftRunningStamps(10000);
    value = 100;
    for (std::uint32_t* stamp : moved) EXPECT_EQ(*stamp, (value += 7) + 10000);
    for (std::uint32_t* stamp : kept) EXPECT_EQ(*stamp, value += 7);
    EXPECT_EQ(Game.Deadline, timed ? 10500u : 500u);
  }
}

// 11 is one more than HintShownAt can take before it wraps to 0. All sums must be checked before
// the first is stored, or GameStartedAt would have moved already.
TEST_F(ScoreTest, PauseThatWouldOverflowMovesNothing) {
  Game.GameStartedAt = 5;
  Game.HintShownAt = UINT32_MAX - 10;
  EXPECT_THROW(ShiftRunningStamps(11), ERangeError);
  EXPECT_EQ(Game.GameStartedAt, 5u);
  EXPECT_EQ(Game.HintShownAt, UINT32_MAX - 10);
}

// Shares an error list and a complete sample table. LoadRecords reports a damaged file through the
// hook instead of throwing, so the tests look for messages in Errors.
class RecordsTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    Hooks.ReportError = [this](const std::string& message) { Errors.push_back(message); };
  }
  static TStringList FullTable() {
    TStringList lines;
    for (int n = 0; n < kVariants * kAssistModes; ++n) {
      lines.Add(std::to_string(100 + n));
      lines.Add("Player " + std::to_string(n));
    }
    return lines;
  }
  std::vector<std::string> Errors;
};

// A layout that was never won has no file, which is normal: the old table is cleared, nothing is
// reported, and reading creates no file.
TEST_F(RecordsTest, MissingFileMeansNoRecords) {
  Game.RecordScores[0][0] = 9;
  Game.RecordNames[0][0] = "old";
  LoadRecords("Nowhere", true);
  EXPECT_EQ(Game.RecordScores[0][0], 0);
  EXPECT_EQ(Game.RecordNames[0][0], "");
  EXPECT_EQ(Game.RecordsLayout, "Nowhere");
  EXPECT_TRUE(Errors.empty());
  EXPECT_FALSE(DataFileExists("HiScore\\Nowhere.hi"));
}

// Entry [17][2] starts at line (17 * 3 + 2) * 2 = 106. The file is found again whatever the letter
// case of its name.
TEST_F(RecordsTest, FileHoldsScoreThenNameInVariantThenModeOrder) {
  Game.LayoutName = "Pyramid";
  Game.RecordScores[0][0] = 1234;
  Game.RecordNames[0][0] = "Ann";
  Game.RecordScores[0][1] = 77;
  Game.RecordNames[0][1] = "Bob";
  Game.RecordScores[17][2] = 65535;
  Game.RecordNames[17][2] = "Cy";
  SaveRecords();
  TStringList lines;
  LoadScrambledList("hiscore\\PYRAMID.HI", DataFileSeed, lines);
  ASSERT_EQ(lines.Count(), 108u);
  EXPECT_EQ(std::vector<std::string>(lines.Lines.begin(), lines.Lines.begin() + 6),
            (std::vector<std::string>{"1234", "Ann", "77", "Bob", "0", ""}));
  EXPECT_EQ(lines.Lines[106], "65535");
  EXPECT_EQ(lines.Lines[107], "Cy");

  // Starts from an empty model, so every value below must come from the file. With false only the
  // shown tables are filled, and the records of the game in play stay as they are; with true both
  // are.
  Game = TGameModel{};
  LoadRecords("pyramid", false);
  EXPECT_EQ(Game.ShownScores[0][1], 77);
  EXPECT_EQ(Game.ShownNames[17][2], "Cy");
  EXPECT_EQ(Game.RecordScores[0][1], 0) << "shown records only";
  EXPECT_EQ(Game.RecordsLayout, "");
  LoadRecords("pyramid", true);
  EXPECT_EQ(Game.RecordScores, Game.ShownScores);
  EXPECT_EQ(Game.RecordNames, Game.ShownNames);
}

// The long name is cut on loading, not refused. The next score is still 101, so the cut does not
// shift the lines after it.
TEST_F(RecordsTest, NamesKeepTheirFirst255Bytes) {
  TStringList lines = FullTable();
  lines.Lines[1] = std::string(300, 'x');
  SaveScrambledList("HiScore\\Long.hi", DataFileSeed, lines);
  LoadRecords("Long", true);
  EXPECT_EQ(Game.RecordNames[0][0], std::string(255, 'x'));
  EXPECT_EQ(Game.RecordScores[0][1], 101);
}

TEST_F(RecordsTest, DamagedFileCountsAsEmptyAndStaysOnDisk) {
  struct Case {
    const char* Name;
    std::function<void(TStringList&)> Damage;
    const char* Reason;
  };
  const std::vector<Case> cases = {
      {"last line missing", [](TStringList& l) { l.Lines.pop_back(); }, "107"},
      {"empty", [](TStringList& l) { l.Clear(); }, "index"},
      {"word for a score", [](TStringList& l) { l.Lines[104] = "many"; }, "not a valid number"},
      {"score above 65535", [](TStringList& l) { l.Lines[50] = "65536"; }, "out of range"},
      {"negative score", [](TStringList& l) { l.Lines[0] = "-1"; }, "out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Errors.clear();
    TStringList lines = FullTable();
    c.Damage(lines);
    SaveScrambledList("HiScore\\Broken.hi", DataFileSeed, lines);
    // The bytes are compared again after loading: the game treats the table as empty but must not
    // write that emptiness over the file.
    const std::vector<std::uint8_t> before = ReadDataFile("HiScore\\Broken.hi");
    // Stale values in both the game's table and the shown one, which a load that gave up early
    // would leave behind.
    Game.RecordScores[3][1] = 4444;
    Game.RecordNames[3][1] = "stale";
    Game.ShownScores[3][1] = 4444;
    LoadRecords("Broken", true);
    for (int v = 0; v < kVariants; ++v) {
      for (int m = 0; m < kAssistModes; ++m) {
        EXPECT_EQ(Game.RecordScores[v][m], 0);
        EXPECT_EQ(Game.ShownScores[v][m], 0);
        EXPECT_EQ(Game.RecordNames[v][m], "");
      }
    }
    EXPECT_EQ(Game.RecordsLayout, "Broken");
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_NE(Errors[0].find("HiScore\\Broken.hi"), std::string::npos) << Errors[0];
    EXPECT_NE(Errors[0].find(c.Reason), std::string::npos) << Errors[0];
    EXPECT_EQ(ReadDataFile("HiScore\\Broken.hi"), before);
  }
}

// The layout name becomes part of the file path. A name that climbs out with ".." is refused by
// the path check, and the refusal arrives as a single report with an empty table.
TEST_F(RecordsTest, HostileLayoutNameIsReportedNotFollowed) {
  LoadRecords("..\\..\\etc\\passwd", true);
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_NE(Errors[0].find("out of the data folder"), std::string::npos) << Errors[0];
  EXPECT_EQ(Game.RecordScores[0][0], 0);
}

// A record takes a solved game with a strictly higher score, in its own assistance mode.
TEST_F(RecordsTest, RecordNeedsAStrictlyHigherScoreInTheSameAssistMode) {
  // The cases build on each other: 900 only equals the record, 899 wins in the still empty mode 2,
  // 901 beats the 900, and 5 is enough for the empty mode 1.
  Game.LayoutName = "Small";
  Game.PlayerName = "Dora";
  Game.VariantCode = 1;
  ApplyVariant();
  Game.RecordScores[1][0] = 900;  // set without help
  struct Case {
    bool Free, Playable;
    std::int32_t Score;
    bool Record;
  };
  for (const Case c : {Case{false, false, 900, false}, Case{true, true, 899, true},
                       Case{false, false, 901, true}, Case{true, false, 5, true}}) {
    SCOPED_TRACE(c.Score);
    Game.ShowFreeTiles = c.Free;
    Game.ShowPlayableTiles = c.Playable;
    ApplyAssistMode();
    // A copy of the table with just the one expected change, so a record written under another
    // mode or variant fails the comparison.
    auto expected = Game.RecordScores;
    if (c.Record) expected[1][Game.AssistMode] = static_cast<std::uint16_t>(c.Score);
    Game.Score = c.Score;
    // EndGame takes an empty board as solved; without this no score would count, however high.
    Game.TilesLeft = 0;
    Game.ScreenMode = ModePlaying;
    EndGame(false);
    EXPECT_EQ(Game.NewRecord, c.Record);
    EXPECT_EQ(Game.RecordScores, expected);
  }
  TStringList lines;
  LoadScrambledList("HiScore\\Small.hi", DataFileSeed, lines);
  ASSERT_EQ(lines.Count(), 108u);
  const std::size_t noHelp = (1 * kAssistModes + 0) * 2, playable = (1 * kAssistModes + 2) * 2;
  EXPECT_EQ(lines.Lines[noHelp], "901");
  EXPECT_EQ(lines.Lines[noHelp + 1], "Dora");
  EXPECT_EQ(lines.Lines[playable], "899");
  EXPECT_EQ(lines.Lines[(1 * kAssistModes + 1) * 2], "5");
}

}  // namespace
