// Play by keyboard on the model: the focus order, the arrows, the jump to the hint and the click.
#include "game/keyboard_focus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/rules_fixture.h"
#include "tools/layout_text.h"

namespace {

class KeyboardFocus : public RulesTest {};

// A row of three tiles with a fourth on top of the middle one, and a lone pair below:
//   [1 2 3]   (4 on 2)
//   [5   6]
TEST_F(KeyboardFocus, FreeTilesComeFirstInReadingOrderThenTheBlockedOnes) {
  Place({{0, 0, 0, 1}, {2, 0, 0, 2}, {4, 0, 0, 1}, {2, 0, 1, 2}, {0, 4, 0, 3}, {6, 4, 0, 3}});
  // 2 is covered (not visible), 3 and 1 are free at the row's ends; 4 lies on top.
  EXPECT_EQ(FocusOrder(), (std::vector<std::uint16_t>{1, 4, 3, 5, 6}));
  Game.Tiles[3].Free = 0;  // blocked ones follow the free in the same order
  EXPECT_EQ(FocusOrder(), (std::vector<std::uint16_t>{1, 4, 5, 6, 3}));
}

TEST_F(KeyboardFocus, ArrowsTakeTheFocusToTheNearestTileThatWay) {
  Place({{0, 0, 0, 1}, {2, 0, 0, 2}, {4, 0, 0, 1}, {2, 0, 1, 2}, {0, 4, 0, 3}, {6, 4, 0, 3}});
  const struct {
    std::uint16_t From;
    TFocusMove Move;
    std::uint16_t To;
  } cases[] = {
      {0, TFocusMove::Right, 1},  // no focus yet: the first of the order
      {1, TFocusMove::Right, 4}, {4, TFocusMove::Right, 3}, {3, TFocusMove::Right, 6},
      {3, TFocusMove::Left, 4},  {1, TFocusMove::Down, 5},  {5, TFocusMove::Right, 6},
      {6, TFocusMove::Up, 3},    {5, TFocusMove::Up, 1},    {1, TFocusMove::Up, 1},
      {6, TFocusMove::Right, 6},  // nothing further that way: the focus stays
  };
  for (const auto& c : cases)
    EXPECT_EQ(NextFocus(c.From, c.Move), c.To) << c.From << " moved " << static_cast<int>(c.Move);
  // A focus on a tile that has left the board moves on from where it lay.
  RemoveTile(4);
  RefreshBoard(false);
  EXPECT_EQ(NextFocus(4, TFocusMove::Right), 3);
}

TEST_F(KeyboardFocus, TabJumpsToTheHintAndSpaceClicksTheFocusedTile) {
  Place({{0, 0, 0, 1}, {4, 0, 0, 1}, {0, 4, 0, 3}, {6, 4, 0, 3}});
  EXPECT_EQ(HintFocus(3), 3) << "no hint: the focus stays";
  // A click on the focused tile as the mouse's: it selects, and the hint shows the partner.
  Game.FocusTile = 3;
  Game.HoverTile = 2;
  ClickFocusedTile();
  EXPECT_EQ(Game.Selection.First, 3);
  EXPECT_EQ(Game.HoverTile, 2) << "the mouse's tile is left as it was";
  Game.Hint = {4, 0};
  EXPECT_EQ(HintFocus(3), 4);
  Game.FocusTile = 4;
  ClickFocusedTile();
  EXPECT_EQ(Game.Tiles[3].Face, -3);
  EXPECT_EQ(Game.Tiles[4].Face, -3);
  // A whole hinted pair: the focus goes to its first tile, which takes the pair.
  Game.Hint = {1, 2};
  Game.FocusTile = HintFocus(Game.FocusTile);
  EXPECT_EQ(Game.FocusTile, 1);
  ClickFocusedTile();
  EXPECT_EQ(Game.TilesLeft, 0);
}

TEST_F(KeyboardFocus, EveryFreeTileOfTraditionalIsReachedByTheArrows) {
  std::ifstream file(std::filesystem::path(TESSALINE_SOURCE_DIR) / "data/layouts/Traditional.txt");
  std::stringstream text;
  text << file.rdbuf();
  const TLayoutFile layout = LayoutFromText(text.str());
  std::vector<TPlacedTile> tiles;
  for (std::size_t k = 0; k < layout.Positions.size(); ++k)
    tiles.push_back({layout.Positions[k].X, layout.Positions[k].Y, layout.Positions[k].Layer,
                     static_cast<int>(k % 36) + 1});
  Place(tiles);
  const std::vector<std::uint16_t> order = FocusOrder();
  ASSERT_FALSE(order.empty());
  int freeTiles = 0;
  for (int t = 1; t <= Game.TileCount; ++t) freeTiles += Game.Tiles[t].Free ? 1 : 0;
  // The free tiles lead, in reading order.
  for (int k = 0; k < freeTiles; ++k) {
    EXPECT_TRUE(Game.Tiles[order[k]].Free) << k;
    if (k > 0) {
      EXPECT_LE(Game.Tiles[order[k - 1]].Y, Game.Tiles[order[k]].Y);
    }
  }
  // From the first tile, walking the arrows reaches every free tile.
  std::vector<bool> seen(Game.TileCount + 1u, false);
  std::vector<std::uint16_t> frontier{order.front()};
  seen[order.front()] = true;
  while (!frontier.empty()) {
    const std::uint16_t t = frontier.back();
    frontier.pop_back();
    for (const TFocusMove m :
         {TFocusMove::Left, TFocusMove::Right, TFocusMove::Up, TFocusMove::Down}) {
      const std::uint16_t next = NextFocus(t, m);
      if (!seen[next]) seen[next] = true, frontier.push_back(next);
    }
  }
  for (int k = 0; k < freeTiles; ++k) EXPECT_TRUE(seen[order[k]]) << "tile " << order[k];
}

}  // namespace
