// The frame schedule read from the game's state on a test clock: no frame on a still screen, one
// a second with the clock, every refresh while something moves, and the rules' timers.
#include "shell/frame_schedule.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/game.h"
#include "menus/menu_state.h"
#include "render/render_state.h"
#include "render/scenes.h"
#include "shell/shell_state.h"
#include "tests/support/program_state.h"

namespace {

// Puts the game's globals into a chosen state and checks how many milliseconds NextFrameDue lets
// pass before the next frame, or that it answers kFrameEveryRefresh or kNoFrameDue. The fixture
// sets up a plain playing state at this time, and each table row changes it. The two later tests
// add each delay to Game.GameClock, as a running loop would, and count the wake-ups in ten
// seconds. The clock is a plain variable, so no real time passes.
constexpr std::uint32_t kNow = 100000;

class FrameSchedule : public ::testing::Test {
 protected:
  // Moves and tiles are left, and the last action lies a second back, so just the turning clock
  // asks for a frame, as the first row's 700 shows.
  void SetUp() override {
    ResetProgramState();
    Game.GameClock = kNow;
    Game.ScreenMode = ModePlaying;
    Game.MovesAvailable = 10;
    Game.TilesLeft = 100;
    Game.LastActionAt = Game.SettleAt = kNow - 1000;
    Game.GameStartedAt = kNow - 4300;  // 4.3 s played: the clock turns in 700 ms
  }
};

TEST_F(FrameSchedule, EachScreenModeAsksForItsFrames) {
  // Set changes the state that SetUp left, and Due is counted from Game.GameClock.
  const struct {
    std::string What;
    std::function<void()> Set;
    std::uint32_t Due;
  } cases[] = {
      {"play: the clock's next second", [] {}, 700},
      {"play, timed: the next whole second left",
       [] {
         // After 250 ms exactly 60000 are left, still 60 whole seconds; one more millisecond makes
         // it 59, hence 251.
         Game.BonusNormal = 50;
         Game.Deadline = kNow + 60250;
       },
       251},
      {"play, timed, run out: at once",
       [] {
         Game.BonusNormal = 50;
         Game.Deadline = kNow;
       },
       kFrameEveryRefresh},
      {"play: the hint pulses",
       [] {
         Game.Hint = {5, 9};
       },
       kFrameEveryRefresh},
      {"play: a steady hint without animations",
       [] {
         Game.Hint = {5, 9};
         Game.NoAnimations = true;
       },
       700},
      {"play: a removed pair fades",
       [] {
         Game.MoveCount = 1;
         Game.SettleAt = kNow - 100;
       },
       kFrameEveryRefresh},
      {"play: changed tiles to draw", [] { Game.ChangedCount = 2; }, kFrameEveryRefresh},
      {"play: the hover fades in",
       [] {
         // This row and the next bracket the fade: it still runs 100 ms after the change and is
         // over after 400.
         Game.HoverTile = Drawing.SeenHover = 3;
         Game.HoverChangedAt = kNow - 100;
       },
       kFrameEveryRefresh},
      {"play: the hover has faded in",
       [] {
         Game.HoverTile = Drawing.SeenHover = 3;
         Game.HoverChangedAt = kNow - 400;
       },
       700},
      {"play: the frame-rate overlay", [] { InfoKeyHeld = true; }, kFrameEveryRefresh},
      {"play: the score counts down",
       [] {
         // The displayed score steps 10 ms after its last tick: 4 have passed, 6 remain.
         Game.Score = 500;
         Game.DisplayedScore = 600;
         Game.ScoreTickAt = kNow - 4;
       },
       6},
      {"play: the automatic hint's first tile",
       [] {
         // Due once more than 15 s have passed since the last action: 14800 + 201 = 15001.
         Game.AutoHint = true;
         Game.LastActionAt = kNow - 14800;
       },
       201},
      {"play: the automatic hint's partner",
       [] {
         // Without animations the first tile's hint does not pulse, which would ask for every
         // refresh and hide this delay. The partner follows after more than 25 s: 24900 + 101 =
         // 25001.
         Game.AutoHint = true;
         Game.NoAnimations = true;
         Game.Hint = {5, 0};
         Game.LastActionAt = kNow - 24900;
       },
       101},
      {"play: the stuck warning",
       [] {
         // Due after more than 12 s: 11900 + 101 = 12001.
         Game.StuckWarning = true;
         Game.Selection = {7, 0};
         Game.LastActionAt = kNow - 11900;
       },
       101},
      {"play: a stuck warning already given",
       [] {
         Game.StuckWarning = true;
         Game.Selection = {7, 0};
         Game.NoPartner = true;
         Game.LastActionAt = kNow - 11900;
       },
       700},
      {"play: the no-move check after the fade",
       [] {
         // The check comes 256 ms after SettleAt, so 56 remain, less than the clock's 700.
         Game.MovesAvailable = 0;
         Game.SettleAt = kNow - 200;
         Game.MoveCount = 0;
       },
       56},
      {"play: the clock stands after 65535 s",
       [] {
         // The clock is moved on because kNow is only 100 s; a start 65535 s before it would wrap
         // around in unsigned time.
         Game.GameClock = 70000000;
         Game.GameStartedAt = Game.GameClock - 65535000;
       },
       kNoFrameDue},
      {"paused: the line's next pulse step",
       [] {
         Game.ScreenMode = ModePaused;
         // A step lasts 1728 / 8 = 216 ms, so the next one begins at 648, which is 148 ms away.
         Game.PausedAt = kNow - 500;  // the third of eight steps of 1728 ms began at 432
       },
       148},
      {"paused without animations: still",
       [] {
         Game.ScreenMode = ModePaused;
         Game.NoAnimations = true;
       },
       kNoFrameDue},
      {"menu open: still",
       [] {
         Game.ScreenMode = ModePaused;
         MenuOpen = true;
       },
       kNoFrameDue},
      {"menu open, name typed: the caret",
       [] {
         Game.ScreenMode = ModePaused;
         MenuOpen = MenuState.NameEntryEnabled = MenuState.NameEditing = true;
       },
       200},
      {"intro", [] { Game.ScreenMode = ModeNewBoard; }, kFrameEveryRefresh},
      {"reshuffle", [] { Game.ScreenMode = ModeReshuffling; }, kFrameEveryRefresh},
      {"game over: the end prompt",
       [] {
         // The prompt is due after more than 5 s: 3000 + 2001 = 5001.
         Game.ScreenMode = ModeGameOver;
         Game.GameEndedAt = kNow - 3000;
       },
       2001},
      {"game over, prompt shown: still",
       [] {
         Game.ScreenMode = ModeGameOver;
         Game.GameEndedAt = kEndPromptShown;
       },
       kNoFrameDue},
      {"game over with a record: the line pulses",
       [] {
         Game.ScreenMode = ModeGameOver;
         Game.GameEndedAt = kEndPromptShown;
         Game.NewRecord = true;
         // The pulse counts from PausedAt here too: 20 + 196 = 216, the end of its first step.
         Game.PausedAt = kNow - 20;
       },
       196},
  };
  for (const auto& c : cases) {
    // GoogleTest calls SetUp once for the whole test, so without this call a row would inherit the
    // state of the row before.
    SetUp();
    c.Set();
    EXPECT_EQ(NextFrameDue(), c.Due) << c.What;
  }
}

// The loop as the window runs it: sleep until the frame is due, then let the rules' tick run.
TEST_F(FrameSchedule, AStillPlayScreenWakesOnceASecondForItsClock) {
  int frames = 0;
  const std::uint32_t end = kNow + 10000;
  // The first delay is 700 ms and the later ones 1000, so the frames fall at 700, 1700 and so on
  // to 9700, ten in all.
  for (std::uint32_t due = NextFrameDue(); Game.GameClock + due <= end; due = NextFrameDue()) {
    ASSERT_NE(due, kFrameEveryRefresh);
    ASSERT_NE(due, kNoFrameDue);
    Game.GameClock += due;
    SecondTick();
    ++frames;
  }
  EXPECT_EQ(frames, 10);
  // 4300 ms played before the loop and 9700 in it make 14000.
  EXPECT_EQ(Game.ShownSecond, 14);
}

// Paused, the loop wakes only on the line's pulse steps, eight a pulse of 1728 ms, and each
// shows another opacity; a frame that input brings between them shows the step's own.
TEST_F(FrameSchedule, APausedScreenWakesOnlyForThePulseSteps) {
  Game.ScreenMode = ModePaused;
  Game.PausedAt = kNow - 40;
  int frames = 0, changes = 0;
  std::uint8_t shown = PulseOpacity(Game.GameClock - Game.PausedAt);
  for (std::uint32_t due = NextFrameDue(); Game.GameClock + due <= kNow + 10000;
       due = NextFrameDue()) {
    ASSERT_NE(due, kFrameEveryRefresh);
    // Halfway through the wait the opacity must still be the one shown, or the loop would have
    // slept past a step.
    EXPECT_EQ(PulseOpacity(Game.GameClock + due / 2 - Game.PausedAt), shown) << Game.GameClock;
    Game.GameClock += due;
    changes += PulseOpacity(Game.GameClock - Game.PausedAt) != shown;
    shown = PulseOpacity(Game.GameClock - Game.PausedAt);
    ++frames;
  }
  // The pause runs from 40 to 10040 ms, and 10040 / 216 is 46.5, so 46 step boundaries are passed.
  EXPECT_EQ(frames, 46);
  EXPECT_EQ(changes, frames);
}

}  // namespace
