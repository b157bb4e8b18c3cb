// Play by keyboard: the order of the tiles the focus moves over, where each arrow key takes it,
// the jump to the hinted tile, and a click on the focused tile.
#pragma once

#include <cstdint>
#include <vector>

// The tiles a click can reach: the free tiles first, then the other visible ones, each group in
// reading order (rows from the top, then columns from the left), the upper layer first.
std::vector<std::uint16_t> FocusOrder();

enum class TFocusMove : std::uint8_t { Left, Right, Up, Down };

// The tile an arrow key takes the focus to from `from`: the nearest tile in that direction, a
// free one before any other; where none lies that way the focus stays. Without a focus (0, or a
// tile that has left the board with nothing near) the first tile of the order.
std::uint16_t NextFocus(std::uint16_t from, TFocusMove move);

// The hinted tile that is not selected, or `from` when no hint shows.
std::uint16_t HintFocus(std::uint16_t from);

// Clicks Game.FocusTile as the mouse would click it.
void ClickFocusedTile();
