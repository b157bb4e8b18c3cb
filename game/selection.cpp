// The player's side of the rules: the tile under the pointer, clicks that select and deselect,
// the removal of a matching pair with its history entry and exit directions, and undo.
#include <algorithm>
#include <cstdint>
#include <string>

#include "game/game.h"
#include "game/rule_timings.h"
#include "game/solver.h"
#include "game/tile_shape.h"
#include "platform/checked.h"

namespace {

bool OnBoard(int i) { return i >= 1 && i <= Game.TileCount && Game.Tiles[i].Face > 0; }

bool IsFree(int i) { return OnBoard(i) && Game.Tiles[i].Free != 0; }

// The partner test of the click rules: a tile on the board may be paired with `other`.
bool Matches(int tile, int other) {
  return OnBoard(tile) && OnBoard(other) && TilesMatch(tile, other);
}

struct TOpenSides {
  bool Left = false, Right = false;
};

TOpenSides OpenSides(int i) {
  const TTile& t = Game.Tiles[i];
  const auto clear = [&](int x) {
    return !Game.Grid.Occupied(x, t.Y, t.Layer) && !Game.Grid.Occupied(x, t.Y + 1, t.Layer);
  };
  return {clear(t.X - 1), clear(t.X + 2)};
}

std::int16_t OpenSideDir(const TOpenSides& s) { return s.Left ? -1 : 1; }

// Where each tile of the pair slides off: open sides are read before either tile leaves, so two
// neighbours see each other as blocking.
TPair<std::int16_t> ExitDirections(int first, int second) {
  const TOpenSides a = OpenSides(first), b = OpenSides(second);
  const bool aBoth = a.Left && a.Right, bBoth = b.Left && b.Right;
  if (aBoth && bBoth) {
    // On equal columns the first tile goes right.
    if (Game.Tiles[first].X < Game.Tiles[second].X) return {-1, 1};
    return {1, -1};
  }
  if (aBoth) return {static_cast<std::int16_t>(-OpenSideDir(b)), OpenSideDir(b)};
  if (bBoth) return {OpenSideDir(a), static_cast<std::int16_t>(-OpenSideDir(a))};
  return {OpenSideDir(a), OpenSideDir(b)};
}

std::uint32_t TimeCost(std::uint8_t tenths) { return static_cast<std::uint32_t>(tenths) * 100u; }

void RemovePair(int first, int second) {
  const std::uint16_t move =
      CheckedRange<std::uint16_t>(Game.MoveCount + 1LL, 1, kMaxTiles, "MoveCount");
  Game.MoveCount = move;
  Game.RemovedPair = {static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(second)};
  Game.ExitDir = ExitDirections(first, second);
  Game.HistScore[move] = Game.Score;
  Game.DisplayedScore = Game.Score;
  AwardRemoval();
  PlayEffect("Move");
  if (Game.Timed()) {
    const std::uint32_t cap =
        CheckedAdd<std::uint32_t>(Game.GameClock, Game.TimeBudget * 1000LL, "Deadline");
    Game.Deadline = std::min(Game.Deadline, cap);
  }
  RemoveTile(first);
  RemoveTile(second);
  Game.HistFirst[move] = static_cast<std::uint16_t>(first);
  Game.HistSecond[move] = static_cast<std::uint16_t>(second);
  Game.Selection = {0, 0};
  RefreshBoard(false);
  WatchWinnability();
  Game.LastActionAt = Game.GameClock;
  Game.LastMatchAt = Game.GameClock;
  // Without animations the no-move check need not wait for the pair to slide away.
  Game.SettleAt = !Game.NoAnimations           ? Game.GameClock
                  : Game.GameClock > kSettleMs ? Game.GameClock - kSettleMs
                                               : 0;
  Game.ScoreTickAt = Game.GameClock;
}

// The clicked tile, already known to be free, while a hint is shown and the last partner search
// failed: a click on a hinted tile completes or takes over the hint.
// Returns true when the click is fully handled.
bool ClickWithNoPartner(std::uint16_t h) {
  std::uint16_t& s = Game.Selection.First;
  std::uint16_t& h1 = Game.Hint.First;
  std::uint16_t& h2 = Game.Hint.Second;
  if (h1 != 0 && h2 != 0 && (h == h1 || h == h2)) {
    Game.PrevSelection = s;
    s = (h == h1) ? h2 : h1;
  } else if (h1 != 0 && h2 == 0) {
    if (h == h1) {
      PlayEffect("Clack");
      Game.PrevSelection = s;
      h1 = 0;
      s = h;
      Game.NoPartner = false;
      return true;
    }
    if (Matches(h1, h)) {
      Game.PrevSelection = s;
      h2 = h;
      s = h1;
    }
  }
  return false;
}

void ClickWithSelection(std::uint16_t h) {
  std::uint16_t& s = Game.Selection.First;
  const std::uint16_t h1 = Game.Hint.First;
  if (h == s && h1 == 0) {
    PlayEffect("Clack");
    Game.PrevSelection = s;
    s = 0;
    return;
  }
  if (h == s && Matches(h1, s)) {
    Game.PrevSelection = s;
    s = h1;
  }
  Game.PrevHint = Game.Hint;
  Game.Hint = {0, 0};
  Game.Selection.Second = h;
  TryMatch();
}

void ClickWithoutSelection(std::uint16_t h) {
  std::uint16_t& s = Game.Selection.First;
  std::uint16_t& h1 = Game.Hint.First;
  std::uint16_t& h2 = Game.Hint.Second;
  Game.PrevSelection = 0;
  s = h;
  const bool completesHint = (h == h1 && h2 != 0) || (h == h2 && h1 != 0);
  if (!(h == h1 && h2 != 0) && h != h2) PlayEffect("Clack");
  if (completesHint) {
    // Either tile of a complete hint takes the hinted pair. The hint goes with it, so that it
    // never points at tiles that have left the board.
    s = h1;
    Game.Selection.Second = h2;
    Game.PrevHint = Game.Hint;
    Game.Hint = {0, 0};
    TryMatch();
  } else if (h == h1) {
    Game.PrevHint = {h1, 0};
    Game.Hint = {0, 0};
  } else if (h == h2) {
    h2 = 0;
  } else {
    Game.PrevHint = Game.Hint;
    Game.Hint = {0, 0};
  }
}

}  // namespace

