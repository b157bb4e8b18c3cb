// Tests of the hints, the helps of the easier levels, the no-move check and the end of a game
// with its record.
#include <algorithm>
#include <string>
#include <vector>

#include "datafiles/u_Encrypt.h"
#include "platform/string_list.h"
#include "tests/support/play_fixture.h"

namespace {

// --- Hints -----------------------------------------------------------------------------

TEST_F(PlayTest, HintWithoutSelectionShowsAMatchingPairForAPrice) {
  struct TCase {
    std::int32_t Score, After;
  };
  // A hint costs 100 points; a score of exactly 100 is enough and ends at 0.
  for (const TCase c : {TCase{1000, 900}, TCase{100, 0}, TCase{101, 1}}) {
    SCOPED_TRACE(c.Score);
    // Faces 2 and 3 both form a pair and either is a valid answer, so the checks below test the
    // properties of the hint and not fixed tile numbers.
    Place({At(0, 0, 1), At(4, 0, 2), At(8, 0, 3), At(12, 0, 2), At(16, 0, 3), At(20, 0, 4)});
    UseVariant(2);
    Game.Score = c.Score;
    // Empties the list of recorded effects, so that the next check sees those of the hint alone.
    TakeEffects();
    RequestHint();
    EXPECT_EQ(TakeEffects(), TEffects{"Hint"});
    const auto [h1, h2] = Game.Hint;
    ASSERT_NE(h1, 0);
    ASSERT_NE(h2, 0);
    EXPECT_NE(h1, h2);
    EXPECT_TRUE(Game.Tiles[h1].Free && Game.Tiles[h2].Free);
    EXPECT_EQ(Game.Tiles[h1].Group, Game.Tiles[h2].Group);
    EXPECT_EQ(Game.Score, c.After);
    EXPECT_EQ(Game.HintsLeft, 2);
  }
}

TEST_F(PlayTest, HintForASelectedTileWalksItsPartnersInTableOrder) {
  // Face 5 on tiles 2, 4, 6 and 7; tile 6 is the selection.
  Place({At(0, 0, 1), At(4, 0, 5), At(8, 0, 1), At(12, 0, 5), At(16, 0, 2), At(20, 0, 5),
         At(24, 0, 5), At(28, 0, 2)});
  UseVariant(0);
  Click(6);
  std::vector<int> shown;
  for (int n = 0; n < 4; ++n) {
    RequestHint();
    // The selected tile is itself one half of the pair, so the hint names one tile and leaves the
    // second at 0.
    EXPECT_EQ(Game.Hint.Second, 0);
    EXPECT_EQ(Game.Selection.First, 6);
    shown.push_back(Game.Hint.First);
  }
  // The walk skips the selected tile 6 and wraps around after the last partner, so the fourth
  // request shows tile 2 again.
  EXPECT_EQ(shown, (std::vector<int>{2, 4, 7, 2}));
  EXPECT_EQ(Game.HintsLeft, 4);  // unlimited at level 0
}

TEST_F(PlayTest, HintForASelectedTileWithOnePartnerKeepsIt) {
  Place({At(0, 0, 5), At(4, 0, 1), At(8, 0, 5), At(12, 0, 1)});
  Click(3);
  for (int n = 0; n < 3; ++n) {
    RequestHint();
    EXPECT_EQ(Game.Hint, (TPair16{1, 0}));
  }
}

TEST_F(PlayTest, HintForASelectedTileWithoutPartnerShowsAnotherPair) {
  Place({At(0, 0, 9), At(4, 0, 2), At(8, 0, 3), At(12, 0, 2)});
  Click(1);
  RequestHint();
  // A selection that cannot be matched is dropped and remembered in PrevSelection, and the same
  // request goes on to show a full pair, the two tiles of face 2.
  EXPECT_EQ(Game.Selection.First, 0);
  EXPECT_EQ(Game.PrevSelection, 1);
  EXPECT_TRUE(Game.NoPartner);
  EXPECT_EQ(Game.Hint, (TPair16{2, 4}));
}

TEST_F(PlayTest, SumOfTenHintShowsTheRealPartnerOfTheSelection) {
  struct TCase {
    const char* Name;
    int Selected, Partner;
  };
  // A 3 with a lone 7, and a 5 with one other 5 listed after it.
  const TCase cases[] = {{"3 with a lone 7", 1, 3}, {"5 with a second 5", 2, 4}};
  Game.SumTen = true;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Place({At(0, 0, 3), At(4, 0, 5), At(8, 0, 7), At(12, 0, 14), At(16, 0, 1)});
    Game.Selection = {static_cast<std::uint16_t>(c.Selected), 0};
    Game.Hint = {0, 0};
    Game.NoPartner = false;
    RequestHint();
    EXPECT_EQ(Game.Hint, (TPair16{static_cast<std::uint16_t>(c.Partner), 0}));
    EXPECT_EQ(Game.Selection.First, c.Selected);
    EXPECT_FALSE(Game.NoPartner);
  }
}

