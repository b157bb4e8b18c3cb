// Tests of the packed layout format.
#include "game/layout_file.h"

#include "tests/support/board_fixture.h"

// Encodes three tiles, one at the highest column, row and layer, parses them back and checks the 2
// + 3 * 3 + 1 = 12 bytes.
TEST_F(BoardTest, LayoutFileRoundTrip) {
  const TLayoutFile layout{{{0, 0, 0}, {31, 17, 8}, {2, 1, 0}}, 9};
  const TLayoutFile back = ParseLayoutFile(EncodeLayoutFile(layout), "round trip");
  EXPECT_EQ(back.Positions, layout.Positions);
  EXPECT_EQ(back.MinStartMoves, 9);
  EXPECT_EQ(EncodeLayoutFile(layout).Size(), 3u + 3 * 3);
  EXPECT_EQ(LayoutProblem(layout), "");
}
