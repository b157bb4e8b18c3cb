// Soak test of the rules: whole games played by random legal and illegal actions on several
// layouts in every variant, with the model's invariants recounted independently after each step.
#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "datafiles/u_Encrypt.h"
#include "game/layout_file.h"
#include "game/solver.h"
#include "tests/support/rules_fixture.h"

namespace {

// --- Layouts ---------------------------------------------------------------------------

void AddBlock(TLayoutFile& layout, int layer, int x0, int y0, int columns, int rows) {
  // The step of 2 matches the two grid cells a tile covers each way, so tiles of a block touch
  // without overlapping. AddBlock(layout, 1, 8, 2, 6, 6) puts 36 tiles on layer 1, at x 8 to 18
  // and y 2 to 12.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      layout.Positions.push_back({static_cast<std::uint8_t>(x0 + 2 * c),
                                  static_cast<std::uint8_t>(y0 + 2 * r),
                                  static_cast<std::uint8_t>(layer)});
}

// 144 tiles on five levels: ragged rows, three edge tiles half a row down, a pyramid on top.
TLayoutFile ClassicLayout() {
  // The order of the pushes fixes the tile numbers, since tile i is later compared with
  // Positions[i - 1]. The parts add up to 84 + 3 + 36 + 16 + 4 + 1 = 144.
  TLayoutFile layout;
  const int rowLengths[] = {12, 8, 10, 12, 12, 10, 8, 12};
  // A row of n tiles is 2n cells wide, so starting at 14 - n centres it: 12 tiles fill cells 2 to
  // 25, 8 tiles fill cells 6 to 21.
  for (int r = 0; r < 8; ++r) AddBlock(layout, 0, 2 + 12 - rowLengths[r], 2 * r, rowLengths[r], 1);
  // At y 7 these tiles cover cell rows 7 and 8, the lower half of one row and the upper half of
  // the next. Each one that touches a long row therefore blocks the end tiles of two rows at once.
  layout.Positions.push_back({0, 7, 0});
  layout.Positions.push_back({26, 7, 0});
  layout.Positions.push_back({28, 7, 0});
  AddBlock(layout, 1, 8, 2, 6, 6);
  AddBlock(layout, 2, 10, 4, 4, 4);
  AddBlock(layout, 3, 12, 6, 2, 2);
  // The cap covers cells 13 to 14 by 7 to 8, one quarter of each of the four tiles on layer 3, so
  // none of those is free until it is gone.
  layout.Positions.push_back({13, 7, 4});
  layout.MinStartMoves = 3;
  return layout;
}

// 24 + 8 + 4 = 36 tiles. The lower row of the top layer covers cell rows 4 and 5 while layer 1
// ends at row 4, so half of it overhangs.
TLayoutFile SmallLayout() {
  TLayoutFile layout;
  AddBlock(layout, 0, 0, 0, 6, 4);
  AddBlock(layout, 1, 2, 1, 4, 2);
  AddBlock(layout, 2, 4, 2, 2, 2);
  layout.MinStartMoves = 2;
  return layout;
}

// Brick rows shifted by half a tile, and upper layers offset by half a tile both ways.
TLayoutFile HalfOffsetLayout() {
  // 56 + 36 + 16 = 108 tiles. The shift by r % 2 makes a tile lie across two tiles of the
  // neighbouring layer or row, which exercises the half-tile cases of the blocking rule.
  TLayoutFile layout;
  for (int r = 0; r < 8; ++r) AddBlock(layout, 0, r % 2, 2 * r, 7, 1);
  for (int r = 0; r < 6; ++r) AddBlock(layout, 1, 1 + r % 2, 1 + 2 * r, 6, 1);
  for (int r = 0; r < 4; ++r) AddBlock(layout, 2, 4 + r % 2, 3 + 2 * r, 4, 1);
  layout.MinStartMoves = 3;
  return layout;
}

