// Tests of the player's side of the rules: hit test, clicks, pair removal, undo, hints, the
// helps of the easier levels, the no-move check and the end of a game with its record.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "datafiles/u_Encrypt.h"
#include "platform/string_list.h"
#include "tests/support/rules_fixture.h"

namespace {

// Effects besides the ones a test looks at are part of the check: every list is compared whole.
using TEffects = std::vector<std::string>;

class PlayTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    Game.ScreenMode = ModePlaying;
    Game.ShowPlayableTiles = false;
    UseVariant(2);  // no automatic help, limited hints
    Game.Score = Game.DisplayedScore = 1000;
  }

  // A click on a tile, as the mouse handler makes it after the hit test found the tile.
  void Click(int tile) {
    Game.HoverTile = static_cast<std::uint16_t>(tile);
    ClickTile();
  }

  void UseVariant(int code) {
    Game.VariantCode = static_cast<std::uint8_t>(code);
    ApplyVariant();
    ResetPlayState(true);
  }

  bool Removed(int tile) const { return Game.Tiles[tile].Face < 0; }

  TEffects TakeEffects() { return std::exchange(Effects, {}); }
};

// Tiles spaced apart on layer 0 are free on both sides; tiles at X, X+2 touch.
TPlacedTile At(int x, int y, int face) { return {x, y, 0, face}; }

using TPair16 = TPair<std::uint16_t>;

// --- Hit test ---------------------------------------------------------------------------

TEST_F(PlayTest, HoverFindsTheTileDrawnOnTop) {
  // Hit areas wider and taller than one grid step, so neighbours overlap.
  Place({At(0, 0, 1), At(2, 0, 2), {1, 0, 1, 3}, At(0, 2, 4), At(6, 0, 5), At(8, 0, 6)});
  const THitMetrics metrics{.HalfW = 10,
                            .HalfH = 12,
                            .LayerDX = -3,
                            .LayerDY = -3,
                            .HitDX = 1,
                            .HitDY = 1,
                            .HitW = 22,
                            .HitH = 26,
                            .OriginX = 100,
                            .OriginY = 50};
  struct TCase {
    int X, Y, Tile;
  };
  const TCase cases[] = {
      {101, 51, 1},   // top-left corner of tile 1's area
      {100, 51, 0},   // one pixel left of it
      {122, 60, 3},   // tiles 1, 2 and the raised tile 3 overlap: the higher layer wins
      {122, 74, 1},   // below tile 3: tiles 1 and 2 overlap, the smaller column wins
      {110, 76, 4},   // tiles 1 and 4 overlap: the larger row wins
      {143, 51, 0},   // just past tile 2's area
      {400, 300, 0},  // nowhere near
  };
  Game.GameClock = 1000;
  std::uint16_t before = 0;
  for (const TCase& c : cases) {
    Game.PointerX = static_cast<std::int16_t>(c.X);
    Game.PointerY = static_cast<std::int16_t>(c.Y);
    Game.GameClock += 10;
    FindHoverTile(metrics);
    EXPECT_EQ(Game.HoverTile, c.Tile) << "pointer at " << c.X << "," << c.Y;
    if (c.Tile != before) {
      EXPECT_EQ(Game.PrevHoverTile, before);
      EXPECT_EQ(Game.HoverChangedAt, Game.GameClock);
    }
    before = Game.HoverTile;
  }
  // An unchanged hover keeps the time of its last change.
  const std::uint32_t changedAt = Game.HoverChangedAt;
  Game.GameClock += 10;
  FindHoverTile(metrics);
  EXPECT_EQ(Game.HoverChangedAt, changedAt);
}

TEST_F(PlayTest, HoverIgnoresRemovedTiles) {
  Place({At(0, 0, 1), {0, 0, 1, 1}, At(6, 0, 2), At(10, 0, 2)});
  const THitMetrics metrics{.HalfW = 10, .HalfH = 12, .HitW = 20, .HitH = 24};
  Game.PointerX = 5, Game.PointerY = 5;
  FindHoverTile(metrics);
  EXPECT_EQ(Game.HoverTile, 2);
  RemoveTile(2);
  FindHoverTile(metrics);
  EXPECT_EQ(Game.HoverTile, 1);
}

// --- Clicks ----------------------------------------------------------------------------

