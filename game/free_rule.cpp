// The free-tile rule and the board refresh: after every change of the board, which tiles may be
// taken, how many pairs are open, which tiles have a partner and which can be seen.
#include <algorithm>

#include "game/game.h"

namespace {

bool Occupied(int x, int y, int layer) { return Game.Grid.Occupied(x, y, layer); }

bool OnBoard(int i) { return Game.Tiles[i].Face > 0; }

// Keeps ChangeSnapshot in step with the highlighted flag and lists the tiles whose flag changed;
// removed tiles are neither listed nor updated.
void TrackChanges(std::uint8_t TTile::*flag, bool initial) {
  Game.ChangedCount = 0;
  for (int i = 1; i <= Game.TileCount; ++i) {
    const std::uint8_t value = Game.Tiles[i].*flag;
    if (initial) {
      Game.ChangeSnapshot[i] = value;
    } else if (value != Game.ChangeSnapshot[i] && OnBoard(i)) {
      Game.ChangeSnapshot[i] = value;
      Game.ChangedTiles[Game.ChangedCount++] = static_cast<std::uint16_t>(i);
    }
  }
}

bool CellOccupied(const TCellPos& c) { return Occupied(c.X, c.Y, c.Layer); }

bool AnyOccupied(const auto& cells) {
  return std::any_of(cells.begin(), cells.end(), CellOccupied);
}

// Sets Free, TopClear and TopPartlyClear of tile i; answers whether it is free.
bool UpdateTileFree(TTile& t) {
  t.Free = t.TopClear = t.TopPartlyClear = 0;
  const TFreeRuleCells cells = FreeRuleCells(t.X, t.Y, t.Layer);
  const auto covered = std::count_if(cells.Above.begin(), cells.Above.end(), CellOccupied);
  if (covered == 4) return false;
  t.TopPartlyClear = 1;
  if (covered > 0) return false;
  t.TopClear = 1;
  t.Free = FreeByRule(false, !AnyOccupied(cells.Left), !AnyOccupied(cells.Right));
  return t.Free;
}

void UpdateFree(bool initial) {
  int freeCount = 0;
  for (int i = 1; i <= Game.TileCount; ++i) {
    if (OnBoard(i) && UpdateTileFree(Game.Tiles[i])) ++freeCount;
  }
  if (Game.ShowFreeTiles) TrackChanges(&TTile::Free, initial);
  // A single free tile can never be paired, whatever a reshuffle would do.
  if (freeCount == 1) EndGame(true);
}

void CountTilesLeft() {
  Game.TilesLeft = static_cast<std::uint16_t>(
      std::count_if(Game.Tiles.begin() + 1, Game.Tiles.begin() + 1 + Game.TileCount,
                    [](const TTile& t) { return t.Face > 0; }));
}

// Pairs under the sum-of-ten rule: a number n pairs with 10 - n, and 5s pair among themselves.
void CountSumTenPairs() {
  for (int n = 1; n <= 4; ++n) {
    const std::uint16_t m = std::min(Game.GroupCount[n], Game.GroupCount[10 - n]);
    Game.GroupCount[n] = Game.GroupCount[10 - n] = m;
    Game.MovesAvailable = static_cast<std::uint16_t>(Game.MovesAvailable + m);
  }
  Game.GroupCount[5] = static_cast<std::uint16_t>(Game.GroupCount[5] / 2);
  Game.MovesAvailable = static_cast<std::uint16_t>(Game.MovesAvailable + Game.GroupCount[5]);
}

void CountGroups() {
  Game.GroupCount.fill(0);
  for (auto& slot : Game.GroupTiles) slot.fill(0);
  Game.MovesAvailable = 0;
  for (int i = 1; i <= Game.TileCount; ++i) {
    const TTile& t = Game.Tiles[i];
    if (!t.Free || t.Face <= 0) continue;
    const std::uint16_t count = ++Game.GroupCount[t.Group];
    if (count <= 4) Game.GroupTiles[count][t.Group] = static_cast<std::uint16_t>(i);
    if (!Game.SumTen && count > 1) ++Game.MovesAvailable;
  }
  if (Game.SumTen) CountSumTenPairs();
}

void UpdatePlayable(bool initial) {
  const int threshold = Game.SumTen ? 0 : 1;
  for (int i = 1; i <= Game.TileCount; ++i) {
    TTile& t = Game.Tiles[i];
    t.Playable = t.Free && t.Group > 0 && Game.GroupCount[t.Group] > threshold;
  }
  if (Game.ShowPlayableTiles) TrackChanges(&TTile::Playable, initial);
}

bool SurroundedOnLayer(const TTile& t) {
  const int x = t.X, y = t.Y, l = t.Layer;
  return Occupied(x, y - 1, l) && Occupied(x + 1, y - 1, l) && Occupied(x - 1, y, l) &&
         Occupied(x - 1, y + 1, l) && Occupied(x + 2, y, l) && Occupied(x + 2, y + 1, l) &&
         Occupied(x, y + 2, l) && Occupied(x + 1, y + 2, l);
}

void UpdateVisibility() {
  for (int layer = 0; layer <= Game.MaxLayer; ++layer) {
    for (int y = Game.MinY; y <= Game.MaxY; ++y) {
      for (int x = Game.MinX; x <= Game.MaxX; ++x) {
        const TCell& cell = Game.Grid.At(x, y, layer);
        if (cell.Quarter != 1) continue;
        TTile& t = Game.Tiles[cell.Tile];
        t.SideExposed = !SurroundedOnLayer(t);
        t.Visible = t.TopClear || t.TopPartlyClear;
      }
    }
  }
}

}  // namespace

TFreeRuleCells FreeRuleCells(int x, int y, int layer) {
  return {.Above = {{{x, y, layer + 1},
                     {x + 1, y, layer + 1},
                     {x, y + 1, layer + 1},
                     {x + 1, y + 1, layer + 1}}},
          .Left = {{{x - 1, y, layer}, {x - 1, y + 1, layer}}},
          .Right = {{{x + 2, y, layer}, {x + 2, y + 1, layer}}}};
}

void RefreshBoard(bool initial, bool withVisibility) {
  UpdateFree(initial);
  CountTilesLeft();
  CountGroups();
  UpdatePlayable(initial);
  if (withVisibility) UpdateVisibility();
}