// The full table of 452 tiles, each layer shifted by half a tile against the one below.
TLayoutFile LargeLayout() {
  // 144 + 120 + 98 + 78 + 12 = 452. The tests recognise this layout by its size being equal to
  // kMaxTiles, so a change in the count would also change which variants it is played in.
  TLayoutFile layout;
  AddBlock(layout, 0, 0, 0, 16, 9);
  AddBlock(layout, 1, 1, 1, 15, 8);
  AddBlock(layout, 2, 2, 2, 14, 7);
  AddBlock(layout, 3, 3, 3, 13, 6);
  AddBlock(layout, 4, 4, 6, 6, 2);
  layout.MinStartMoves = 4;
  return layout;
}

// --- Independent recount of the invariants ----------------------------------------------

int ExpectedGroup(int face, bool sumTen) {
  // With sum of ten the group is the number on the tile whatever its suit: face 15 gives 14 % 9 +
  // 1 = 6. Otherwise faces 1 to 31 match only themselves, while 32 to 34, 35 to 38 and 39 to 42
  // each share one group.
  if (sumTen) return (face - 1) % 9 + 1;
  if (face <= 31) return face;
  if (face <= 34) return 32;
  return face <= 38 ? 33 : 34;
}

// Group indexes start at 1, with entry 0 unused. Listed[k][g] is the k-th free tile of group g in
// rising tile number, for k from 1 to 4, and 0 where there is none.
struct TRecount {
  std::vector<TCell> Cells;  // what every grid cell should hold
  std::array<int, kGroups + 1> Free{};
  std::array<std::array<int, kGroups + 1>, 5> Listed{};
};

// The minimums are subtracted to make the index start at 0. FreeByRule asks for X - 1, X + 2 and
// Layer + 1, so the grid bounds must leave a margin around and above the tiles of a layout.
std::size_t CellIndex(int x, int y, int layer) {
  const int w = kGridMaxX - kGridMinX + 1, h = kGridMaxY - kGridMinY + 1;
  return static_cast<std::size_t>((layer * h + (y - kGridMinY)) * w + (x - kGridMinX));
}

// Rebuilds from tile positions and face signs what the grid, free flags, group tables and move
// count should be, then compares that with Game. It never writes to Game, so a check can go
// between any two steps of play.
class TInvariants {
 public:
  // Only a reference is kept, so the layout must outlive this object.
  explicit TInvariants(const TLayoutFile& layout) : Layout(layout) {}

  // Empty when the model is consistent, else what is wrong. The cells of every tile are
  // compared each time; the rest of the grid, which only a stray write could change and which
  // nothing clears during a game, when `wholeGrid` is set.
  std::string Check(bool wholeGrid) {
    // The order matters: CheckGrid indexes cells by the positions CheckTiles has confirmed, and
    // CheckDerived reads the cells CheckGrid has filled. CheckState needs neither and runs in any
    // case.
    FProblem.str("");
    CheckTiles();
    if (FProblem.str().empty()) CheckGrid(wholeGrid);
    if (FProblem.str().empty()) CheckDerived();
    CheckState();
    return FProblem.str();
  }

 private:
  template <typename... T>
  void Fail(const T&... parts) {
    // The first problem wins; later ones are often just its consequences. Callers may therefore go
    // on checking after a failure.
    if (!FProblem.str().empty()) return;
    (FProblem << ... << parts);
  }

  // A removed tile leaves negative numbers in its cells and an empty cell holds 0, so only a
  // positive number blocks.
  bool Occupied(int x, int y, int layer) const {
    return FRecount.Cells[CellIndex(x, y, layer)].Tile > 0;
  }

  void CheckTiles() {
    // This comes first because the loop below indexes Positions by tile number and would run past
    // its end if the counts differed.
    if (Game.TileCount != Layout.Positions.size()) return Fail("TileCount ", Game.TileCount);
    const int maxFace = Game.SumTen ? 27 : 42;
    for (int i = 1; i <= Game.TileCount; ++i) {
      const TTile& t = Game.Tiles[i];
      const TLayoutPosition& p = Layout.Positions[static_cast<std::size_t>(i - 1)];
      if (t.X != p.X || t.Y != p.Y || t.Layer != p.Layer) return Fail("tile ", i, " has moved");
      // A removed tile keeps its face with the sign turned, so position, face and group are
      // checked for it as well.
      const int face = std::abs(t.Face);
      if (face < 1 || face > maxFace) return Fail("tile ", i, " has face ", int{t.Face});
      if (t.Group != ExpectedGroup(face, Game.SumTen))
        return Fail("tile ", i, " face ", face, " has group ", int{t.Group});
    }
  }