TEST_F(PlayTest, TilesThatMayNotBeTakenRefuseTheClickAndKeepTheSelection) {
  // Tile 2 lies on tile 1; tile 4 sits between tiles 3 and 5.
  Place({At(0, 0, 1), {0, 0, 1, 2}, At(6, 0, 3), At(8, 0, 4), At(10, 0, 5), At(16, 0, 6)});
  Click(6);
  ASSERT_EQ(TakeEffects(), TEffects{"Clack"});
  for (const int tile : {1, 4}) {
    Click(tile);
    EXPECT_EQ(TakeEffects(), TEffects{"Error"}) << "tile " << tile;
    EXPECT_EQ(Game.Selection, (TPair16{6, 0}));
    EXPECT_FALSE(Removed(tile));
  }
}

TEST_F(PlayTest, SelectDeselectAndSwitchSelection) {
  Place({At(0, 0, 1), At(4, 0, 2), At(8, 0, 2), At(12, 0, 1)});
  Game.GameClock = 5000;
  Click(1);
  EXPECT_EQ(Game.Selection, (TPair16{1, 0}));
  EXPECT_EQ(Game.LastActionAt, 5000u);
  Click(1);
  EXPECT_EQ(Game.Selection, (TPair16{0, 0}));
  EXPECT_EQ(Game.PrevSelection, 1);
  Click(1);
  Click(2);  // another group: the clicked tile becomes the selection
  EXPECT_EQ(Game.Selection, (TPair16{2, 0}));
  EXPECT_EQ(Game.PrevSelection, 1);
  EXPECT_EQ(TakeEffects(), (TEffects{"Clack", "Clack", "Clack", "Clack"}));
  EXPECT_EQ(Game.MoveCount, 0);
  EXPECT_EQ(Game.TilesLeft, 4);
}

TEST_F(PlayTest, MatchingPairIsRemovedScoredAndRecorded) {
  Place({At(0, 0, 7), At(4, 0, 2), At(8, 0, 2), At(12, 0, 7)});
  Game.GameClock = 9000;
  Click(2);
  Click(3);
  EXPECT_EQ(TakeEffects(), (TEffects{"Clack", "Move"}));
  EXPECT_TRUE(Removed(2));
  EXPECT_TRUE(Removed(3));
  EXPECT_EQ(Game.Grid.At(4, 0, 0).Tile, -2);
  EXPECT_EQ(Game.Grid.At(9, 1, 0).Quarter, -4);
  EXPECT_EQ(Game.Selection, (TPair16{0, 0}));
  EXPECT_EQ(Game.RemovedPair, (TPair16{2, 3}));
  EXPECT_EQ(Game.MoveCount, 1);
  EXPECT_EQ(Game.HistFirst[1], 2);
  EXPECT_EQ(Game.HistSecond[1], 3);
  EXPECT_EQ(Game.HistScore[1], 1000);
  EXPECT_EQ(Game.Score, 1020);
  EXPECT_EQ(Game.TilesLeft, 2);
  EXPECT_EQ(Game.MovesAvailable, 1);
  EXPECT_EQ(Game.LastMatchAt, 9000u);
  EXPECT_EQ(Game.SettleAt, 9000u);
}

TEST_F(PlayTest, ShowPlayableTilesRefusesATileWithoutPartner) {
  Place({At(0, 0, 1), At(4, 0, 2), At(8, 0, 2), At(12, 0, 3)});
  Game.ShowPlayableTiles = true;
  Click(1);
  EXPECT_EQ(TakeEffects(), TEffects{"Error"});
  EXPECT_EQ(Game.Selection.First, 0);
  Click(2);
  EXPECT_EQ(TakeEffects(), TEffects{"Clack"});
  EXPECT_EQ(Game.Selection.First, 2);
}

// A second click in the same frame still names the tile that the first click removed.
TEST_F(PlayTest, ClickOnATileThatJustLeftTheBoardIsIgnored) {
  Place({At(0, 0, 1), At(4, 0, 1), At(8, 0, 2), At(12, 0, 2)});
  Click(1);
  Click(2);
  ASSERT_TRUE(Removed(2));
  TakeEffects();
  ClickTile();
  EXPECT_TRUE(Effects.empty());
  EXPECT_EQ(Game.Selection.First, 0);
  EXPECT_TRUE(Removed(1));
  EXPECT_TRUE(Removed(2));
  EXPECT_EQ(Game.MoveCount, 1);
}

