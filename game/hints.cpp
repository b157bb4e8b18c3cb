// Hints and the end of a game: choosing the hinted tiles, the player's paid hint, the automatic
// hint and the stuck warning of the easier levels, the watch for a board without moves, and the
// end of a game with its record check.
#include <cstdint>

#include "game/game.h"
#include "game/rule_timings.h"
#include "game/solver.h"
#include "platform/checked.h"
#include "platform/random.h"

namespace {

constexpr std::int32_t kHintPrice = 100;
constexpr int kSumTenGroups = 9;

std::uint32_t IdleTime() {
  return Game.GameClock >= Game.LastActionAt ? Game.GameClock - Game.LastActionAt : 0;
}

// Slot k (1..4) of a group's listed free tiles; a group outside 1..34 lists none.
std::uint16_t Slot(int k, int group) {
  return group >= 1 && group <= kGroups ? Game.GroupTiles[k][group] : 0;
}

int GroupOf(int tile) { return Game.Tiles[tile].Group; }

int PartnerGroup(int group) { return Game.SumTen ? 10 - group : group; }

int LastGroup() { return Game.SumTen ? kSumTenGroups : kGroups; }

// A group from which a whole pair can be taken.
bool PairGroup(int group) {
  const int count = Game.GroupCount[group];
  return Game.SumTen ? count > 0 : count > 1;
}

// The tile that completes a pair with `first`.
std::uint16_t SecondOfPair(std::uint16_t first) {
  if (first == 0) return 0;
  const int partner = PartnerGroup(GroupOf(first));
  return partner == GroupOf(first) ? Slot(2, partner) : Slot(1, partner);
}

// Shows the next free partner of the selected tile in table order, or notes that it has none.
// The walk runs over the listed tiles of the partner group: under the sum-of-ten rule its count
// holds pairs rather than tiles, and walking by that count could land on the selected tile
// itself or miss a lone partner.
void FindPartnerHint() {
  const std::uint16_t s = Game.Selection.First;
  std::uint16_t& h1 = Game.Hint.First;
  const int group = PartnerGroup(GroupOf(s));
  int listed = 0;
  bool partnerListed = false;
  for (int k = 1; k <= 4 && Slot(k, group) != 0; ++k) {
    listed = k;
    partnerListed = partnerListed || Slot(k, group) != s;
  }
  if (!partnerListed) {
    Game.NoPartner = true;
    Game.LastActionAt = Game.GameClock;
  } else {
    if (h1 == s) h1 = 0;
    int k = 0;
    for (int j = 1; j <= listed; ++j) {
      if (Slot(j, group) == h1) k = j;
    }
    const auto next = [listed](int j) { return j + 1 > listed ? 1 : j + 1; };
    k = next(k);
    if (Slot(k, group) == s) k = next(k);
    h1 = Slot(k, group);
    Game.NoPartner = false;
  }
  Game.PrevHint.Second = Game.Hint.Second;
  Game.Hint.Second = 0;
}

void FindRandomPair() {
  const int r = Random(LastGroup()) + 1;
  int eligible = 0;
  for (int g = 1; g <= LastGroup(); ++g) eligible += PairGroup(g) ? 1 : 0;
  if (eligible == 0) return;
  int wanted = (r - 1) % eligible + 1;
  for (int g = 1; g <= LastGroup(); ++g) {
    if (PairGroup(g) && --wanted == 0) {
      Game.Hint.First = Slot(1, g);
      return;
    }
  }
}

// The automatic hint's choice. `best` holds a group number, and each group's count is compared
// with that number rather than with the best count so far; this is the established choice of
// the automatic hint and is kept as it is. It always lands on a group with a whole pair.
void FindFixedPair() {
  int best = Game.SumTen ? 0 : 1;
  for (int g = 1; g <= LastGroup(); ++g) {
    if (PairGroup(g) && Game.GroupCount[g] > best) best = g;
  }
  if (best != 0) Game.Hint.First = Slot(1, best);
}

std::uint32_t TimeCost(std::uint8_t tenths) { return static_cast<std::uint32_t>(tenths) * 100u; }

void StopClockEffect() {
  if (Hooks.EffectPlaying && Hooks.EffectPlaying("Clock") && Hooks.StopEffect)
    Hooks.StopEffect("Clock");
}

}  // namespace

void FindHint(bool first, bool random) {
  if (!first) {
    Game.Hint.Second = SecondOfPair(Game.Hint.First);
    return;
  }
  if (Game.Selection.First != 0 && !Game.NoPartner) {
    FindPartnerHint();
  } else if (random) {
    FindRandomPair();
  } else {
    FindFixedPair();
  }
}