  void CheckGrid(bool wholeGrid) {
    const int w = kGridMaxX - kGridMinX + 1, h = kGridMaxY - kGridMinY + 1;
    FRecount.Cells.assign(static_cast<std::size_t>(w * h * kGridLayers), TCell{});
    for (int i = 1; i <= Game.TileCount; ++i) {
      const TTile& t = Game.Tiles[i];
      // Quarters count 1 and 2 along the top, 3 and 4 along the bottom. Tile 7 at 4,2 should give
      // 7/1 at 4,2 and 7/4 at 5,3; once removed, -7/-1 and -7/-4.
      const int sign = t.Face > 0 ? 1 : -1;
      for (int q = 0; q < 4; ++q) {
        TCell& cell = FRecount.Cells[CellIndex(t.X + q % 2, t.Y + q / 2, t.Layer)];
        // Removed tiles claim their cells too, so an overlap is reported whether or not the tiles
        // are still on the board.
        if (cell.Tile != 0) return Fail("tiles ", std::abs(cell.Tile), " and ", i, " share a cell");
        cell = {static_cast<std::int16_t>(sign * i), static_cast<std::int8_t>(sign * (q + 1))};
      }
    }
    if (wholeGrid) {
      for (int layer = 0; layer < kGridLayers; ++layer)
        for (int y = kGridMinY; y <= kGridMaxY; ++y)
          for (int x = kGridMinX; x <= kGridMaxX; ++x) CompareCell(x, y, layer);
      return;
    }
    for (int i = 1; i <= Game.TileCount; ++i) {
      const TTile& t = Game.Tiles[i];
      for (int q = 0; q < 4; ++q) CompareCell(t.X + q % 2, t.Y + q / 2, t.Layer);
    }
  }

  void CompareCell(int x, int y, int layer) {
    const TCell& want = FRecount.Cells[CellIndex(x, y, layer)];
    const TCell& got = Game.Grid.At(x, y, layer);
    if (got.Tile != want.Tile || got.Quarter != want.Quarter)
      Fail("cell ", x, ",", y, ",", layer, " holds ", got.Tile, "/", int{got.Quarter},
           " instead of ", want.Tile, "/", int{want.Quarter});
  }

  bool FreeByRule(const TTile& t) const {
    // One covered quarter is enough to block a tile.
    for (int q = 0; q < 4; ++q)
      if (Occupied(t.X + q % 2, t.Y + q / 2, t.Layer + 1)) return false;
    // Both cells of a side must be empty, since a neighbour may sit half a row off. In the classic
    // layout the tile at 2,6 has nothing at 1,6, but the edge tile at 0,7 fills 1,7 and closes its
    // left side.
    const bool left = !Occupied(t.X - 1, t.Y, t.Layer) && !Occupied(t.X - 1, t.Y + 1, t.Layer);
    const bool right = !Occupied(t.X + 2, t.Y, t.Layer) && !Occupied(t.X + 2, t.Y + 1, t.Layer);
    return left || right;
  }