// --- Clicks while a hint is shown ------------------------------------------------------

TEST_F(PlayTest, EitherTileOfACompleteHintTakesTheHintedPair) {
  for (const int clicked : {1, 2}) {
    SCOPED_TRACE(clicked);
    Place({At(0, 0, 5), At(4, 0, 5), At(8, 0, 6), At(12, 0, 6)});
    Game.MoveCount = 0;
    Game.Selection = {0, 0};
    Game.Hint = {1, 2};
    TakeEffects();
    Click(clicked);
    EXPECT_EQ(TakeEffects(), TEffects{"Move"});
    EXPECT_TRUE(Removed(1));
    EXPECT_TRUE(Removed(2));
    EXPECT_EQ(Game.RemovedPair, (TPair16{1, 2}));
    // The hint never outlives its tiles.
    EXPECT_EQ(Game.Hint, (TPair16{0, 0}));
    EXPECT_EQ(Game.PrevHint, (TPair16{1, 2}));
  }
}

TEST_F(PlayTest, ASelectedTileIsTriedAgainstTheClickedHintTile) {
  Place({At(0, 0, 5), At(4, 0, 5), At(8, 0, 6), At(12, 0, 6)});
  Click(3);
  Game.Hint = {1, 2};
  Click(1);  // 6 against 5: no pair, the hinted tile becomes the selection
  EXPECT_EQ(TakeEffects(), (TEffects{"Clack", "Clack"}));
  EXPECT_EQ(Game.Selection, (TPair16{1, 0}));
  EXPECT_EQ(Game.Hint, (TPair16{0, 0}));
  EXPECT_EQ(Game.PrevHint, (TPair16{1, 2}));
  EXPECT_FALSE(Removed(1));
  EXPECT_FALSE(Removed(3));
}

TEST_F(PlayTest, PartnerOfAFirstHintTileTakesThePair) {
  Place({At(0, 0, 5), At(4, 0, 6), At(8, 0, 5), At(12, 0, 6)});
  Game.Hint = {1, 0};
  Click(3);
  EXPECT_EQ(TakeEffects(), TEffects{"Move"});
  EXPECT_EQ(Game.RemovedPair, (TPair16{1, 3}));
}

TEST_F(PlayTest, ClickingTheOnlyHintedTileSelectsItAndDismissesTheHint) {
  Place({At(0, 0, 5), At(4, 0, 6), At(8, 0, 5), At(12, 0, 6)});
  Game.Hint = {1, 0};
  Click(1);
  EXPECT_EQ(TakeEffects(), TEffects{"Clack"});
  EXPECT_EQ(Game.Selection, (TPair16{1, 0}));
  EXPECT_EQ(Game.Hint, (TPair16{0, 0}));
  EXPECT_EQ(Game.PrevHint, (TPair16{1, 0}));
}

// --- Exit directions -------------------------------------------------------------------

