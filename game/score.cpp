// Variants and their derived settings, the score with its speed bonuses and decay, the clock of
// an untimed game, the time bar of a timed one, and the record tables of a layout.
#include <algorithm>
#include <array>

#include "datafiles/u_Encrypt.h"
#include "game/game.h"
#include "platform/checked.h"
#include "platform/cp1252.h"
#include "platform/data_folder.h"
#include "platform/number_text.h"
#include "platform/string_list.h"

namespace {

// AddScore clamps to this ceiling, so 99950 plus a 100-point award ends at 99999.
constexpr std::int32_t kScoreCap = 99999;
// The limit is inclusive: AwardRemoval compares with >, so a removal exactly 3000 ms after the
// last one still counts as fast.
constexpr std::uint32_t kSpeedWindowMs = 3000;
constexpr std::uint8_t kClockWarningPercent = 15;

// The bonuses are tenths of a second added to the deadline, so 75 gives 7.5 s.
struct TLevelSettings {
  std::uint8_t HintsAllowed, ShufflesAllowed;
  bool AutoHint, StuckWarning;
  std::uint8_t BonusNormal, BonusSpeed, BonusSuperSpeed;
};

// Indexed by variant code % 3, so the row order is part of the meaning of a variant code.
constexpr std::array<TLevelSettings, 3> kLevels{{
    {4, 4, true, false, 50, 75, 100},
    {3, 4, false, true, 30, 45, 60},
    {3, 3, false, false, 20, 30, 40},
}};

enum : int { ModeStandard = 0, ModeTimed = 1, ModeHidden = 2 };

using TRecordScores = std::array<std::array<std::uint16_t, kAssistModes>, kVariants>;
using TRecordNames = std::array<std::array<std::string, kAssistModes>, kVariants>;

// Time since a stamp; a stamp ahead of the clock counts as now.
std::uint32_t Since(std::uint32_t stamp) {
  return Game.GameClock >= stamp ? Game.GameClock - stamp : 0;
}

// The sum is formed in 64 bits, so it cannot overflow before the cap is applied.
void AddScore(std::int32_t points) {
  const long long sum = static_cast<long long>(Game.Score) + points;
  Game.Score = Checked<std::int32_t>(std::min<long long>(sum, kScoreCap), "score");
}

// Does not limit the deadline itself; RemovePair cuts it back to TimeBudget seconds from now after
// AwardRemoval returns.
void ExtendDeadline(std::uint8_t tenths) {
  Game.Deadline = CheckedAdd<std::uint32_t>(Game.Deadline, tenths * 100LL, "deadline");
}

bool ClockPlaying() { return Hooks.EffectPlaying && Hooks.EffectPlaying("Clock"); }

std::string RecordFileName(const std::string& layout) { return "HiScore\\" + layout + ".hi"; }

// Each table entry takes two lines, score then name, with variants outermost. SaveRecords writes
// the same order, so change both together. The line numbers in error texts count from 1, while k
// counts from 0.
void ReadRecordLines(const TStringList& lines, TRecordScores& scores, TRecordNames& names) {
  std::size_t k = 0;
  for (int v = 0; v < kVariants; ++v) {
    for (int m = 0; m < kAssistModes; ++m, k += 2) {
      const std::string what = "record line " + std::to_string(k + 1);
      scores[v][m] = ParseNumber<std::uint16_t>(lines.At(k, what), 0, 65535, what);
      names[v][m] =
          lines.At(k + 1, "record line " + std::to_string(k + 2)).substr(0, kMaxNameBytes);
    }
  }
}

}  // namespace

void SetDefaults() {
  Game.TileSetName = "MahJongg";
  Game.LayoutName = "Traditional";
  Game.BoardName = "Purple";
  Game.MusicName = "Autumn";
  Game.PlayerName.clear();
  Game.TileStyle = 0;
  Game.ShowFreeTiles = false;
  Game.ShowPlayableTiles = true;
  Game.VariantCode = 0;
  // Must follow the VariantCode assignment, from which it derives the level, bonuses and face
  // rules.
  ApplyVariant();
  // In seconds, whereas the costs below are in tenths: Undo turns 100 into 10000 ms.
  Game.TimeBudget = 120;
  Game.HintTimeCost = Game.ShuffleTimeCost = Game.UndoTimeCost = 100;
}