  void CheckDerived() {
    FRecount.Free.fill(0);
    for (auto& slots : FRecount.Listed) slots.fill(0);
    int left = 0;
    for (int i = 1; i <= Game.TileCount; ++i) {
      const TTile& t = Game.Tiles[i];
      // The Free flag of a removed tile is not compared, nor is its Playable flag below.
      if (t.Face <= 0) continue;
      ++left;
      const bool free = FreeByRule(t);
      if (bool(t.Free) != free)
        return Fail("tile ", i, " Free is ", int{t.Free}, ", the rule says ", free);
      if (!free) continue;
      // A group may have more than four free tiles. The rest are counted but not listed, and the
      // limit also keeps n inside Listed. As tiles are visited in number order, GroupTiles must be
      // in that order too.
      const int n = ++FRecount.Free[t.Group];
      if (n <= 4) FRecount.Listed[n][t.Group] = i;
    }
    if (Game.TilesLeft != left) return Fail("TilesLeft ", Game.TilesLeft, " instead of ", left);
    std::array<int, kGroups + 1> counts = FRecount.Free;
    int moves = 0;
    if (Game.SumTen) {
      // Numbers n and 10 - n pair up, so the scarcer one limits both: three free 4s and one free 6
      // leave both counts at 1 and add one move. Fives pair among themselves, so three of them
      // make one move.
      for (int n = 1; n <= 4; ++n) {
        counts[n] = counts[10 - n] = std::min(counts[n], counts[10 - n]);
        moves += counts[n];
      }
      counts[5] /= 2;
      moves += counts[5];
    } else {
      // A group with n free tiles adds n - 1 moves: three free tiles count as 2, a single one as
      // 0.
      for (int g = 1; g <= kGroups; ++g) moves += std::max(counts[g] - 1, 0);
    }
    if (Game.MovesAvailable != moves)
      return Fail("MovesAvailable ", Game.MovesAvailable, " instead of ", moves);
    for (int g = 1; g <= kGroups; ++g) {
      // GroupCount has to equal the reduced counts under sum of ten, whereas GroupTiles still
      // lists free tiles that have no partner.
      if (Game.GroupCount[g] != counts[g])
        return Fail("GroupCount[", g, "] ", Game.GroupCount[g], " instead of ", counts[g]);
      for (int k = 1; k <= 4; ++k)
        if (Game.GroupTiles[k][g] != FRecount.Listed[k][g])
          return Fail("GroupTiles[", k, "][", g, "] is wrong");
    }
    // Under sum of ten a count above 0 already means a partner exists. Otherwise the count
    // includes the tile itself, so it takes at least 2.
    const int threshold = Game.SumTen ? 0 : 1;
    for (int i = 1; i <= Game.TileCount; ++i) {
      const TTile& t = Game.Tiles[i];
      const bool playable = t.Free && counts[t.Group] > threshold;
      if (t.Face > 0 && bool(t.Playable) != playable) return Fail("tile ", i, " Playable is wrong");
    }
  }

  bool OnBoardAndFree(int i) const {
    // The range test comes first, so a bad tile number is reported by the caller instead of being
    // used as an index.
    return i >= 1 && i <= Game.TileCount && Game.Tiles[i].Face > 0 && Game.Tiles[i].Free;
  }

  void CheckState() {
    if (Game.Score < 0 || Game.Score > 99999) Fail("Score ", Game.Score);
    if (Game.DisplayedScore < 0 || Game.DisplayedScore > 99999)
      Fail("DisplayedScore ", Game.DisplayedScore);
    if (Game.HintsLeft > Game.HintsAllowed) Fail("HintsLeft ", int{Game.HintsLeft});
    if (Game.ShufflesLeft > Game.ShufflesAllowed) Fail("ShufflesLeft ", int{Game.ShufflesLeft});
    if (Game.MoveCount > Game.TileCount / 2) Fail("MoveCount ", Game.MoveCount);
    // Each recorded move accounts for two removed tiles. More tiles may be gone than the history
    // explains, but not fewer.
    if ((Game.TileCount - Game.TilesLeft) < 2 * Game.MoveCount)
      Fail("more moves than removed tiles");
    std::set<int> history;
    for (int m = 1; m <= Game.MoveCount; ++m) {
      for (const int tile : {Game.HistFirst[m], Game.HistSecond[m]}) {
        // The range is tested before the tile is read, and insert fails on a tile already seen, so
        // no tile may appear twice in the live part of the history.
        if (tile < 1 || tile > Game.TileCount || Game.Tiles[tile].Face > 0 ||
            !history.insert(tile).second)
          Fail("history entry ", m, " names tile ", tile);
      }
    }
    // A second pick either removes the pair or replaces the selection, so between steps the second
    // entry stays 0.
    if (Game.Selection.Second != 0) Fail("second selection entry ", Game.Selection.Second);
    if (Game.Selection.First != 0 && !OnBoardAndFree(Game.Selection.First))
      Fail("selected tile ", Game.Selection.First, " is not a free tile on the board");
    for (const int tile : {Game.Hint.First, Game.Hint.Second})
      if (tile != 0 && !OnBoardAndFree(tile))
        Fail("hinted tile ", tile, " is not a free tile on the board");
    if (Game.Hint.First != 0 && Game.Hint.First == Game.Hint.Second)
      Fail("hint shows one tile twice");
    if (Game.Hint.Second != 0 && Game.Hint.First != 0 &&
        !TilesMatch(Game.Hint.First, Game.Hint.Second))
      Fail("hinted tiles do not match");
    if (std::abs(Game.ExitDir.First) > 1 || std::abs(Game.ExitDir.Second) > 1)
      Fail("ExitDir out of range");
    // ModeNewBoard is not allowed here because PlayGame finishes the intro before its first check.
    const std::uint8_t mode = Game.ScreenMode;
    if (mode != ModePlaying && mode != ModeReshuffling && mode != ModeGameOver)
      Fail("ScreenMode ", int{mode});
  }

