// The keyboard's focus over the board: the order of the reachable tiles and the nearest tile in
// a direction on the grid, where each tile covers two columns and two rows.
#include "game/keyboard_focus.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "game/game.h"

namespace {

bool Reachable(int t) { return Game.Tiles[t].Face > 0 && Game.Tiles[t].Visible != 0; }

bool InTable(int t) { return t >= 1 && t <= Game.TileCount; }

// Reading order: the row, the column, the upper layer first.
bool ReadsBefore(int a, int b) {
  const TTile& x = Game.Tiles[a];
  const TTile& y = Game.Tiles[b];
  if (x.Y != y.Y) return x.Y < y.Y;
  if (x.X != y.X) return x.X < y.X;
  return x.Layer > y.Layer;
}

// How far `to` lies from `from` in the direction, or none when it lies elsewhere: the distance
// along the direction, the offset across it counting double.
long Distance(const TTile& from, const TTile& to, TFocusMove move) {
  const int dx = to.X - from.X, dy = to.Y - from.Y;
  const auto along = [](int ahead, int across) {
    return ahead > 0 ? static_cast<long>(ahead) + 2L * std::abs(across)
                     : std::numeric_limits<long>::max();
  };
  switch (move) {
    case TFocusMove::Right: return along(dx, dy);
    case TFocusMove::Left: return along(-dx, dy);
    case TFocusMove::Down: return along(dy, dx);
    case TFocusMove::Up: return along(-dy, dx);
  }
  return std::numeric_limits<long>::max();
}

}  // namespace

std::vector<std::uint16_t> FocusOrder() {
  std::vector<std::uint16_t> order;
  for (int t = 1; t <= Game.TileCount; ++t)
    if (Reachable(t)) order.push_back(static_cast<std::uint16_t>(t));
  std::stable_sort(order.begin(), order.end(), [](int a, int b) {
    const bool freeA = Game.Tiles[a].Free != 0, freeB = Game.Tiles[b].Free != 0;
    if (freeA != freeB) return freeA;
    return ReadsBefore(a, b);
  });
  return order;
}

std::uint16_t NextFocus(std::uint16_t from, TFocusMove move) {
  const std::vector<std::uint16_t> order = FocusOrder();
  if (order.empty()) return from;
  if (!InTable(from)) return order.front();
  const TTile& origin = Game.Tiles[from];
  std::uint16_t best = 0;
  long bestCost = std::numeric_limits<long>::max();
  // A blocked tile only where no free one lies that way; the order decides between equals.
  constexpr long kBlockedPenalty = 1000;
  for (const std::uint16_t t : order) {
    if (t == from) continue;
    const long d = Distance(origin, Game.Tiles[t], move);
    if (d == std::numeric_limits<long>::max()) continue;
    const long cost = d + (Game.Tiles[t].Free != 0 ? 0 : kBlockedPenalty);
    if (cost < bestCost) bestCost = cost, best = t;
  }
  if (best != 0) return best;
  return Reachable(from) ? from : order.front();
}

std::uint16_t HintFocus(std::uint16_t from) {
  for (const std::uint16_t h : {Game.Hint.First, Game.Hint.Second})
    if (h != 0 && h != Game.Selection.First && InTable(h) && Reachable(h)) return h;
  return from;
}

void ClickFocusedTile() {
  if (!InTable(Game.FocusTile)) return;
  // The click goes where the mouse's would: through the tile under the pointer.
  const std::uint16_t hovered = Game.HoverTile;
  Game.HoverTile = Game.FocusTile;
  ClickTile();
  Game.HoverTile = hovered;
}
