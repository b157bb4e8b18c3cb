// The solver in play: new games and reshuffles that can be won, hints that keep a board
// winnable, and the watch over whether a game can still be won. Each try is bounded, so a
// layout that is hardly ever winnable still gets a game and a move never waits long.
#include <algorithm>

#include "game/solver.h"

namespace {

// As many tries as the described deal loop allows itself.
constexpr int kMaxWinnableDeals = 1000;
constexpr int kMaxWinnableReshuffles = 256;
// A deal that needs longer to prove is passed over: the next deal is quicker to try. All tries
// of one new game or reshuffle together stay within a budget of about a second or two.
constexpr std::uint64_t kPlayNodeLimit = 100'000;
constexpr std::uint64_t kPlayNodeBudget = 2'000'000;

// The last winning line proven, by a deal, a reshuffle or a search in play. While the player
// takes only its pairs, what is left of it still clears the board: hints and the watch then need
// no search, and a move never waits on one.
TSolveResult KnownLine;

TSolveResult SolveKeepingLine(TSolver& solver, const TSolverBoard& board, std::uint64_t limit) {
  const TSolveResult result = solver.Solve(board, limit);
  if (result.Answer == TSolveAnswer::Winnable) KnownLine = result;
  return result;
}

// Winnable without a search while the known line still clears the board; otherwise the
// answer of a bounded search.
TSolveAnswer AnswerNow(TSolver& solver, const TSolverBoard& board) {
  if (KnownLine.Answer == TSolveAnswer::Winnable &&
      solver.LineClears(board, {KnownLine.Pairs.data(), KnownLine.PairCount}))
    return TSolveAnswer::Winnable;
  return SolveKeepingLine(solver, board, kPlayNodeLimit).Answer;
}

bool ProvenWinnable(TSolver& solver, std::uint64_t& budget) {
  const TSolveResult result =
      SolveKeepingLine(solver, BoardOfGame(), std::min(kPlayNodeLimit, budget));
  budget -= std::min(budget, result.Nodes);
  return result.Answer == TSolveAnswer::Winnable;
}

}  // namespace

TSolver& GameSolver() {
  static TSolver solver;
  return solver;
}

bool DealWinnable(TSolver& solver) {
  std::uint64_t budget = kPlayNodeBudget;
  for (int deal = 0; deal < kMaxWinnableDeals && budget > 0; ++deal) {
    DealTiles();
    if (Game.MovesAvailable >= Game.MinStartMoves && ProvenWinnable(solver, budget)) return true;
  }
  return false;
}

bool ReshuffleWinnable(TSolver& solver) {
  std::uint64_t budget = kPlayNodeBudget;
  for (int attempt = 0; attempt < kMaxWinnableReshuffles && budget > 0; ++attempt) {
    Reshuffle();
    // A reshuffle that leaves a single free tile has ended the game.
    if (Game.ScreenMode != ModeReshuffling) return false;
    if (ProvenWinnable(solver, budget)) return true;
  }
  return false;
}

TPair<std::uint16_t> WinningPair(TSolver& solver) {
  if (AnswerNow(solver, BoardOfGame()) != TSolveAnswer::Winnable) return {0, 0};
  // The line's pairs are whole on the board or gone: the first one left goes next.
  for (int k = 0; k < KnownLine.PairCount; ++k) {
    const TPair<std::uint16_t> pair = KnownLine.Pairs[static_cast<std::size_t>(k)];
    if (Game.Tiles[pair.First].Face > 0) return pair;
  }
  return {0, 0};
}

void WatchWinnability() {
  if (!Game.WinnabilityWatch) return;
  const auto moves = static_cast<std::int16_t>(Game.MoveCount);
  // Every board on the way to a winnable one was winnable too; after an undo the record can
  // only be as far as the board now.
  Game.LastWinnableMove = std::min(Game.LastWinnableMove, moves);
  if (moves == 0) Game.LastWinnableMove = -1;
  if (AnswerNow(GameSolver(), BoardOfGame()) != TSolveAnswer::NotWinnable)
    Game.LastWinnableMove = moves;
}

int MovesBackToWinnable() {
  if (!Game.WinnabilityWatch || Game.LastWinnableMove < 0) return 0;
  return Game.MoveCount - Game.LastWinnableMove;
}