  const TLayoutFile& Layout;
  TRecount FRecount;
  std::ostringstream FProblem;
};

// --- The player ------------------------------------------------------------------------

struct TGameSetup {
  std::string Layout;
  const TLayoutFile* Positions;
  int Variant;
  bool PlayableShown;  // else free tiles shown
};

std::ostream& operator<<(std::ostream& out, const TGameSetup& s) {
  return out << s.Layout << ", variant " << s.Variant << (s.PlayableShown ? ", playable" : ", free")
             << " tiles shown";
}

// Removals and Undos count actions that changed MoveCount. Reshuffles counts steps spent in
// ModeReshuffling, not requests.
struct TTally {
  int Solved = 0, Lost = 0, Removals = 0, Undos = 0, Reshuffles = 0;
};

class SoakTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    const std::pair<const char*, TLayoutFile> layouts[] = {{"Classic", ClassicLayout()},
                                                           {"Small", SmallLayout()},
                                                           {"Offsets", HalfOffsetLayout()},
                                                           {"Large", LargeLayout()}};
    for (const auto& [name, layout] : layouts) {
      // A faulty layout is caught here, before it is saved and could show up as a puzzling failure
      // in the middle of a game.
      ASSERT_EQ(LayoutProblem(layout), "") << name;
      TMemoryStream bytes = EncodeLayoutFile(layout);
      SaveScrambledStream(std::string("LAYOUTS\\") + name + ".lyb", DataFileSeed, bytes);
      Layouts.emplace_back(name, layout);
    }
  }

  // Gives 0 to n - 1, and n must be at least 1. The engine's output is fixed by the standard but
  // the distribution's is not, so another standard library may play different games.
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(Dice); }

  std::vector<int> TilesWhere(bool (*keep)(const TTile&)) {
    std::vector<int> tiles;
    for (int i = 1; i <= Game.TileCount; ++i)
      if (Game.Tiles[i].Face > 0 && keep(Game.Tiles[i])) tiles.push_back(i);
    return tiles;
  }

  // Sets the hovered tile directly, bypassing the hit test, so covered tiles can be clicked as
  // well.
  void Click(int tile) {
    Game.HoverTile = static_cast<std::uint16_t>(tile);
    ClickTile();
  }

  int PickFrom(const std::vector<int>& tiles) {
    return tiles[static_cast<std::size_t>(Pick(static_cast<int>(tiles.size())))];
  }

  // A legal removal: a playable selection is completed, otherwise a free matching pair is
  // clicked tile by tile (a shown hint may turn this into the hinted pair).
  void PlayPair() {
    const std::vector<int> playable = TilesWhere([](const TTile& t) { return t.Playable != 0; });
    if (playable.empty()) return;
    const int selected = Game.Selection.First;
    // Clicking a selected tile again would deselect it, so a selection that can be completed is
    // kept and only the partner is clicked.
    const bool keep = selected != 0 && Game.Tiles[selected].Playable;
    const int first = keep ? selected : PickFrom(playable);
    std::vector<int> partners;
    for (const int other : playable)
      if (other != first && TilesMatch(first, other)) partners.push_back(other);
    if (partners.empty()) return;
    if (!keep) Click(first);
    Click(PickFrom(partners));
    // The second click of a double click comes before the next hit test, on the removed tile.
    if (Pick(4) == 0) ClickTile();
  }

  void Frame(const THitMetrics& metrics) {
    // The hover tile found here lasts until the next frame or Click, and the blind click in Act
    // uses it.
    AnimateScore();
    Game.PointerX = static_cast<std::int16_t>(Pick(800));
    Game.PointerY = static_cast<std::int16_t>(Pick(600));
    FindHoverTile(metrics);
    if (Game.AutoHint) AutoHintTick();
    if (Game.StuckWarning) StuckWarningTick();
    SecondTick();
    if (Game.ScreenMode == ModePlaying) NoMovesCheck();
  }

  void Act(TTally& tally) {
    // Out of 100: 45 a pair, 20 any tile on the board, 5 the pointer's tile, 8 a hint, 10 undo, 3
    // a reshuffle and 9 a pause.
    const int roll = Pick(100);
    const std::uint16_t movesBefore = Game.MoveCount;
    if (roll < 45) {
      PlayPair();
    } else if (roll < 65) {
      const std::vector<int> onBoard = TilesWhere([](const TTile&) { return true; });
      if (!onBoard.empty()) Click(PickFrom(onBoard));
    } else if (roll < 70) {
      ClickTile();  // wherever the pointer is
    } else if (roll < 78) {
      if (Game.HintsLeft > 0) RequestHint();
    } else if (roll < 88) {
      Undo();
      // Undo may be refused, for want of history or of time, so it counts only when MoveCount went
      // down.
      tally.Undos += Game.MoveCount < movesBefore;
    } else if (roll < 91) {
      if (Game.ShufflesAllowed == 4 || Game.ShufflesLeft > 0)
        RequestReshuffle(ReshuffleRequest::Player);
    } else {
      Game.GameClock += static_cast<std::uint32_t>(Pick(20000));  // the player thinks
    }
    tally.Removals += Game.MoveCount > movesBefore;
  }

  // Plays one game to its end (or a step limit), checking the invariants after every step.
  void PlayGame(const TGameSetup& setup, TTally& tally) {
    Game.VariantCode = static_cast<std::uint8_t>(setup.Variant);
    ApplyVariant();
    Game.ShowPlayableTiles = setup.PlayableShown;
    Game.ShowFreeTiles = !setup.PlayableShown;
    ApplyAssistMode();
    Game.NoAnimations = Pick(4) == 0;
    LoadLayout(setup.Layout);
    // Shows that the layout really was loaded by name; the invariants below compare against the
    // same positions.
    ASSERT_EQ(Game.LayoutName, setup.Layout);
    LoadRecords(setup.Layout, true);
    NewGame();
    Game.ScreenMode = ModeNewBoard;
    Game.AnimStartedAt = Game.GameClock;
    // The loop ends only when RunIntroTimeline leaves ModeNewBoard, so the clock has to advance on
    // each pass.
    while (Game.ScreenMode == ModeNewBoard) {
      Game.GameClock += 100;
      RunIntroTimeline();
    }
    const THitMetrics metrics{.HalfW = 21,
                              .HalfH = 28,
                              .LayerDX = -4,
                              .LayerDY = -4,
                              .HitDX = 2,
                              .HitDY = 2,
                              .HitW = 40,
                              .HitH = 54,
                              .OriginX = 40,
                              .OriginY = 40};
    TInvariants invariants(*setup.Positions);
    ASSERT_EQ(invariants.Check(true), "") << setup << ", after the deal";
    for (int step = 0; step < 1500 && Game.ScreenMode != ModeGameOver; ++step) {
      if (Game.ScreenMode == ModeReshuffling) {
        RunReshuffleTimeline();
        ++tally.Reshuffles;
      } else {
        Frame(metrics);
        // Checking between the frame and the action tells which of the two broke the model.
        ASSERT_EQ(invariants.Check(false), "") << setup << ", frame of step " << step;
        // The frame may have ended the game or started a reshuffle, so the mode is read again.
        if (Game.ScreenMode == ModePlaying) Act(tally);
      }
      Game.GameClock += static_cast<std::uint32_t>(16 + Pick(200));
      // The whole grid is compared on every sixteenth step to save time; the other steps compare
      // just the cells of the tiles.
      ASSERT_EQ(invariants.Check(step % 16 == 0), "") << setup << ", step " << step;
    }
    ASSERT_EQ(invariants.Check(true), "") << setup << ", at the end";
    // A game stopped by the step limit counts as neither solved nor lost.
    if (Game.ScreenMode == ModeGameOver) (Game.TilesLeft == 0 ? tally.Solved : tally.Lost) += 1;
  }

  // Filled in SetUp and not changed after that; the games hold pointers to its layouts, which
  // growing the vector would invalidate.
  std::vector<std::pair<std::string, TLayoutFile>> Layouts;
  // One sequence runs through all games of a test, so an extra draw in one game changes every game
  // after it.
  std::minstd_rand Dice{2024};
};