// Unpacks the code as level + 3 * mode + 9 for sum of ten. Code 13 gives 13 % 9 / 3 = 1 (timed),
// level 13 % 3 = 1, and sum of ten because 13 >= 9.
void ApplyVariant() {
  const int code = CheckedRange<int>(Game.VariantCode, 0, kVariants - 1, "variant code");
  const int mode = code % 9 / 3;
  const TLevelSettings& level = kLevels[code % 3];
  Game.Level = static_cast<std::uint8_t>(code % 3);
  Game.HintsAllowed = level.HintsAllowed;
  Game.ShufflesAllowed = level.ShufflesAllowed;
  Game.AutoHint = level.AutoHint;
  Game.StuckWarning = level.StuckWarning;
  const bool timed = mode == ModeTimed;
  // AwardRemoval extends the deadline in every mode, so zero bonuses are what leave it unchanged
  // outside timed games.
  Game.BonusNormal = timed ? level.BonusNormal : 0;
  Game.BonusSpeed = timed ? level.BonusSpeed : 0;
  Game.BonusSuperSpeed = timed ? level.BonusSuperSpeed : 0;
  Game.SumTen = code >= 9;
  Game.HiddenFaces = mode == ModeHidden;
}

void ApplyAssistMode() {
  Game.AssistMode = Game.ShowPlayableTiles ? 2 : Game.ShowFreeTiles ? 1 : 0;
}

// Inverse of ApplyVariant: level 2 with hidden faces gives 2 + 3 * 2 = 8, which unpacks to the
// same choices.
std::uint8_t VariantFromOptions(int level, bool timed, bool hiddenFaces, bool sumTen) {
  CheckedRange<int>(level, 0, 2, "level");
  // Timed and hidden faces share one radio group; both on would name a sum-of-ten variant.
  if (timed && hiddenFaces) throw ERangeError("game options: timed and hidden faces are exclusive");
  const int mode = timed ? ModeTimed : hiddenFaces ? ModeHidden : ModeStandard;
  return static_cast<std::uint8_t>(level + 3 * mode + (sumTen ? 9 : 0));
}

// Reads HiddenFaces, so ApplyVariant has to run first when the variant changes.
void InitialScore() {
  Game.Score = Game.HiddenFaces ? 10000 : Game.Timed() ? 0 : 1000;
  Game.DisplayedScore = Game.Score;
}

// RemovePair must already have raised MoveCount and stored the score before this removal in
// HistScore[m], but not yet renewed LastMatchAt, which still has to mark the previous removal.
void AwardRemoval() {
  const int m = Game.MoveCount;
  // The first removal has no predecessor to be fast after, so it earns the plain award whatever
  // LastMatchAt holds.
  if (Since(Game.LastMatchAt) > kSpeedWindowMs || m <= 1) {
    AddScore(20);
    Game.SpeedLabelTile = 0;
    ExtendDeadline(Game.BonusNormal);
    return;
  }
  // The previous removal gained more than 21 points only if it was itself a speed removal.
  if (Game.HistScore[m] > Game.HistScore[m - 1] + 21) {
    PlayEffect("SSpeed");
    AddScore(100);
    ExtendDeadline(Game.BonusSuperSpeed);
  } else {
    PlayEffect("Speed");
    AddScore(50);
    ExtendDeadline(Game.BonusSpeed);
  }
  Game.SpeedLabelTile = Game.HoverTile;
  Game.SpeedShownAt = Game.GameClock;
}

// Moves the shown score one point per 10 ms towards the real one. RemovePair and Undo renew
// ScoreTickAt when they change the score; otherwise the idle time before would count as elapsed
// and the display would jump.
void AnimateScore() {
  if (Game.FewerAnimations) {
    Game.DisplayedScore = Game.Score;
    return;
  }
  const std::uint32_t elapsed = Since(Game.ScoreTickAt);
  if (Game.DisplayedScore == Game.Score || elapsed < 10) return;
  const long long step = elapsed / 10;
  const long long shown = Game.DisplayedScore;
  // Clamping to the real score prevents overshoot: with 3 points to go and 50 ms elapsed, it moves
  // 3, not 5.
  Game.DisplayedScore =
      Game.Score < Game.DisplayedScore
          ? static_cast<std::int32_t>(std::max<long long>(shown - step, Game.Score))
          : static_cast<std::int32_t>(std::min<long long>(shown + step, Game.Score));
  Game.ScoreTickAt = Game.GameClock;
}

void SecondTick() {
  if (Game.ScreenMode == ModeGameOver) return;
  if (Game.Timed()) {
    TimeBarTick();
    return;
  }
  // The clock shows at most 65535 s (over 18 hours) and then stands still.
  const auto s =
      static_cast<std::uint16_t>(std::min<std::uint32_t>(Since(Game.GameStartedAt) / 1000, 65535));
  // Calls within the same second do nothing, so the decay below does not depend on the call rate.
  // A jump from second 12 to 15 costs one point.
  if (s == Game.ShownSecond) return;
  if (Hooks.ShowElapsed) Hooks.ShowElapsed(s);
  Game.ShownSecond = s;
  if (Game.Score > 0 && Game.TilesLeft > 0) --Game.Score;
}