TEST_F(PlayTest, ExitDirectionsFollowTheOpenSides) {
  struct TCase {
    const char* Name;
    std::vector<TPlacedTile> Tiles;
    int First, Second;
    TPair<std::int16_t> Dir;
  };
  const std::vector<TPlacedTile> neighbours = {At(0, 0, 1), At(2, 0, 1), At(8, 0, 2), At(12, 0, 2)};
  const std::vector<TPlacedTile> apart = {At(10, 0, 1), At(0, 0, 1), At(20, 0, 2), At(24, 0, 2)};
  const std::vector<TPlacedTile> column = {At(0, 0, 1), At(0, 4, 1), At(8, 0, 2), At(12, 0, 2)};
  // Tile 2 is blocked on its right by tile 3: it leaves left, the open tile 1 the other way.
  const std::vector<TPlacedTile> mixed = {At(0, 0, 1), At(6, 0, 1), At(8, 0, 2), At(14, 0, 2)};
  const TCase cases[] = {
      {"neighbours, left then right", neighbours, 1, 2, {-1, 1}},
      {"neighbours, right then left", neighbours, 2, 1, {1, -1}},
      {"both open, smaller X leaves left", apart, 1, 2, {1, -1}},
      {"both open, same column", column, 1, 2, {1, -1}},
      {"two open and one open", mixed, 1, 2, {1, -1}},
      {"one open and two open", mixed, 2, 1, {-1, 1}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Place(c.Tiles);
    Game.Selection = {0, 0};
    Click(c.First);
    Click(c.Second);
    ASSERT_TRUE(Removed(c.First) && Removed(c.Second));
    EXPECT_EQ(Game.ExitDir, c.Dir);
  }
}

// --- Sum of ten ------------------------------------------------------------------------

TEST_F(PlayTest, SumOfTenPairsNumbersAcrossSuits) {
  struct TCase {
    int FaceA, FaceB;
    bool Match;
  };
  // 4 of the first suit with 6 of the second; two 4s; two 5s; 1 with 9 of the third suit.
  const TCase cases[] = {
      {4, 15, true}, {4, 13, false}, {5, 14, true}, {1, 27, true}, {2, 7, false}};
  Game.SumTen = true;
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.FaceA) + "+" + std::to_string(c.FaceB));
    Place({At(0, 0, c.FaceA), At(4, 0, c.FaceB), At(8, 0, 3), At(12, 0, 7)});
    Game.Selection = {0, 0};
    Click(1);
    Click(2);
    EXPECT_EQ(Removed(1) && Removed(2), c.Match);
    EXPECT_EQ(Game.Selection.First, c.Match ? 0 : 2);
  }
}

// --- Undo ------------------------------------------------------------------------------

TEST_F(PlayTest, UndoWithoutHistoryDoesNothing) {
  Place({At(0, 0, 1), At(4, 0, 1), At(8, 0, 2), At(12, 0, 2)});
  Click(1);
  TakeEffects();
  Undo();
  EXPECT_TRUE(Effects.empty());
  EXPECT_EQ(Game.Selection.First, 1);
  EXPECT_EQ(Game.Score, 1000);
}

TEST_F(PlayTest, UndoPutsThePairBackAndRestoresTheScoreBeforeTheBonus) {
  Place({At(0, 0, 1), At(4, 0, 1), At(8, 0, 2), At(12, 0, 2), At(16, 0, 3), At(20, 0, 3)});
  Game.GameClock = 10000;
  Click(1), Click(2);
  Game.GameClock = 11000;
  Click(3), Click(4);  // within three seconds: a speed removal
  ASSERT_EQ(Game.Score, 1070);
  Game.Score = 1060;  // a second of decay since
  Click(5);
  Game.Hint = {6, 0};
  TakeEffects();
  Game.GameClock = 12000;
  Undo();
  EXPECT_EQ(TakeEffects(), TEffects{"TBack"});
  EXPECT_EQ(Game.Score, 1020);
  EXPECT_EQ(Game.MoveCount, 1);
  EXPECT_EQ(Game.RestoredPair, (TPair16{3, 4}));
  EXPECT_EQ(Game.Selection, (TPair16{0, 0}));
  EXPECT_EQ(Game.PrevSelection, 5);
  EXPECT_EQ(Game.Hint, (TPair16{0, 0}));
  EXPECT_EQ(Game.PrevHint, (TPair16{6, 0}));
  EXPECT_EQ(Game.LastActionAt, 12000u);
  for (const int tile : {3, 4}) {
    EXPECT_FALSE(Removed(tile));
    EXPECT_TRUE(Game.Tiles[tile].Free);
    EXPECT_EQ(Game.Grid.At(Game.Tiles[tile].X + 1, 1, 0).Tile, tile);
    EXPECT_EQ(Game.Grid.At(Game.Tiles[tile].X + 1, 1, 0).Quarter, 4);
  }
  EXPECT_EQ(Game.TilesLeft, 4);
  Undo();
  EXPECT_EQ(Game.Score, 1000);
  EXPECT_EQ(Game.MoveCount, 0);
  EXPECT_EQ(Game.TilesLeft, 6);
}