TEST_F(SoakTest, WholeGamesKeepTheModelConsistent) {
  TTally tally;
  std::uint32_t seed = 1;
  // The three smaller layouts in every variant, the assistance mode alternating so that each
  // variant meets both modes; the full table in one variant of each level, mode and rule.
  const std::vector<int> allVariants = [] {
    std::vector<int> v(kVariants);
    std::iota(v.begin(), v.end(), 0);
    return v;
  }();
  const std::vector<int> someVariants = {0, 4, 8, 9, 13, 17};
  for (std::size_t n = 0; n < Layouts.size(); ++n) {
    const bool full = Layouts[n].second.Positions.size() == kMaxTiles;
    for (const int variant : full ? someVariants : allVariants) {
      SetRandomSeed(seed++);
      // Adding n flips the mode from one layout to the next: variant 0 shows free tiles on the
      // first layout and playable ones on the second.
      PlayGame({Layouts[n].first, &Layouts[n].second, variant, (variant + n) % 2 == 1}, tally);
      // A failed ASSERT returns only from PlayGame, so the loop has to stop by itself.
      if (HasFatalFailure()) return;
    }
  }
  // The run must have reached the paths it is meant to stress.
  EXPECT_GT(tally.Solved, 0);
  EXPECT_GT(tally.Lost, 0);
  EXPECT_GT(tally.Undos, 0);
  EXPECT_GT(tally.Reshuffles, 0);
  EXPECT_GT(tally.Removals, 1000);
}

