// The solver: whether a board as it stands, every face known, can still be cleared under the
// game's free-tile and matching rules, with one winning sequence of pairs when it can.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "game/game.h"

enum class TSolveAnswer : std::uint8_t { Winnable, NotWinnable, Unknown };

// What the solver sees of a board: positions, match groups and which tiles are still on it.
struct TSolverBoard {
  struct TPlace {
    std::int8_t X = 0, Y = 0, Layer = 0;
    std::int8_t Group = 0;  // match group; 0 for a tile without a face
    bool OnBoard = false;
  };
  std::uint16_t TileCount = 0;
  std::array<TPlace, kMaxTiles + 1> Tiles{};  // 1..TileCount, as in the tile table
  bool SumTen = false;
};

// How the dragons match: as the game has it (the three dragons one group), or each dragon only
// with itself while flowers and seasons stay groups of their own.
enum class TDragonRule : std::uint8_t { OneGroup, EachItsOwn };

// The board of the game model as it stands.
TSolverBoard BoardOfGame(TDragonRule dragons = TDragonRule::OneGroup);

// Match group of a face when each dragon matches only itself: 1..34 the face, then flowers 35,
// seasons 36.
int ClassicGroupOfFace(int face);

struct TSolveResult {
  TSolveAnswer Answer = TSolveAnswer::Unknown;
  std::uint16_t PairCount = 0;
  std::array<TPair<std::uint16_t>, kMaxTiles / 2> Pairs{};  // tile numbers, in the order to take
  std::uint64_t Nodes = 0;                                  // positions searched
};

// A default large enough that unknown answers stay rare on the biggest layouts.
constexpr std::uint64_t kDefaultNodeLimit = 2'000'000;

// One solver holds its tables (allocated once) and can be reused for any number of boards; one
// per thread.
class TSolver {
 public:
  // `tableBits`: the transposition table holds 2^tableBits positions.
  explicit TSolver(unsigned tableBits = 22);
  ~TSolver();
  TSolver(const TSolver&) = delete;
  TSolver& operator=(const TSolver&) = delete;

  TSolveResult Solve(const TSolverBoard& board, std::uint64_t nodeLimit = kDefaultNodeLimit);

  // Whether taking the pairs of `line` that are still on the board, in the line's order, clears
  // the board: each pair free and matching when its turn comes. A winning line passes while the
  // player has taken only its pairs, in whatever order, since a tile only ever comes free.
  bool LineClears(const TSolverBoard& board, std::span<const TPair<std::uint16_t>> line);

 private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};

// ---- The game's use of the solver (while WinnableDeals is set) ----

// The program's solver for new games, reshuffles and hints.
TSolver& GameSolver();

// Deals until a deal reaches the layout's minimum of moves and is proven winnable; false when
// none of the allowed deals was, the last one then staying dealt.
bool DealWinnable(TSolver& solver);

// Redistributes the faces on the board until the arrangement is proven winnable; false when
// none of the allowed tries was (or a try ended the game), the last one then staying.
bool ReshuffleWinnable(TSolver& solver);

// A free matching pair whose removal keeps the board winnable, or (0, 0) when none is proven.
TPair<std::uint16_t> WinningPair(TSolver& solver);

// ---- Whether the game can still be won (while WinnabilityWatch is set) ----

// After a deal, a removal, an undo or a reshuffle: notes whether the board can still be cleared.
// A board the solver cannot decide in time counts as winnable, so the game never claims a loss
// it has not proven.
void WatchWinnability();

// 0 while the board is winnable, or was never proven so; otherwise how many moves must be taken
// back to reach a board that is.
int MovesBackToWinnable();
