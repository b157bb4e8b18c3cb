// The frame schedule: per screen mode, whether an animation runs, else the earliest moment at
// which a rule of the clock acts or the panel's clock or time bar shows another value.
#include "shell/frame_schedule.h"

#include <algorithm>

#include "game/game.h"
#include "game/rule_timings.h"
#include "menus/menu_state.h"
#include "render/render_state.h"
#include "render/scenes.h"
#include "shell/shell_state.h"

namespace {

constexpr std::uint32_t kScoreStepMs = 10;   // the counted score moves on every 10 ms
constexpr std::uint32_t kHoverFadeMs = 334;  // the highlight's fade: 250 / 0.75, rounded up

// Milliseconds until the clock reaches `at`, or none when it has passed: a frame at or after
// that moment has already acted on it.
std::uint32_t Until(std::uint64_t at) {
  const std::uint64_t now = Game.GameClock;
  return at > now ? static_cast<std::uint32_t>(std::min<std::uint64_t>(at - now, kNoFrameDue - 1))
                  : kNoFrameDue;
}

// The first moment strictly after `stamp` + `delay`.
std::uint32_t After(std::uint32_t stamp, std::uint32_t delay) {
  return Until(std::uint64_t{stamp} + delay + 1);
}

bool HintShown() { return Game.Hint.First != 0 || Game.Hint.Second != 0; }

bool HoverAnimating() {
  if (!HoverHighlight || Game.FewerAnimations) return false;
  if (Game.PrevHoverTile != 0 || Drawing.StaleHoverRedraw != 0) return true;
  return Game.HoverTile != 0 && Game.GameClock - Game.HoverChangedAt < kHoverFadeMs;
}

// Something handed to the drawing, or moving, that the next frame shows.
bool PlayAnimating() {
  if (InfoKeyHeld || ReleaseDue) return true;
  if (Game.ChangedCount != 0 || Game.PrevSelection != 0 || Game.PrevHint.First != 0 ||
      Game.PrevHint.Second != 0 || Game.RestoredPair.First != 0 || Game.RestoredPair.Second != 0)
    return true;
  if (Game.FocusTile != Drawing.SeenFocus || Game.HoverTile != Drawing.SeenHover ||
      Drawing.FadingHoverRedraw != Game.PrevHoverTile)
    return true;
  if (Drawing.RemovalDrawn || Game.SpeedLabelTile != 0 || Drawing.SpeedLabelPos.X != 0) return true;
  if (Game.MoveCount > 0 && Until(std::uint64_t{Game.SettleAt} + kSettleMs + 1) != kNoFrameDue)
    return true;
  return (HintShown() && !Game.NoAnimations) || HoverAnimating();
}

std::uint32_t ScoreDue() {
  if (Game.DisplayedScore == Game.Score) return kNoFrameDue;
  if (Game.FewerAnimations) return kFrameEveryRefresh;
  return std::max<std::uint32_t>(Until(std::uint64_t{Game.ScoreTickAt} + kScoreStepMs), 1);
}

// The next change of the clock's second, or of the whole seconds left of a timed game.
std::uint32_t ClockDue() {
  if (Game.Timed()) {
    if (Game.Deadline <= Game.GameClock) return kFrameEveryRefresh;
    return (Game.Deadline - Game.GameClock) % 1000 + 1;
  }
  if (Game.GameClock < Game.GameStartedAt) return Until(Game.GameStartedAt);
  const std::uint32_t played = Game.GameClock - Game.GameStartedAt;
  if (played / 1000 >= 65535) return kNoFrameDue;
  return 1000 - played % 1000;
}

std::uint32_t HelpDue() {
  std::uint32_t due = kNoFrameDue;
  if (Game.AutoHint && Game.MovesAvailable != 0) {
    const bool partnerSearch = Game.Selection.First != 0 && !Game.NoPartner;
    if (Game.Hint.First == 0) {
      due = After(Game.LastActionAt, kAutoHintFirstMs);
    } else if (!partnerSearch && Game.Hint.Second == 0) {
      due = After(Game.LastActionAt, kAutoHintSecondMs);
    }
  }
  if (Game.StuckWarning && Game.Selection.First != 0 && !Game.NoPartner)
    due = std::min(due, After(Game.LastActionAt, kStuckWarningMs));
  if (Game.MovesAvailable == 0) due = std::min(due, After(Game.SettleAt, kSettleMs));
  return due;
}

std::uint32_t PlayingDue() {
  if (PlayAnimating()) return kFrameEveryRefresh;
  return std::min({ScoreDue(), ClockDue(), HelpDue()});
}

// The next step of a pulsing line, which pulses from PausedAt on.
std::uint32_t PulseDue() { return UntilNextPulseStep(Game.GameClock - Game.PausedAt); }

std::uint32_t GameOverDue() {
  std::uint32_t due = ScoreDue();
  if (Game.NewRecord && !Game.NoAnimations) due = std::min(due, PulseDue());
  if (Game.GameEndedAt != kEndPromptShown)
    due = std::min(due, After(Game.GameEndedAt, kEndPromptDelay));
  return due;
}

std::uint32_t ModeDue() {
  switch (Game.ScreenMode) {
    case ModePlaying: return PlayingDue();
    case ModePaused: return !MenuOpen && !Game.NoAnimations ? PulseDue() : kNoFrameDue;
    case ModeNewBoard:
    case ModeReshuffling: return kFrameEveryRefresh;
    case ModeGameOver: return GameOverDue();
    default: return kNoFrameDue;
  }
}

std::uint32_t CaretDue() {
  if (!MenuOpen || !MenuState.NameEntryEnabled || !MenuState.NameEditing) return kNoFrameDue;
  return kCaretPhaseMs - Game.GameClock % kCaretPhaseMs;
}

}  // namespace

std::uint32_t NextFrameDue() { return std::min(ModeDue(), CaretDue()); }