void RequestHint() {
  if (Game.MovesAvailable == 0 || Game.HintsLeft == 0) return;
  if (Game.Timed()) {
    const std::uint32_t cost = TimeCost(Game.HintTimeCost);
    if (static_cast<std::uint64_t>(Game.GameClock) + cost >= Game.Deadline) {
      PlayEffect("Error");
      return;
    }
    Game.Deadline -= cost;
  }
  PlayEffect("Hint");
  Game.DisplayedScore = Game.Score;
  Game.Score = Game.Score > kHintPrice ? Game.Score - kHintPrice : 0;
  Game.ScoreTickAt = Game.GameClock;
  if (Game.HintsAllowed < 4) --Game.HintsLeft;
  Game.PrevHint = Game.Hint;
  Game.HintShownAt = Game.GameClock;

  std::uint16_t& s = Game.Selection.First;
  if (s != 0 && !Game.NoPartner) {
    // With exactly two free tiles in the group the partner already shown is the only one.
    const bool onlyPartnerShown = Game.Hint.First != 0 && Game.GroupCount[GroupOf(s)] == 2;
    if (!onlyPartnerShown) FindHint(true, true);
    if (Game.Hint.First != 0) return;
  }
  Game.PrevSelection = s;
  s = 0;
  if (Game.WinnableDeals) {
    if (const TPair<std::uint16_t> pair = WinningPair(GameSolver()); pair.First != 0) {
      Game.Hint = pair;
      return;
    }
  }
  if (Game.Hint.First == 0 || Game.Hint.Second != 0) FindHint(true, true);
  FindHint(false, true);
}

void AutoHintTick() {
  if (Game.MovesAvailable == 0) return;
  const std::uint32_t idle = IdleTime();
  if (idle > kAutoHintFirstMs && Game.Hint.First == 0) {
    FindHint(true, false);
    PlayEffect(Game.Hint.First != 0 ? "Hint" : "Error");
    Game.HintShownAt = Game.GameClock;
    return;
  }
  const bool partnerSearch = Game.Selection.First != 0 && !Game.NoPartner;
  if (partnerSearch || Game.Hint.First == 0 || Game.Hint.Second != 0 || idle <= kAutoHintSecondMs)
    return;
  PlayEffect("Hint");
  FindHint(false, false);
}

void StuckWarningTick() {
  const std::uint16_t s = Game.Selection.First;
  if (s == 0 || IdleTime() <= kStuckWarningMs || Game.NoPartner || HasFreePartner(s)) return;
  PlayEffect("Error");
  Game.NoPartner = true;
}

void NoMovesCheck() {
  // The game may have ended earlier in this frame (time out); it must not be reshuffled back.
  if (Game.ScreenMode != ModePlaying || Game.MovesAvailable != 0) return;
  if (static_cast<std::uint64_t>(Game.SettleAt) + kSettleMs >= Game.GameClock) return;
  if (Game.TilesLeft > 0) {
    Game.DisplayedScore = Game.Score;
    RequestReshuffle(ReshuffleRequest::Automatic);
  } else {
    EndGame(false);
  }
}

void EndGame(bool lost) {
  StopClockEffect();
  const auto v = CheckedRange<std::size_t>(Game.VariantCode, 0, kVariants - 1, "VariantCode");
  const auto m = CheckedRange<std::size_t>(Game.AssistMode, 0, kAssistModes - 1, "AssistMode");
  const bool record = !lost && Game.RecordScores[v][m] < Game.Score;
  if (record) {
    PlayEffect("NewHi");
    Game.RecordScores[v][m] = Checked<std::uint16_t>(Game.Score, "record score");
    Game.RecordNames[v][m] = Game.PlayerName;
    Game.ShownScores[v][m] = Game.RecordScores[v][m];
    Game.ShownNames[v][m] = Game.PlayerName;
  } else {
    PlayEffect(lost ? "Lost" : "Solved");
  }
  Game.NewRecord = record;
  Game.GameEndedAt = Game.GameClock;
  Game.Selection = {0, 0};
  Game.HoverTile = 0;
  if (Hooks.ShowEndScreen) Hooks.ShowEndScreen();
  Game.ScreenMode = ModeGameOver;
  // Written last: a failing write is reported, yet the game has ended and keeps its record.
  if (record) SaveRecords();
}