TEST_F(SoakTest, WinnableDealsPlayToTheEnd) {
  TSolver solver(16);
  std::uint32_t seed = 100;
  for (std::size_t n = 0; n < Layouts.size(); ++n) {
    // The full table takes the solver long enough to be left to the benchmarks.
    if (Layouts[n].second.Positions.size() == kMaxTiles) continue;
    for (const int variant : {0, 4, 9, 13}) {
      SCOPED_TRACE(Layouts[n].first + ", variant " + std::to_string(variant));
      SetRandomSeed(seed++);
      Game.VariantCode = static_cast<std::uint8_t>(variant);
      ApplyVariant();
      Game.WinnableDeals = true;
      LoadLayout(Layouts[n].first);
      NewGame();
      // Skips the intro, since the clicks below need no timeline.
      Game.ScreenMode = ModePlaying;
      const TSolveResult result = solver.Solve(BoardOfGame());
      ASSERT_EQ(result.Answer, TSolveAnswer::Winnable);
      TInvariants invariants(Layouts[n].second);
      // Replays the solver's pairs in order, as a later pair may be free only once the earlier
      // ones are gone.
      for (int k = 0; k < result.PairCount; ++k) {
        for (const std::uint16_t tile : {result.Pairs[k].First, result.Pairs[k].Second})
          Click(tile);
        // One more move for each pair proves that the rules accepted both clicks as a match.
        ASSERT_EQ(Game.MoveCount, k + 1) << "pair " << k + 1;
        ASSERT_EQ(invariants.Check(false), "") << "pair " << k + 1;
      }
      Game.GameClock += 1000;
      // No frames run in this test, so the end of the game has to be asked for by hand.
      NoMovesCheck();
      EXPECT_EQ(Game.ScreenMode, ModeGameOver);
      EXPECT_EQ(Game.TilesLeft, 0);
    }
  }
}

}  // namespace
