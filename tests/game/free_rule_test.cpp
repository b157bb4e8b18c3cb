// Tests of the free-tile rule and the board refresh: which tiles may be taken, the open pairs,
// the tiles freed and covered again, and the loss when no move is left.
#include <algorithm>

#include "tests/support/board_fixture.h"

TEST_F(BoardTest, FreeRuleOnHandMadeLayouts) {
  struct Case {
    const char* what;
    std::vector<TPlacedTile> others;  // tile 1 is always at (4, 2) on layer 0
    bool free, topClear, topPartlyClear;
  };
  const Case cases[] = {
      {"alone", {}, true, true, true},
      {"full neighbour on the left only", {{2, 2, 0, 2}}, true, true, true},
      {"full neighbours on both sides", {{2, 2, 0, 2}, {6, 2, 0, 2}}, false, true, true},
      {"half-higher neighbour on the left only", {{2, 1, 0, 2}}, true, true, true},
      {"half-offset neighbours on both sides", {{2, 1, 0, 2}, {6, 3, 0, 2}}, false, true, true},
      {"neighbours touching only diagonally", {{2, 0, 0, 2}, {6, 4, 0, 2}}, true, true, true},
      {"covered completely", {{4, 2, 1, 2}}, false, false, false},
      {"covered on one quarter", {{5, 3, 1, 2}}, false, false, true},
      {"covered on half", {{4, 3, 1, 2}}, false, false, true},
      {"removed tile on top", {{4, 2, 1, -2}}, true, true, true},
  };
  for (const Case& c : cases) {
    std::vector<TPlacedTile> tiles = {{4, 2, 0, 1}};
    tiles.insert(tiles.end(), c.others.begin(), c.others.end());
    tiles.push_back({20, 10, 0, 3});  // always free, so that a single free tile never ends the game
    Place(tiles);
    const TTile& t = Game.Tiles[1];
    EXPECT_EQ(t.Free, c.free) << c.what;
    EXPECT_EQ(t.TopClear, c.topClear) << c.what;
    EXPECT_EQ(t.TopPartlyClear, c.topPartlyClear) << c.what;
    EXPECT_EQ(t.Visible, c.topClear || c.topPartlyClear) << c.what;
  }
}

TEST_F(BoardTest, SideExposedNeedsAllEightNeighbouringCells) {
  std::vector<TPlacedTile> tiles = {
      {4, 4, 0, 1}, {2, 4, 0, 2}, {6, 4, 0, 3}, {4, 2, 0, 4}, {4, 6, 0, 5}};
  Place(tiles);
  EXPECT_EQ(Game.Tiles[1].SideExposed, 0);
  EXPECT_EQ(Game.Tiles[2].SideExposed, 1);
  RemoveTile(5);
  RefreshBoard(false);
  EXPECT_EQ(Game.Tiles[1].SideExposed, 1);
}

TEST_F(BoardTest, StandardGroupCounts) {
  Place(Apart({33, 32, 33, 1, 7, 7, 7, 7, 7}));
  EXPECT_EQ(Game.GroupCount[32], 3);
  EXPECT_EQ(Game.GroupCount[1], 1);
  EXPECT_EQ(Game.GroupCount[7], 5);
  EXPECT_EQ(Game.MovesAvailable, 2 + 4);  // (3 - 1) + (5 - 1): not pairs
  EXPECT_EQ(Game.GroupTiles[1][32], 1);
  EXPECT_EQ(Game.GroupTiles[2][32], 2);
  EXPECT_EQ(Game.GroupTiles[3][32], 3);
  EXPECT_EQ(Game.GroupTiles[4][32], 0);
  EXPECT_EQ(Game.GroupTiles[4][7], 8);  // the fifth tile of face 7 is not listed
  EXPECT_TRUE(Game.Tiles[2].Playable);
  EXPECT_FALSE(Game.Tiles[4].Playable);
  EXPECT_EQ(Game.TilesLeft, 9);
}

