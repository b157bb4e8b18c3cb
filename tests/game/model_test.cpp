// Tests of the tile table and the grid: removing and putting back tiles, and the match groups.
#include "tests/support/board_fixture.h"

// Removal negates a tile's face and its four grid cells instead of erasing them, so putting back
// needs no other record of what lay there. Cells hold the tile number and a quarter from 1 to 4,
// and a negative cell counts as free. The tile at (31, 17) reaches cell (32, 18), the far corner
// of the grid.
TEST_F(BoardTest, RemovingAndPuttingBackAreExactSignChanges) {
  Place({{31, 17, 0, 5}, {0, 0, 0, 7}});
  const TGrid before = Game.Grid;
  RemoveTile(1);
  EXPECT_EQ(Game.Tiles[1].Face, -5);
  for (int q = 0; q < 4; ++q) {
    const TCell& cell = Game.Grid.At(31 + q % 2, 17 + q / 2, 0);
    EXPECT_EQ(cell.Tile, -1);
    EXPECT_EQ(cell.Quarter, -(q + 1));
    EXPECT_FALSE(Game.Grid.Occupied(31 + q % 2, 17 + q / 2, 0));
  }
  PutBackTile(1);
  EXPECT_EQ(Game.Tiles[1].Face, 5);
  for (int q = 0; q < 4; ++q)
    EXPECT_EQ(Game.Grid.At(31 + q % 2, 17 + q / 2, 0).Quarter,
              before.At(31 + q % 2, 17 + q / 2, 0).Quarter);

  RemoveTile(1);
  RemoveTile(2);
  RestoreAllTiles();
  EXPECT_EQ(Game.Tiles[1].Face, 5);
  EXPECT_EQ(Game.Tiles[2].Face, 7);
  EXPECT_EQ(Game.Grid.At(32, 18, 0).Tile, 1);
  EXPECT_EQ(Game.Grid.At(1, 1, 0).Quarter, 4);

  ClearGrid();
  EXPECT_EQ(OccupiedCells(), 0);
}

// Sum-ten pairs by rank, (face - 1) % 9 + 1: 10 has rank 1 and 27 rank 9, so they match, while 3
// with 3 makes six.
TEST_F(BoardTest, MatchGroups) {
  struct Case {
    int a, b;
    bool sumTen, match;
  };
  const Case cases[] = {
      {32, 34, false, true}, {35, 38, false, true}, {35, 39, false, false}, {39, 42, false, true},
      {31, 31, false, true}, {1, 10, false, false}, {1, 9, true, true},     {10, 27, true, true},
      {5, 14, true, true},   {3, 3, true, false},   {4, 15, true, true},    {2, 9, true, false},
  };
  for (const Case& c : cases) {
    Game.SumTen = c.sumTen;
    Place(Apart({c.a, c.b}));
    EXPECT_EQ(TilesMatch(1, 2), c.match) << c.a << " with " << c.b << " sum-ten " << c.sumTen;
  }
}