TEST_F(PlayTest, TimedUndoNeedsMoreThanTenSecondsLeft) {
  struct TCase {
    std::uint32_t Left;
    bool Undone;
  };
  for (const TCase c : {TCase{10000, false}, TCase{10001, true}}) {
    SCOPED_TRACE(c.Left);
    Place({At(0, 0, 1), At(4, 0, 1), At(8, 0, 2), At(12, 0, 2)});
    UseVariant(3);
    Game.MoveCount = 0;
    Click(1), Click(2);
    Game.Deadline = Game.GameClock + c.Left;
    TakeEffects();
    Undo();
    EXPECT_EQ(TakeEffects(), TEffects{"TBack"});
    EXPECT_EQ(Removed(1), !c.Undone);
    EXPECT_EQ(Game.MoveCount, c.Undone ? 0 : 1);
    EXPECT_EQ(Game.Deadline, Game.GameClock + c.Left - (c.Undone ? 10000 : 0));
  }
}

// --- Hints -----------------------------------------------------------------------------

TEST_F(PlayTest, HintWithoutSelectionShowsAMatchingPairForAPrice) {
  struct TCase {
    std::int32_t Score, After;
  };
  for (const TCase c : {TCase{1000, 900}, TCase{100, 0}, TCase{101, 1}}) {
    SCOPED_TRACE(c.Score);
    Place({At(0, 0, 1), At(4, 0, 2), At(8, 0, 3), At(12, 0, 2), At(16, 0, 3), At(20, 0, 4)});
    UseVariant(2);
    Game.Score = c.Score;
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
    EXPECT_EQ(Game.Hint.Second, 0);
    EXPECT_EQ(Game.Selection.First, 6);
    shown.push_back(Game.Hint.First);
  }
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
  EXPECT_TRUE(Effects.empty());
  EXPECT_EQ(Game.Score, 1000);
  EXPECT_EQ(Game.HintsLeft, 3);
  EXPECT_EQ(Game.Hint, (TPair16{0, 0}));

  Place({At(0, 0, 1), At(4, 0, 1), At(8, 0, 3), At(12, 0, 4)});
  UseVariant(5);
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
  Game.GameClock = start + 25001;
  AutoHintTick();
  EXPECT_EQ(TakeEffects(), TEffects{"Hint"});
  EXPECT_EQ(Game.Hint, (TPair16{2, 4}));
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
  Game.GameClock = 20000;
  StuckWarningTick();
  EXPECT_TRUE(Effects.empty());
  Click(1);  // another group: the selection moves to the lone 9
  TakeEffects();
  Game.GameClock = 32000;
  StuckWarningTick();
  EXPECT_TRUE(Effects.empty());
  Game.GameClock = 32001;
  StuckWarningTick();
  EXPECT_EQ(TakeEffects(), TEffects{"Error"});
  EXPECT_TRUE(Game.NoPartner);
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
    Game.RecordScores[Game.VariantCode][Game.AssistMode] = 5000;
    Game.GameClock = 20000;
    Click(1), Click(2);
    ASSERT_EQ(Game.TilesLeft, 0);
    TakeEffects();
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
  Game.DisplayedScore = 0;
  TakeEffects();
  Game.GameClock = 6000;
  NoMovesCheck();
  EXPECT_EQ(TakeEffects(), TEffects{"Reshuffl"});
  EXPECT_EQ(Game.ScreenMode, ModeReshuffling);
  EXPECT_EQ(Game.Score, 1020);
  EXPECT_EQ(Game.DisplayedScore, 1020);
}

TEST_F(PlayTest, NoMovesCheckLeavesAnEndedGameAlone) {
  Place({At(0, 0, 1), At(4, 0, 2)});
  Game.ScreenMode = ModeGameOver;
  Game.GameClock = 5000;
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
    Place({At(0, 0, 1), At(4, 0, 2), At(8, 0, 2)});
    DeleteDataFile("HiScore\\Pyramid.hi");
    Game.LayoutName = "Pyramid";
    Game.PlayerName = "Ada";
    UseVariant(4);
    Game.ShowPlayableTiles = true;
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
    const int line = 2 * (4 * 3 + 2);
    EXPECT_EQ(lines.At(line), "1500");
    EXPECT_EQ(lines.At(line + 1), "Ada");
    EXPECT_EQ(lines.At(line - 2), "0");  // the same variant with fewer helps keeps its own record
  }
}

TEST_F(PlayTest, EndingAGameStopsTheClockEffect) {
  std::vector<std::string> stopped;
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
