// Dealing and shuffling: the face list of the variant in play, the deal of a new game, the
// reshuffle of the tiles still on the board, and the frame timelines of the reshuffle and the
// new-game intro.
#include <algorithm>
#include <vector>

#include "game/game.h"
#include "game/solver.h"
#include "platform/checked.h"
#include "platform/random.h"

namespace {

// A layout whose deals keep missing its minimum of moves is played with the best deal found.
constexpr int kMaxDeals = 1000;
// Reshuffles tried after the first one before a board without moves counts as lost.
constexpr int kReshuffleRetries = 255;
constexpr std::uint32_t kReshuffleMidpoint = 256, kReshuffleEnd = 512;
constexpr std::uint32_t kIntroLength = 305;  // in units of 3 ms
constexpr int kReshuffleCost = 40;

using TFaceList = std::array<std::int8_t, kMaxTiles + 1>;

void FillPair(TFaceList& faces, int first, int a, int b) {
  faces[first] = static_cast<std::int8_t>(a);
  faces[first + 1] = static_cast<std::int8_t>(b);
}

// Pairs whose numbers add up to ten, suit by suit: (1,9) (2,8) (3,7) (4,6) (5,5).
void BuildSumTenList(TFaceList& faces) {
  for (int p = 1; p <= kMaxTiles / 2; ++p) {
    const int kind = (p - 1) % 15;
    const int suit = kind / 5, number = kind % 5 + 1;
    FillPair(faces, 2 * p - 1, 9 * suit + number, 9 * suit + 10 - number);
  }
}

void BuildHiddenFaceList(TFaceList& faces) {
  const int suitFaces = 9 * (std::min<int>(Game.Level, 2) + 1);
  for (int p = 0; p < kMaxTiles / 2; ++p)
    FillPair(faces, 2 * p + 1, p % suitFaces + 1, p % suitFaces + 1);
}

void BuildStandardList(TFaceList& faces) {
  for (int n = 0; n < 8; ++n) faces[1 + n] = static_cast<std::int8_t>(35 + n);
  constexpr std::array<int, 7> kFourOfAKind = {32, 33, 34, 28, 29, 30, 31};
  for (int k = 0; k < 7; ++k)
    for (int c = 0; c < 4; ++c) faces[9 + 4 * k + c] = static_cast<std::int8_t>(kFourOfAKind[k]);
  for (int p = 18; p < kMaxTiles / 2; ++p)
    FillPair(faces, 2 * p + 1, (p - 18) % 27 + 1, (p - 18) % 27 + 1);
}

void SetFace(int i, int face) {
  Game.Tiles[i].Face = static_cast<std::int8_t>(face);
  Game.Tiles[i].Group = static_cast<std::int8_t>(GroupOfFace(face, Game.SumTen));
}

// Takes a random entry out of the pool; later entries move up.
int TakeFromPool(std::vector<std::int8_t>& pool) {
  const auto r = static_cast<std::size_t>(Random(static_cast<std::int32_t>(pool.size())));
  const int face = pool[r];
  pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(r));
  return face;
}

void AssignDealtFaces() {
  RestoreAllTiles();
  TFaceList faces{};
  BuildFaceList(faces);
  std::vector<std::int8_t> pool(faces.begin() + 1, faces.begin() + 1 + Game.TileCount);
  for (int i = 1; i <= Game.TileCount; ++i) SetFace(i, TakeFromPool(pool));
  Game.MoveCount = 0;
}

void FinishDeal() {
  RefreshBoard(true);
  InitialScore();
  if (Hooks.ForceCounterRedraw) Hooks.ForceCounterRedraw();
  if (Hooks.PrepareBoardDrawing) Hooks.PrepareBoardDrawing();
  Game.GameStartedAt = Game.GameClock;
  Game.Deadline = CheckedAdd(Game.GameClock, Game.TimeBudget * 1000LL, "deadline");
}

// The most moves any arrangement of faces could open with the tiles free now: positions alone
// fix which tiles are free.
int MovesBound() {
  const auto freeTiles =
      std::count_if(Game.Tiles.begin() + 1, Game.Tiles.begin() + 1 + Game.TileCount,
                    [](const TTile& t) { return t.Face > 0 && t.Free; });
  if (freeTiles == 0) return 0;
  return static_cast<int>(Game.SumTen ? freeTiles / 2 : freeTiles - 1);
}

// Deals until the layout's minimum of moves is reached, or the most the free tiles allow when the
// minimum is beyond that; when no deal of the allowed number gets there, the deal with the most
// moves is reinstated.
void DealUntilEnoughMoves() {
  std::vector<std::int8_t> bestFaces;
  int bestMoves = -1;
  for (int deal = 1;; ++deal) {
    DealTiles();
    if (Game.MovesAvailable >= std::min<int>(Game.MinStartMoves, MovesBound())) return;
    if (Game.MovesAvailable > bestMoves) {
      bestMoves = Game.MovesAvailable;
      bestFaces.clear();
      for (int i = 1; i <= Game.TileCount; ++i) bestFaces.push_back(Game.Tiles[i].Face);
    }
    if (deal == kMaxDeals) break;
  }
  for (int i = 1; i <= Game.TileCount; ++i) SetFace(i, bestFaces[static_cast<std::size_t>(i - 1)]);
  FinishDeal();
}

}  // namespace

