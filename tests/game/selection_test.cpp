// Tests of the player's side of the rules: hit test, clicks, clicks on a shown hint, pair
// removal with its exit directions, the sum-of-ten pairs, and undo.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/play_fixture.h"

namespace {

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

// A pointer on a face's cut-off corner points at what the drawing shows there: the tile below.
TEST_F(PlayTest, HoverPassesThroughTheCutCornersOfRoundedAndBevelledTiles) {
  // Tile 2 lies on tile 1, half a tile to the right and down.
  Place({At(0, 0, 1), {1, 1, 1, 2}});
  const struct {
    int Style, X, Y, Tile;
  } cases[] = {
      {0, 20, 26, 2},  // a square tile's very corner is the tile
      {1, 20, 26, 1},  // a rounded one's lets the tile below show
      {2, 20, 26, 1},  // so does a bevelled one's
      {1, 22, 28, 2},  // two pixels in, a rounded corner is the tile
      {2, 20, 32, 2},  // a bevel is cut along the diagonal: further down the edge it is the tile
      {2, 59, 77, 0},  // every corner is cut: the bottom right one as well, beyond tile 1
      {2, 56, 74, 2},
  };
  for (const auto& c : cases) {
    const THitMetrics metrics{.HalfW = 20, .HalfH = 26, .HitW = 40, .HitH = 52, .Style = c.Style};
    Game.PointerX = static_cast<std::int16_t>(c.X);
    Game.PointerY = static_cast<std::int16_t>(c.Y);
    FindHoverTile(metrics);
    EXPECT_EQ(Game.HoverTile, c.Tile) << "style " << c.Style << " at " << c.X << "," << c.Y;
  }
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

}  // namespace