TEST_F(PlayTest, HintIsRefusedWithoutMovesOrTime) {
  Place({At(0, 0, 1), At(4, 0, 2), At(8, 0, 3), At(12, 0, 4)});
  UseVariant(2);
  RequestHint();
  // Without a move the request is dropped silently and costs nothing, while the refusal for lack
  // of time below plays an effect.
  EXPECT_TRUE(Effects.empty());
  EXPECT_EQ(Game.Score, 1000);
  EXPECT_EQ(Game.HintsLeft, 3);
  EXPECT_EQ(Game.Hint, (TPair16{0, 0}));

  Place({At(0, 0, 1), At(4, 0, 1), At(8, 0, 3), At(12, 0, 4)});
  UseVariant(5);
  // Exactly 10 seconds are left, which is still too little although the board has a pair.
  Game.Deadline = Game.GameClock + 10000;
  RequestHint();
  EXPECT_EQ(TakeEffects(), TEffects{"Error"});
  EXPECT_EQ(Game.HintsLeft, 3);
  EXPECT_EQ(Game.Hint, (TPair16{0, 0}));
}

TEST_F(PlayTest, AutomaticHintShowsOneTileAfterFifteenSecondsAndItsPartnerTenLater) {
  // Group 5 is listed first; group 6 has more free tiles, yet the choice stays on group 5.
  Place({At(0, 0, 6), At(4, 0, 5), At(8, 0, 6), At(12, 0, 5), At(16, 0, 6)});
  UseVariant(0);
  ASSERT_TRUE(Game.AutoHint);
  const std::uint32_t start = Game.LastActionAt;
  // The wait must be longer than 15000 ms, so this tick is still silent and the one at 15001 shows
  // the first tile.
  Game.GameClock = start + 15000;
  AutoHintTick();
  EXPECT_TRUE(Effects.empty());
  Game.GameClock = start + 15001;
  AutoHintTick();
  EXPECT_EQ(TakeEffects(), TEffects{"Hint"});
  EXPECT_EQ(Game.Hint, (TPair16{2, 0}));
  EXPECT_EQ(Game.HintShownAt, start + 15001);
  Game.GameClock = start + 25000;
  AutoHintTick();
  EXPECT_EQ(Game.Hint.Second, 0);
  // This is 10000 ms after the first tile was shown at 15001. The second tile joins the first, so
  // the pair is completed and not chosen anew.
  Game.GameClock = start + 25001;
  AutoHintTick();
  EXPECT_EQ(TakeEffects(), TEffects{"Hint"});
  EXPECT_EQ(Game.Hint, (TPair16{2, 4}));
  // With both tiles shown there is nothing to add, and later ticks stay silent.
  Game.GameClock = start + 60000;
  AutoHintTick();
  EXPECT_TRUE(Effects.empty());
}

TEST_F(PlayTest, AutomaticHintForASelectionWithoutPartnerWarnsThenShowsAnotherPair) {
  Place({At(0, 0, 9), At(4, 0, 5), At(8, 0, 3), At(12, 0, 5)});
  UseVariant(0);
  Game.GameClock = 1000;
  Click(1);
  TakeEffects();
  Game.GameClock = 16001;
  AutoHintTick();
  EXPECT_EQ(TakeEffects(), TEffects{"Error"});
  EXPECT_TRUE(Game.NoPartner);
  // The warning restarts the wait. The next hint is due after more than 15000 ms from 16001, so
  // 31001 is silent and 31002 is not.
  EXPECT_EQ(Game.LastActionAt, 16001u);
  Game.GameClock = 31001;
  AutoHintTick();
  EXPECT_TRUE(Effects.empty());
  Game.GameClock = 31002;
  AutoHintTick();
  EXPECT_EQ(TakeEffects(), TEffects{"Hint"});
  EXPECT_EQ(Game.Hint, (TPair16{2, 0}));
}