void BuildFaceList(std::array<std::int8_t, kMaxTiles + 1>& faces) {
  if (Game.SumTen)
    BuildSumTenList(faces);
  else if (Game.HiddenFaces)
    BuildHiddenFaceList(faces);
  else
    BuildStandardList(faces);
}

void DealTiles() {
  AssignDealtFaces();
  FinishDeal();
}

void NewGame() {
  Game.MovesAvailable = 0;
  // No winnable deal within the allowance: the described deal loop has its say.
  if (!Game.WinnableDeals || !DealWinnable(GameSolver())) DealUntilEnoughMoves();
  Game.PausedAt = Game.GameClock;
  ResetPlayState(true);
  WatchWinnability();
}

void Reshuffle() {
  std::vector<std::int8_t> pool;
  for (int i = 1; i <= Game.TileCount; ++i)
    if (Game.Tiles[i].Face > 0) pool.push_back(Game.Tiles[i].Face);
  for (int i = 1; i <= Game.TileCount; ++i)
    if (Game.Tiles[i].Face > 0) SetFace(i, TakeFromPool(pool));
  Game.MoveCount = 0;
  Game.Selection = {0, 0};
  Game.Hint = {0, 0};
  Game.NoPartner = false;
  Game.HoverTile = Game.PrevHoverTile = 0;
  Game.LastActionAt = Game.GameClock;
  RefreshBoard(true, false);
}

void RequestReshuffle(ReshuffleRequest who) {
  const bool player = who == ReshuffleRequest::Player;
  const bool limited = Game.ShufflesAllowed < 4;
  // The buttons only offer a reshuffle while one is left; a request beyond that is refused.
  if (player && limited && Game.ShufflesLeft == 0) return;
  if (player && Game.Timed()) {
    const long long cost = Game.ShuffleTimeCost * 100LL;
    if (Game.GameClock + cost >= Game.Deadline) {
      PlayEffect("Error");
      return;
    }
    Game.Deadline = CheckedSub(Game.Deadline, cost, "deadline");
  }
  PlayEffect("Reshuffl");
  if (player)
    Game.Score = Game.Score > kReshuffleCost ? CheckedSub(Game.Score, kReshuffleCost, "score") : 0;
  Game.ScoreTickAt = Game.GameClock;
  // The game's own reshuffle is paid too, but never below nothing left.
  if (limited && Game.ShufflesLeft > 0) --Game.ShufflesLeft;
  if (Hooks.StartReshuffleScene) Hooks.StartReshuffleScene();
  Game.ScreenMode = ModeReshuffling;
  Game.ReshuffleDone = false;
  Game.AnimStartedAt = Game.GameClock;
}

void ResetPlayState(bool full) {
  if (full) {
    Game.Selection = {0, 0};
    Game.Hint = {0, 0};
    Game.NoPartner = false;
  }
  Game.HoverTile = Game.PrevHoverTile = 0;
  Game.LastMatchAt = Game.SettleAt = Game.ScoreTickAt = 0;
  Game.LastActionAt = Game.GameClock;
  if (Hooks.ClearPressedButton) Hooks.ClearPressedButton();
  Game.ShufflesLeft = Game.ShufflesAllowed;
  Game.HintsLeft = Game.HintsAllowed;
  if (Hooks.MarkAllowancesForRedraw) Hooks.MarkAllowancesForRedraw();
}

namespace {

// Redistributes the faces until a move opens; answers false when the game ended instead.
bool ReshuffleUntilMove() {
  // Without a winnable arrangement in the allowance, the described retries follow.
  if (!Game.WinnableDeals || !ReshuffleWinnable(GameSolver())) Reshuffle();
  // A refresh that leaves a single free tile has already ended the game.
  for (int retry = 0;
       retry < kReshuffleRetries && Game.MovesAvailable == 0 && Game.ScreenMode == ModeReshuffling;
       ++retry)
    Reshuffle();
  if (Game.ScreenMode != ModeReshuffling) return false;
  if (Game.MovesAvailable == 0) {
    EndGame(true);
    return false;
  }
  return true;
}

}  // namespace

void RunReshuffleTimeline() {
  const std::uint32_t elapsed = Game.GameClock - Game.AnimStartedAt;
  if (elapsed >= kReshuffleMidpoint && !Game.ReshuffleDone) {
    Game.ReshuffleDone = true;
    if (!ReshuffleUntilMove()) return;
    WatchWinnability();
    if (Hooks.RedrawBoard) Hooks.RedrawBoard();
  }
  if (elapsed >= kReshuffleEnd) {
    Game.ScreenMode = ModePlaying;
    Game.GameStartedAt = CheckedAdd(Game.GameStartedAt, elapsed, "game start");
  }
}

void RunIntroTimeline() {
  InitialScore();
  Game.GameStartedAt = Game.GameClock;
  if ((Game.GameClock - Game.AnimStartedAt) / 3 > kIntroLength) Game.ScreenMode = ModePlaying;
}
