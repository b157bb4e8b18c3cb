// The one game model and hook set of the program, and the operations on the tile table and the
// occupancy grid: placing, removing and putting back tiles, and the match groups of faces.
#include <algorithm>
#include <cstdlib>

#include "game/game.h"
#include "platform/checked.h"

TGameModel Game;
TRuleHooks Hooks;

void ResetGameState() {
  Game = TGameModel{};
  Hooks = TRuleHooks{};
}

void PlayEffect(std::string_view effect) {
  if (Hooks.PlayEffect) Hooks.PlayEffect(effect);
}

std::size_t TGrid::Index(int x, int y, int layer) {
  // A position outside the grid would be a corrupt layout or saved game; never touch memory
  // beyond the array for it.
  CheckedRange<int>(x, kGridMinX, kGridMaxX, "grid column");
  CheckedRange<int>(y, kGridMinY, kGridMaxY, "grid row");
  CheckedRange<int>(layer, 0, kGridLayers - 1, "grid layer");
  return (static_cast<std::size_t>(layer) * kHeight + static_cast<std::size_t>(y - kGridMinY)) *
             kWidth +
         static_cast<std::size_t>(x - kGridMinX);
}

void ClearGrid() { Game.Grid.Clear(); }

namespace {

// Gives the four cells of tile i the sign of `sign` (+1 on the board, -1 removed).
void WriteCells(int i, int sign) {
  const TTile& t = Game.Tiles[i];
  for (int q = 0; q < 4; ++q) {
    TCell& cell = Game.Grid.At(t.X + q % 2, t.Y + q / 2, t.Layer);
    cell.Tile = static_cast<std::int16_t>(sign * i);
    cell.Quarter = static_cast<std::int8_t>(sign * (q + 1));
  }
}

void SetTileSign(int i, int sign) {
  TTile& t = Game.Tiles[i];
  t.Face = static_cast<std::int8_t>(sign * std::abs(t.Face));
  WriteCells(i, sign);
}

}  // namespace

void PlaceTile(int i) { WriteCells(i, Game.Tiles[i].Face < 0 ? -1 : 1); }

void RemoveTile(int i) { SetTileSign(i, -1); }

void PutBackTile(int i) { SetTileSign(i, 1); }

void PlaceAllTiles() {
  Game.MaxLayer = 0;
  Game.MinX = 127, Game.MaxX = -1, Game.MinY = 127, Game.MaxY = -1;
  for (int i = 1; i <= Game.TileCount; ++i) {
    const TTile& t = Game.Tiles[i];
    PlaceTile(i);
    Game.MaxLayer = std::max(Game.MaxLayer, static_cast<std::uint8_t>(t.Layer));
    Game.MinX = std::min(Game.MinX, t.X), Game.MaxX = std::max(Game.MaxX, t.X);
    Game.MinY = std::min(Game.MinY, t.Y), Game.MaxY = std::max(Game.MaxY, t.Y);
  }
}

void RestoreAllTiles() {
  for (int i = 1; i <= Game.TileCount; ++i) PutBackTile(i);
}

int GroupOfFace(int face, bool sumTen) {
  if (sumTen) return (face - 1) % 9 + 1;
  if (face <= 31) return face;
  if (face <= 34) return 32;
  if (face <= 38) return 33;
  return 34;
}

bool TilesMatch(int a, int b) {
  return GroupsMatch(Game.Tiles[a].Group, Game.Tiles[b].Group, Game.SumTen);
}
