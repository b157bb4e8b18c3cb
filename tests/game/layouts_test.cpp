// Tests of loading layouts from the data folder: bounds and minimum, the fallback to the
// default layout, and damaged files reported by name.
#include <algorithm>
#include <vector>

#include "platform/errors.h"
#include "tests/support/board_fixture.h"

// Layout files are written into the data folder, loaded by name and checked through the model that
// loading fills. A load either replaces tiles, grid and bounds completely or, when it throws,
// leaves the previous layout standing. A name that cannot be loaded leads to Traditional, so tests
// that expect the fallback write that file first. Bounds are taken from the tiles' upper left
// corners, while each tile covers two by two cells: tile 3 at (31, 17) gives MaxX 31 yet also
// fills cell (32, 18).
TEST_F(BoardTest, LoadLayoutSetsPositionsBoundsAndMinimum) {
  const std::vector<TLayoutPosition> positions = {{3, 5, 0}, {5, 5, 0}, {31, 17, 0}, {4, 6, 8}};
  WriteLayout("Cross", positions, 3);
  LoadLayout("Cross");
  EXPECT_EQ(Game.LayoutName, "Cross");
  ASSERT_EQ(Game.TileCount, 4);
  EXPECT_EQ(Game.MinStartMoves, 3);
  EXPECT_EQ(Game.MinX, 3);
  EXPECT_EQ(Game.MaxX, 31);
  EXPECT_EQ(Game.MinY, 5);
  EXPECT_EQ(Game.MaxY, 17);
  EXPECT_EQ(Game.MaxLayer, 8);
  EXPECT_EQ(Game.Tiles[4].Layer, 8);
  EXPECT_EQ(Game.Grid.At(32, 18, 0).Tile, 3);
  EXPECT_EQ(Game.Grid.At(5, 7, 8).Quarter, 4);
}

// An absent file is no error to report, unlike a damaged one, which falls back too but leaves one
// report.
TEST_F(BoardTest, MissingLayoutFallsBackToTraditionalSilently) {
  RecordReports();
  WriteLayout("Traditional", FlatPositions(144), 5);
  LoadLayout("Nowhere");
  EXPECT_EQ(Game.LayoutName, "Traditional");
  EXPECT_EQ(Game.TileCount, 144);
  EXPECT_TRUE(Reports.empty());
}

TEST_F(BoardTest, LowerCaseNameLoadsTheSameFile) {
  WriteLayout("Traditional", FlatPositions(20), 2);
  LoadLayout("traditional");
  EXPECT_EQ(Game.TileCount, 20);
  EXPECT_EQ(Game.MinStartMoves, 2);
  EXPECT_EQ(Game.Tiles[20].X, FlatPositions(20).back().X);
}

// Two tiles must leave exactly 2 * 4 = 8 occupied cells; any more would be cells of the 300-tile
// layout that loading did not clear.
TEST_F(BoardTest, SmallerLayoutAfterLargerLeavesNoTrace) {
  WriteLayout("Large", FlatPositions(300));
  WriteLayout("Small", {{10, 10, 0}, {12, 10, 0}});
  LoadLayout("Large");
  Place(Placed(FlatPositions(300), 1));  // as a game would leave faces and removed tiles behind
  RemoveTile(7);
  LoadLayout("Small");
  EXPECT_EQ(Game.TileCount, 2);
  EXPECT_EQ(OccupiedCells(), 8);
  EXPECT_EQ(Game.MaxLayer, 0);
  EXPECT_EQ(Game.MinX, 10);
  EXPECT_EQ(Game.MaxX, 12);
}

namespace {

// Builds the bytes by hand, low byte of the count first, because the damaged cases need values a
// valid layout may not hold.
std::vector<std::uint8_t> RawLayout(int count, const std::vector<TLayoutPosition>& positions,
                                    int extraBytes = 0) {
  std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(count & 0xFF),
                                     static_cast<std::uint8_t>(count >> 8)};
  for (const TLayoutPosition& p : positions) bytes.insert(bytes.end(), {p.X, p.Y, p.Layer});
  bytes.push_back(0);
  // Two tiles make 2 + 6 + 1 = 9 bytes; -1 cuts off the closing minimum for 8, and 1 appends a
  // zero for 10.
  if (extraBytes < 0) bytes.resize(bytes.size() - static_cast<std::size_t>(-extraBytes));
  bytes.insert(bytes.end(), static_cast<std::size_t>(std::max(extraBytes, 0)), 0);
  return bytes;
}

}  // namespace

// Each reason is a fragment of the expected report. Tiles are numbered from 1 there, and the half
// overlap fails because both tiles cover cell (1, 1).
TEST_F(BoardTest, DamagedLayoutIsReportedAndFallsBack) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  const std::vector<TLayoutPosition> two = {{0, 0, 0}, {4, 0, 0}};
  const Case cases[] = {
      {"no tiles", RawLayout(0, {}), "tile count 0"},
      {"too many tiles", RawLayout(453, FlatPositions(453)), "tile count 453"},
      {"column 32", RawLayout(2, {{0, 0, 0}, {32, 0, 0}}), "tile 2 at column 32"},
      {"row 18", RawLayout(2, {{0, 18, 0}, {4, 0, 0}}), "tile 1 at column 0, row 18"},
      {"layer 9", RawLayout(2, {{0, 0, 0}, {4, 0, 9}}), "layer 9"},
      {"same cell", RawLayout(2, {{0, 0, 0}, {0, 0, 0}}), "shares a cell with tile 1"},
      {"half overlap", RawLayout(2, {{0, 0, 0}, {1, 1, 0}}), "shares a cell with tile 1"},
      {"one byte short", RawLayout(2, two, -1), "8 bytes long"},
      {"one byte too long", RawLayout(2, two, 1), "10 bytes long"},
      {"no count", {7}, "ends before the tile count"},
  };
  WriteLayout("Traditional", FlatPositions(10));
  for (const Case& c : cases) {
    Reports.clear();
    RecordReports();
    WriteRaw("Bad", c.bytes);
    LoadLayout("Bad");
    EXPECT_EQ(Game.LayoutName, "Traditional") << c.what;
    EXPECT_EQ(Game.TileCount, 10) << c.what;
    ASSERT_EQ(Reports.size(), 1u) << c.what;
    EXPECT_NE(Reports[0].find("LAYOUTS\\Bad.lyb"), std::string::npos) << Reports[0];
    EXPECT_NE(Reports[0].find(c.reason), std::string::npos) << Reports[0];
  }
}

// With no usable fallback the error reaches the caller, and its type tells an absent Traditional
// from a damaged one. The six tiles of Good must still fill 24 cells.
TEST_F(BoardTest, DamagedOrMissingTraditionalRaisesAndKeepsTheModel) {
  WriteLayout("Good", FlatPositions(6));
  LoadLayout("Good");
  EXPECT_THROW(LoadLayout("Nowhere"), EFileOpenError);
  WriteRaw("Traditional", RawLayout(2, {{0, 0, 0}, {1, 0, 0}}));
  EXPECT_THROW(LoadLayout("Nowhere"), ELayoutError);
  EXPECT_THROW(LoadLayout("Traditional"), ELayoutError);
  EXPECT_EQ(Game.LayoutName, "Good");
  EXPECT_EQ(Game.TileCount, 6);
  EXPECT_EQ(OccupiedCells(), 24);
}