TEST_F(PlayTest, StuckWarningSoundsOncePerSelection) {
  Place({At(0, 0, 9), At(4, 0, 5), At(8, 0, 3), At(12, 0, 5)});
  UseVariant(1);
  ASSERT_TRUE(Game.StuckWarning);
  Game.GameClock = 1000;
  Click(2);  // has a partner: never warned about
  TakeEffects();
  // 19 seconds after the click is well past the limit, so the silence here comes from the partner
  // on tile 4.
  Game.GameClock = 20000;
  StuckWarningTick();
  EXPECT_TRUE(Effects.empty());
  Click(1);  // another group: the selection moves to the lone 9
  TakeEffects();
  // The limit is 12 seconds from the click at 20000 and must be exceeded: 32000 is silent, 32001
  // warns.
  Game.GameClock = 32000;
  StuckWarningTick();
  EXPECT_TRUE(Effects.empty());
  Game.GameClock = 32001;
  StuckWarningTick();
  EXPECT_EQ(TakeEffects(), TEffects{"Error"});
  EXPECT_TRUE(Game.NoPartner);
  // The selection is unchanged and already marked as having no partner, so the warning does not
  // sound again.
  Game.GameClock = 90000;
  StuckWarningTick();
  EXPECT_TRUE(Effects.empty());
}

// --- No moves and the end of a game ----------------------------------------------------

TEST_F(PlayTest, LastPairEndsTheGameAsSolvedAQuarterSecondLater) {
  for (const bool noAnimations : {false, true}) {
    SCOPED_TRACE(noAnimations);
    Place({At(0, 0, 1), At(4, 0, 1)});
    Game.ScreenMode = ModePlaying;
    Game.NoAnimations = noAnimations;
    Game.RecordScores = {};
    // A stored record above the score of this short game keeps the ending at Solved; a new record
    // would play NewHi instead.
    Game.RecordScores[Game.VariantCode][Game.AssistMode] = 5000;
    Game.GameClock = 20000;
    Click(1), Click(2);
    ASSERT_EQ(Game.TilesLeft, 0);
    TakeEffects();
    // With animations the check waits until more than 255 ms have passed since the match at 20000.
    // Without them one millisecond is enough.
    const std::uint32_t settled = noAnimations ? 20000 : 20255;
    Game.GameClock = settled;
    NoMovesCheck();
    EXPECT_EQ(Game.ScreenMode, ModePlaying);
    Game.GameClock = settled + 1;
    NoMovesCheck();
    EXPECT_EQ(Game.ScreenMode, ModeGameOver);
    EXPECT_EQ(TakeEffects(), TEffects{"Solved"});
    EXPECT_EQ(Game.GameEndedAt, settled + 1);
  }
}

TEST_F(PlayTest, BoardWithoutMovesReshufflesByItselfWithoutPenalty) {
  Place({At(0, 0, 1), At(4, 0, 1), At(8, 0, 2), At(12, 0, 3)});
  UseVariant(2);
  Game.Score = 1000;
  Game.GameClock = 5000;
  Click(1), Click(2);
  ASSERT_EQ(Game.MovesAvailable, 0);
  // Set apart from the score on purpose, so that the last check shows the reshuffle bringing the
  // displayed score up to date.
  Game.DisplayedScore = 0;
  TakeEffects();
  Game.GameClock = 6000;
  NoMovesCheck();
  EXPECT_EQ(TakeEffects(), TEffects{"Reshuffl"});
  EXPECT_EQ(Game.ScreenMode, ModeReshuffling);
  // The match adds 20 points to the 1000. A reshuffle asked for by the player would have taken 40
  // off again.
  EXPECT_EQ(Game.Score, 1020);
  EXPECT_EQ(Game.DisplayedScore, 1020);
}