TEST_F(BoardTest, SumTenCountsDisjointPairs) {
  Game.SumTen = true;
  Place(Apart({3, 12, 25, 5, 14, 23, 1, 2, 2}));  // numbers 3, 3, 7, 5, 5, 5, 1, 2, 2
  EXPECT_EQ(Game.MovesAvailable, 2);
  EXPECT_EQ(Game.GroupCount[3], 1);
  EXPECT_EQ(Game.GroupCount[7], 1);
  EXPECT_EQ(Game.GroupCount[5], 1);
  EXPECT_EQ(Game.GroupTiles[2][3], 2);  // listed before the reduction
  for (int i = 1; i <= 6; ++i) EXPECT_TRUE(Game.Tiles[i].Playable) << i;
  for (int i = 7; i <= 9; ++i) EXPECT_FALSE(Game.Tiles[i].Playable) << i;
}

TEST_F(BoardTest, RemovedTilesDoNotCount) {
  Place(Apart({4, 4, 4, 9}));
  RemoveTile(1);
  RemoveTile(2);
  RefreshBoard(false);
  EXPECT_EQ(Game.TilesLeft, 2);
  EXPECT_EQ(Game.GroupCount[4], 1);
  EXPECT_EQ(Game.MovesAvailable, 0);
}

TEST_F(BoardTest, ChangeTrackingListsTilesFreedAndCoveredAgain) {
  Game.ShowFreeTiles = true;
  Game.ShowPlayableTiles = false;
  // A row of three: removing the outer pair frees the middle one; a far pair keeps two free.
  Place({{0, 0, 0, 1}, {2, 0, 0, 2}, {4, 0, 0, 1}, {20, 10, 0, 3}, {24, 10, 0, 3}});
  EXPECT_EQ(Game.ChangedCount, 0);

  RemoveTile(1);
  RemoveTile(3);
  RefreshBoard(false);
  ASSERT_EQ(Game.ChangedCount, 1);
  EXPECT_EQ(Game.ChangedTiles[0], 2);

  PutBackTile(1);
  PutBackTile(3);
  RefreshBoard(false);
  ASSERT_EQ(Game.ChangedCount, 1);
  EXPECT_EQ(Game.ChangedTiles[0], 2);
  EXPECT_EQ(Game.Tiles[2].Free, 0);
}

TEST_F(BoardTest, ChangeTrackingOfPlayableTiles) {
  Game.ShowPlayableTiles = true;
  Place({{0, 0, 0, 5}, {4, 0, 0, 5}, {8, 0, 0, 6}, {8, 0, 1, 7}, {20, 0, 0, 6}, {24, 0, 0, 7}});
  EXPECT_EQ(Game.ChangedCount, 0);
  EXPECT_FALSE(Game.Tiles[5].Playable);
  // Taking the 7s uncovers a second 6: both 6s become playable, the removed 7s are not listed.
  RemoveTile(4);
  RemoveTile(6);
  RefreshBoard(false);
  ASSERT_EQ(Game.ChangedCount, 2);
  EXPECT_EQ(Game.ChangedTiles[0], 3);
  EXPECT_EQ(Game.ChangedTiles[1], 5);
}

TEST_F(BoardTest, ExactlyOneFreeTileLosesTheGame) {
  Game.ScreenMode = ModePlaying;
  Place({{0, 0, 0, 1}, {0, 0, 1, 1}});
  EXPECT_EQ(Game.ScreenMode, ModeGameOver);
  EXPECT_NE(std::find(Effects.begin(), Effects.end(), "Lost"), Effects.end());

  Game.ScreenMode = ModePlaying;
  Effects.clear();
  Place({{0, 0, 0, 1}, {4, 0, 0, 2}});  // two free tiles without a match: no moves, not lost here
  EXPECT_EQ(Game.ScreenMode, ModePlaying);
  EXPECT_TRUE(Effects.empty());
}