// Counts whole seconds against a fixed 120 s scale, not TimeBudget: 59900 ms gives 59 * 100 / 120
// = 49, and 150 s is held at 100. Dividing by 1000 first keeps the product within 32 bits. Below
// 2000 ms the result is already 0, which TimeBarTick takes as time up.
std::uint8_t TimeLeftPercent(std::uint32_t at) {
  if (Game.Deadline <= at) return 0;
  return static_cast<std::uint8_t>(
      std::min<std::uint32_t>((Game.Deadline - at) / 1000 * 100 / 120, 100));
}

void TimeBarTick() {
  const std::uint8_t p = TimeLeftPercent(Game.GameClock);
  // Comes before the early return and the sound test, because EndGame may change the state they
  // read.
  if (p == 0 && Game.ScreenMode == ModePlaying) EndGame(Game.TilesLeft > 0);
  const std::uint8_t shown = Game.ShownPercent;
  if (p == shown) return;
  // A game that has just run out of time stays silent; its end stopped the clock already.
  const bool running = Game.ScreenMode != ModeGameOver;
  // Acts only on crossing the threshold, such as 16 to 15, so the sound is not restarted at each
  // further percent. A bonus that lifts the bar above it again stops the sound.
  if (shown > kClockWarningPercent && p <= kClockWarningPercent && running && !ClockPlaying()) {
    PlayEffect("Clock");
  } else if (shown <= kClockWarningPercent && p > kClockWarningPercent && ClockPlaying()) {
    if (Hooks.StopEffect) Hooks.StopEffect("Clock");
  }
  if (Hooks.ShowTimeBar) Hooks.ShowTimeBar(p);
  Game.ShownPercent = p;
}

// Fills local tables first, so a rethrown open error leaves the Game tables untouched. A missing
// file yields empty tables. Without inPlay only the Shown tables change, and the running game
// keeps its own.
void LoadRecords(const std::string& name, bool inPlay) {
  TRecordScores scores{};
  TRecordNames names;  // clang 14 cannot value-initialise nested arrays of strings
  const std::string file = RecordFileName(name);
  try {
    if (DataFileExists(file)) {
      TStringList lines;
      LoadScrambledList(file, DataFileSeed, lines);
      ReadRecordLines(lines, scores, names);
    }
  } catch (const EFileOpenError&) {
    // Passed on so that a file that cannot be opened is not treated as damaged and shown as empty.
    throw;
  } catch (const EPlatformError& e) {
    // A damaged table counts as empty for play; the file stays until a record replaces it.
    scores = TRecordScores();
    // ReadRecordLines may have filled some entries before it failed, so both tables are reset.
    names = TRecordNames();
    if (Hooks.ReportError) {
      Hooks.ReportError("record file '" + Cp1252ToUtf8(file) +
                        "' is damaged and was ignored: " + e.what());
    }
  }
  Game.ShownScores = scores;
  Game.ShownNames = names;
  if (!inPlay) return;
  Game.RecordScores = scores;
  Game.RecordNames = names;
  Game.RecordsLayout = name;
}

// The file is chosen by LayoutName, so RecordScores and RecordNames must hold that layout's
// tables; LoadRecords keeps their layout in RecordsLayout.
void SaveRecords() {
  TStringList lines;
  for (int v = 0; v < kVariants; ++v) {
    for (int m = 0; m < kAssistModes; ++m) {
      lines.Add(std::to_string(Game.RecordScores[v][m]));
      lines.Add(Game.RecordNames[v][m]);
    }
  }
  SaveScrambledList(RecordFileName(Game.LayoutName), DataFileSeed, lines);
}

// Moves the stamps by the length of a pause so that intervals survive it: stamp 5000 at clock 7000
// becomes 9000 at clock 11000 after 4000 ms, still 2000 ms ago.
void ShiftRunningStamps(std::uint32_t pause) {
  const std::array<std::uint32_t*, 8> stamps{
      &Game.GameStartedAt, &Game.Deadline,    &Game.LastMatchAt,  &Game.SettleAt,
      &Game.SpeedShownAt,  &Game.ScoreTickAt, &Game.LastActionAt, &Game.HintShownAt};
  // An untimed game's deadline is not running.
  const bool timed = Game.Timed();
  std::array<std::uint32_t, 8> shifted{};
  for (std::size_t n = 0; n < stamps.size(); ++n) {
    // Compares addresses, not values, so another stamp that happens to equal the deadline still
    // moves.
    const bool moves = timed || stamps[n] != &Game.Deadline;
    shifted[n] = moves ? CheckedAdd<std::uint32_t>(*stamps[n], pause, "time stamp") : *stamps[n];
  }
  // Every stamp is checked before any moves, so an overflow leaves them all as they were.
  for (std::size_t n = 0; n < stamps.size(); ++n) *stamps[n] = shifted[n];
}