TEST_F(PlayTest, NoMovesCheckLeavesAnEndedGameAlone) {
  Place({At(0, 0, 1), At(4, 0, 2)});
  Game.ScreenMode = ModeGameOver;
  Game.GameClock = 5000;
  // The two tiles do not match, so in a running game this board would call for a reshuffle; the
  // ended mode has to prevent that.
  NoMovesCheck();
  EXPECT_TRUE(Effects.empty());
  EXPECT_EQ(Game.ScreenMode, ModeGameOver);
}

TEST_F(PlayTest, RecordNeedsASolvedGameAndAStrictlyHigherScore) {
  struct TCase {
    const char* Name;
    bool Lost;
    std::uint16_t Stored;
    const char* Effect;
    bool Record;
  };
  const TCase cases[] = {
      {"equal score", false, 1500, "Solved", false},
      {"one point more", false, 1499, "NewHi", true},
      {"lost with more points", true, 1, "Lost", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The tiles stay on the board even in the solved cases, since EndGame takes the outcome from
    // its argument.
    Place({At(0, 0, 1), At(4, 0, 2), At(8, 0, 2)});
    // Removes the file of the previous case, so that its existence afterwards tells whether this
    // case wrote it.
    DeleteDataFile("HiScore\\Pyramid.hi");
    Game.LayoutName = "Pyramid";
    Game.PlayerName = "Ada";
    UseVariant(4);
    Game.ShowPlayableTiles = true;
    // Derives the assist mode from the flag set above. It comes out as 2, the second index of the
    // record used below.
    ApplyAssistMode();
    Game.RecordScores = {};
    Game.RecordScores[4][2] = c.Stored;
    Game.Score = 1500;
    Game.ScreenMode = ModePlaying;
    Game.Selection = {2, 0};
    Game.HoverTile = 3;
    Game.GameClock = 7000;
    TakeEffects();
    EndGame(c.Lost);
    EXPECT_EQ(TakeEffects(), TEffects{c.Effect});
    EXPECT_EQ(Game.NewRecord, c.Record);
    EXPECT_EQ(Game.ScreenMode, ModeGameOver);
    EXPECT_EQ(Game.GameEndedAt, 7000u);
    EXPECT_EQ(Game.Selection, (TPair16{0, 0}));
    EXPECT_EQ(Game.HoverTile, 0);
    EXPECT_EQ(Game.RecordScores[4][2], c.Record ? 1500 : c.Stored);
    ASSERT_EQ(DataFileExists("HiScore\\Pyramid.hi"), c.Record);
    if (!c.Record) continue;
    EXPECT_EQ(Game.ShownScores[4][2], 1500);
    TStringList lines;
    LoadScrambledList("HiScore\\Pyramid.hi", DataFileSeed, lines);
    ASSERT_EQ(lines.Count(), 108u);
    // Each variant has three assist modes and each of those two lines, score and name. Variant 4
    // with mode 2 gives 2 * 14 = 28, so the score is at 28, the name at 29, and mode 1 of the same
    // variant at 26.
    const int line = 2 * (4 * 3 + 2);
    EXPECT_EQ(lines.At(line), "1500");
    EXPECT_EQ(lines.At(line + 1), "Ada");
    EXPECT_EQ(lines.At(line - 2), "0");  // the same variant with fewer helps keeps its own record
  }
}

TEST_F(PlayTest, EndingAGameStopsTheClockEffect) {
  std::vector<std::string> stopped;
  // Reports the clock effect alone as playing, so the list of stopped effects must hold that one
  // name.
  Hooks.EffectPlaying = [](std::string_view e) { return e == "Clock"; };
  Hooks.StopEffect = [&](std::string_view e) { stopped.emplace_back(e); };
  int endScreens = 0;
  Hooks.ShowEndScreen = [&] { ++endScreens; };
  Place({At(0, 0, 1), At(4, 0, 2), At(8, 0, 2)});
  EndGame(true);
  EXPECT_EQ(stopped, std::vector<std::string>{"Clock"});
  EXPECT_EQ(endScreens, 1);
  EXPECT_EQ(Effects, TEffects{"Lost"});
}

}  // namespace