bool HasFreePartner(int tile) {
  const int count = Game.GroupCount[Game.Tiles[tile].Group];
  return Game.SumTen ? count > 0 : count > 1;
}

void FindHoverTile(const THitMetrics& m) {
  const std::uint16_t old = Game.HoverTile;
  Game.HoverTile = 0;
  const TTileShape shape = TileShapeOf(m.Style);
  // Scanned in drawing order, so the last hit is the tile drawn on top.
  for (int layer = 0; layer <= Game.MaxLayer; ++layer) {
    for (int column = Game.MaxX; column >= Game.MinX; --column) {
      for (int row = Game.MinY; row <= Game.MaxY; ++row) {
        const TCell& cell = Game.Grid.At(column, row, layer);
        if (cell.Quarter != 1) continue;
        const int left = column * m.HalfW + m.OriginX + layer * m.LayerDX + m.HitDX;
        const int top = row * m.HalfH + m.OriginY + layer * m.LayerDY + m.HitDY;
        if (InsideFace(shape, Game.PointerX - left + 0.5, Game.PointerY - top + 0.5, m.HitW,
                       m.HitH)) {
          Game.HoverTile = static_cast<std::uint16_t>(cell.Tile);
        }
      }
    }
  }
  if (Game.HoverTile != old) {
    Game.HoverChangedAt = Game.GameClock;
    Game.PrevHoverTile = old;
  }
}

void ClickTile() {
  const std::uint16_t h = Game.HoverTile;
  // The hover tile is found once per frame; a second click in the same frame may name a tile
  // that has just left the board, whose flags are stale.
  if (!OnBoard(h)) return;
  if (!IsFree(h)) {
    PlayEffect("Error");
    return;
  }
  if (Game.NoPartner && ClickWithNoPartner(h)) return;

  std::uint16_t& s = Game.Selection.First;
  const std::uint16_t h1 = Game.Hint.First;
  if (h1 != 0 && Game.Hint.Second == 0 && h != h1 && Matches(h1, h) && (s == 0 || s == h)) {
    Game.PrevSelection = s;
    s = h1;
    Game.Selection.Second = h;
  }
  Game.LastActionAt = Game.GameClock;
  Game.NoPartner = false;
  if (Game.ShowPlayableTiles && !HasFreePartner(h)) {
    PlayEffect("Error");
    return;
  }
  if (s != 0) {
    ClickWithSelection(h);
  } else {
    ClickWithoutSelection(h);
  }
}

void TryMatch() {
  const std::uint16_t first = Game.Selection.First, second = Game.Selection.Second;
  if (IsFree(first) && IsFree(second) && Matches(first, second)) {
    if (first == second) {
      Game.PrevSelection = first;
      Game.Selection = {0, 0};
      return;
    }
    RemovePair(first, second);
    return;
  }
  Game.PrevSelection = first;
  Game.Selection = {Game.HoverTile, 0};
  if (Game.HoverTile != 0) PlayEffect("Clack");
}

void Undo() {
  const std::uint16_t m = Game.MoveCount;
  if (m == 0) return;
  const std::uint16_t first = Game.HistFirst[m], second = Game.HistSecond[m];
  // Putting back a tile that is on the board would flip it off again.
  for (const std::uint16_t tile : {first, second}) {
    if (tile < 1 || tile > Game.TileCount || Game.Tiles[tile].Face >= 0) {
      throw ERangeError("undo history entry " + std::to_string(m) + " names tile " +
                        std::to_string(tile) + ", which is not a removed tile");
    }
  }
  PlayEffect("TBack");
  if (Game.Timed()) {
    const std::uint32_t cost = TimeCost(Game.UndoTimeCost);
    if (static_cast<std::uint64_t>(Game.GameClock) + cost >= Game.Deadline) return;
    Game.Deadline -= cost;
  }
  Game.DisplayedScore = Game.Score;
  Game.PrevSelection = Game.Selection.First;
  Game.RestoredPair = {first, second};
  PutBackTile(first);
  PutBackTile(second);
  Game.Selection = {0, 0};
  Game.PrevHint = Game.Hint;
  Game.Hint = {0, 0};
  Game.Score = Game.HistScore[m];
  Game.MoveCount = static_cast<std::uint16_t>(m - 1);
  Game.ScoreTickAt = Game.GameClock;
  Game.LastActionAt = Game.GameClock;
  RefreshBoard(false);
  WatchWinnability();
}
