// The application loop on SDL's dummy video driver: the window and what it shows, the letterbox
// mapping, the key table and event records, the frame clock, the pacing and the error guard.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/app_window.h"
#include "platform/errors.h"
#include "platform/hi_timer.h"
#include "platform/message_box.h"
#include "platform/sdl_input.h"
#include "platform/system_probes.h"

namespace {

// ---- Letterbox.

struct FitCase {
  int Width, Height;
  TRect Expected;
};

TEST(AppLetterbox, FitsTheSceneWithItsAspectKept) {
  const FitCase cases[] = {
      {800, 600, {0, 0, 800, 600}},        {1600, 1200, {0, 0, 1600, 1200}},
      {1920, 1080, {240, 0, 1680, 1080}},  {1280, 1024, {0, 32, 1280, 992}},
      {801, 600, {0, 0, 800, 600}},        {400, 300, {0, 0, 400, 300}},
      {1, 1000, {0, 499, 1, 500}},         {0, 600, {0, 0, 0, 0}},
  };
  for (const FitCase& c : cases) {
    const TRect r = FitScene(c.Width, c.Height);
    EXPECT_EQ(r.Left, c.Expected.Left) << c.Width << " x " << c.Height;
    EXPECT_EQ(r.Top, c.Expected.Top) << c.Width << " x " << c.Height;
    EXPECT_EQ(r.Right, c.Expected.Right) << c.Width << " x " << c.Height;
    EXPECT_EQ(r.Bottom, c.Expected.Bottom) << c.Width << " x " << c.Height;
  }
}

struct MapCase {
  TRect Fitted;
  int X, Y, SceneX, SceneY;
};

TEST(AppLetterbox, WindowPointsMapToScenePixels) {
  const TRect identity{0, 0, 800, 600}, wide{240, 0, 1680, 1080}, half{0, 0, 400, 300},
      tall{0, 32, 1280, 992};
  const MapCase cases[] = {
      {identity, 0, 0, 0, 0},       {identity, 799, 599, 799, 599}, {identity, 400, 17, 400, 17},
      {wide, 240, 0, 0, 0},         {wide, 1679, 1079, 799, 599},   {wide, 960, 540, 400, 300},
      // Over the bars the coordinates go on past the scene's edges.
      {wide, 239, 0, -1, 0},        {wide, 0, 0, -134, 0},          {wide, 1680, 0, 800, 0},
      {half, 0, 0, 1, 1},           {half, 399, 299, 799, 599},     {tall, 0, 32, 0, 0},
      {tall, 0, 31, 0, -1},         {tall, 1279, 991, 799, 599},    {tall, 640, 992, 400, 600},
  };
  for (const MapCase& c : cases) {
    const TPoint p = OutputToScene(c.Fitted, c.X, c.Y);
    EXPECT_EQ(p.X, c.SceneX) << c.X << ", " << c.Y << " in " << c.Fitted.Width();
    EXPECT_EQ(p.Y, c.SceneY) << c.X << ", " << c.Y << " in " << c.Fitted.Width();
  }
}

// ---- Keys and event records.

TEST(AppKeys, KeysGiveTheGamesVirtualKeyCodes) {
  const struct {
    SDL_Keycode Key;
    int Code;
  } cases[] = {
      {SDLK_a, 65},         {SDLK_h, 72},          {SDLK_i, 73},        {SDLK_p, 80},
      {SDLK_s, 83},         {SDLK_z, 90},          {SDLK_0, 48},        {SDLK_9, 57},
      {SDLK_SPACE, 32},     {SDLK_BACKSPACE, 8},   {SDLK_RETURN, 13},   {SDLK_KP_ENTER, 13},
      {SDLK_ESCAPE, 27},    {SDLK_LEFT, 37},       {SDLK_UP, 38},       {SDLK_RIGHT, 39},
      {SDLK_DOWN, 40},      {SDLK_HOME, 36},       {SDLK_END, 35},      {SDLK_DELETE, 46},
      {SDLK_F1, 112},       {SDLK_F12, 123},       {SDLK_KP_0, 96},     {SDLK_KP_1, 97},
      {SDLK_KP_9, 105},     {SDLK_LSHIFT, 16},     {SDLK_RSHIFT, 16},
      // The name field's keys, on a German layout by their letters, on a US one by position.
      {0xFC, 186},          {0xF6, 192},           {0xE4, 222},         {0xDF, 219},
      {SDLK_MINUS, 189},    {SDLK_SEMICOLON, 186}, {SDLK_BACKQUOTE, 192}, {SDLK_QUOTE, 222},
      {SDLK_LEFTBRACKET, 219},
      // Keys the game has no code for.
      {SDLK_F13, 0},        {SDLK_KP_EQUALS, 0},   {SDLK_UNKNOWN, 0},   {SDLK_MENU, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(VirtualKeyOf(c.Key), c.Code) << SDL_GetKeyName(c.Key);
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.type = type;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  e.key.timestamp = 1234;
  return e;
}

SDL_Event MouseEvent(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
  }
  return e;
}

SDL_Event WheelEvent(int y, Uint32 direction, int x, int py) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = y;
  e.wheel.direction = direction;
  e.wheel.mouseX = x;
  e.wheel.mouseY = py;
  return e;
}

SDL_Event TextEvent(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
  return e;
}

SDL_Event WindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

const TRect kWide{240, 0, 1680, 1080};

TEST(AppEvents, MouseRecordsCarrySceneCoordinates) {
  const auto move = TranslateEvent(MouseEvent(SDL_MOUSEMOTION, 960, 540), kWide);
  ASSERT_TRUE(move);
  EXPECT_EQ(move->Kind, TAppEventKind::Input);
  EXPECT_EQ(move->Input.Kind, TInputKind::MouseMove);
  EXPECT_EQ(move->Input.X, 400);
  EXPECT_EQ(move->Input.Y, 300);

  const auto down = TranslateEvent(MouseEvent(SDL_MOUSEBUTTONDOWN, 1679, 0, SDL_BUTTON_RIGHT),
                                   kWide);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->Input.Kind, TInputKind::MouseDown);
  EXPECT_EQ(down->Input.Button, TMouseButton::mbRight);
  EXPECT_EQ(down->Input.X, 799);

  const auto up = TranslateEvent(MouseEvent(SDL_MOUSEBUTTONUP, 240, 1079, SDL_BUTTON_MIDDLE),
                                 kWide);
  ASSERT_TRUE(up);
  EXPECT_EQ(up->Input.Kind, TInputKind::MouseUp);
  EXPECT_EQ(up->Input.Button, TMouseButton::mbMiddle);
  EXPECT_EQ(up->Input.X, 0);
  EXPECT_EQ(up->Input.Y, 599);

  EXPECT_FALSE(TranslateEvent(MouseEvent(SDL_MOUSEBUTTONDOWN, 0, 0, SDL_BUTTON_X1), kWide));
}

TEST(AppEvents, WheelTurnsAwayArePositiveWhateverTheDirectionSetting) {
  const auto normal = TranslateEvent(WheelEvent(2, SDL_MOUSEWHEEL_NORMAL, 960, 540), kWide);
  ASSERT_TRUE(normal);
  EXPECT_EQ(normal->Input.Kind, TInputKind::MouseWheel);
  EXPECT_EQ(normal->Input.WheelDelta, 2);
  EXPECT_EQ(normal->Input.X, 400);
  const auto flipped = TranslateEvent(WheelEvent(1, SDL_MOUSEWHEEL_FLIPPED, 960, 540), kWide);
  ASSERT_TRUE(flipped);
  EXPECT_EQ(flipped->Input.WheelDelta, -1);
  EXPECT_FALSE(TranslateEvent(WheelEvent(0, SDL_MOUSEWHEEL_NORMAL, 0, 0), kWide));
}

TEST(AppEvents, KeysCarryShiftRepeatAndRelease) {
  const auto down = TranslateEvent(KeyEvent(SDL_KEYDOWN, SDLK_h, KMOD_LSHIFT, 1), kWide);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->Kind, TAppEventKind::Input);
  EXPECT_EQ(down->Input.Kind, TInputKind::KeyDown);
  EXPECT_EQ(down->Input.Key, 72);
  EXPECT_TRUE(down->Input.Shift);
  EXPECT_TRUE(down->Repeat);
  EXPECT_EQ(down->Input.Time, 1234u);

  const auto up = TranslateEvent(KeyEvent(SDL_KEYUP, SDLK_i), kWide);
  ASSERT_TRUE(up);
  EXPECT_EQ(up->Kind, TAppEventKind::KeyUp);
  EXPECT_EQ(up->Input.Key, 73);
  EXPECT_FALSE(up->Input.Shift);
  EXPECT_FALSE(up->Repeat);

  EXPECT_FALSE(TranslateEvent(KeyEvent(SDL_KEYDOWN, SDLK_F13), kWide));
}

TEST(AppEvents, TypedTextComesAsUtf8AndAsWindows1252) {
  const struct {
    const char* Utf8;
    std::string Cp1252;
  } cases[] = {
      {"a", "a"},
      {"M\xC3\xBCller", "M\xFCller"},            // ü
      {"\xC3\x9F\xE2\x82\xAC", "\xDF\x80"},      // ß and the euro sign
      {"a\xE2\x9C\x93" "b", "ab"},               // a check mark has no byte
      {"\xF0\x9F\x98\x80", ""},                  // nor has an emoji
  };
  for (const auto& c : cases) {
    const auto typed = TranslateEvent(TextEvent(c.Utf8), kWide);
    ASSERT_TRUE(typed) << c.Utf8;
    EXPECT_EQ(typed->Input.Kind, TInputKind::TextInput);
    EXPECT_EQ(typed->Input.Text, c.Utf8);
    EXPECT_EQ(typed->TextCp1252, c.Cp1252) << c.Utf8;
  }
}

TEST(AppEvents, WindowChangesAndCloseRequests) {
  const struct {
    SDL_Event Event;
    TWindowEventKind Kind;
  } cases[] = {
      {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), TWindowEventKind::FocusLost},
      {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), TWindowEventKind::FocusGained},
      {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), TWindowEventKind::Minimised},
      {WindowEvent(SDL_WINDOWEVENT_RESTORED), TWindowEventKind::Restored},
      {WindowEvent(SDL_WINDOWEVENT_CLOSE), TWindowEventKind::CloseRequested},
  };
  for (const auto& c : cases) {
    const auto event = TranslateEvent(c.Event, kWide);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->Kind, TAppEventKind::Window);
    EXPECT_EQ(event->Window, c.Kind);
  }
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  const auto request = TranslateEvent(quit, kWide);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->Window, TWindowEventKind::CloseRequested);
  EXPECT_FALSE(TranslateEvent(WindowEvent(SDL_WINDOWEVENT_MOVED), kWide));
}

// ---- The frame clock.

TEST(AppFrameClock, IntervalsRoundToTheNearestMillisecondTiesToEven) {
  const struct {
    double Seconds;
    std::uint32_t Ms;
  } cases[] = {
      {0.0, 0},     {0.0004, 0},  {0.0005, 0},  {0.0006, 1},   {0.0015, 2},
      {0.0025, 2},  {0.0035, 4},  {0.016, 16},  {0.0166667, 17}, {1.0, 1000},
      {4294967.2945, 4294967294u},
  };
  for (const auto& c : cases) EXPECT_EQ(FrameMilliseconds(c.Seconds), c.Ms) << c.Seconds;
}

TEST(AppFrameClock, IntervalsThatDoNotFitAreRangeErrors) {
  for (double bad : {-0.001, 4294967.2956, std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::infinity()})
    EXPECT_THROW(FrameMilliseconds(bad), ERangeError) << bad;
}

TEST(AppFrameClock, TheGameClockAdvancesWithoutWrapping) {
  EXPECT_EQ(AdvanceGameClock(255, 0.0166), 272u);
  EXPECT_EQ(AdvanceGameClock(255, 0.0002), 255u);
  EXPECT_EQ(AdvanceGameClock(4294967285u, 0.010), 4294967295u);
  EXPECT_THROW(AdvanceGameClock(4294967290u, 0.010), ERangeError);
}

class FakeTimeSource final : public TTimeSource {
 public:
  std::int64_t CounterFrequency() const override { return Frequency; }
  std::int64_t CounterNow() const override { return Counter; }
  std::uint32_t MillisecondsNow() const override { return Milliseconds; }

  std::int64_t Frequency = 0, Counter = 0;
  std::uint32_t Milliseconds = 0;
};

TEST(AppHiTimer, MeasuresBetweenTicksOnThePerformanceCounter) {
  FakeTimeSource clock;
  clock.Frequency = 1000000;
  clock.Counter = 5000;
  clock.Milliseconds = 77;  // must not be read
  THiTimer timer(clock);
  timer.Reset();
  EXPECT_TRUE(timer.HasCounter);
  EXPECT_EQ(timer.Frequency, 1000000);
  EXPECT_DOUBLE_EQ(timer.SecondsPerCount, 1e-6);
  EXPECT_EQ(timer.Last, 5000);
  EXPECT_EQ(timer.Current, 5000);

  clock.Counter = 12500;
  timer.Tick();
  EXPECT_NEAR(timer.ElapsedSeconds(), 0.0075, 1e-12);
  EXPECT_EQ(timer.Last, 12500);
  EXPECT_EQ(FrameMilliseconds(timer.ElapsedSeconds()), 8u);  // 7.5 ties to even
  timer.Tick();
  EXPECT_EQ(timer.ElapsedSeconds(), 0.0);
}

TEST(AppHiTimer, FallsBackToWholeMillisecondsThatWrap) {
  FakeTimeSource clock;
  clock.Counter = 999;  // no frequency: the counter must not be read
  clock.Milliseconds = 4294967290u;
  THiTimer timer(clock);
  timer.Reset();
  EXPECT_FALSE(timer.HasCounter);
  EXPECT_DOUBLE_EQ(timer.SecondsPerCount, 0.001);
  EXPECT_EQ(timer.Last, 4294967290);

  clock.Milliseconds = 4294967293u;
  timer.Tick();
  EXPECT_DOUBLE_EQ(timer.ElapsedSeconds(), 0.003);
  clock.Milliseconds = 4;  // wrapped after 2^32 ms
  timer.Tick();
  EXPECT_DOUBLE_EQ(timer.ElapsedSeconds(), 0.007);
}

// ---- Frame pacing.

TEST(AppPacing, WaitsForInputUntilTheNextRefreshIsDue) {
  const double hz60 = 1.0 / 60, hz144 = 1.0 / 144, last = 100.0;
  const struct {
    bool Shown, Vsync;
    double Now, Interval;
    TFrameWaitKind Kind;
    int TimeoutMs;
  } cases[] = {
      // Hidden or minimised: only input wakes the loop.
      {false, false, last + 1, hz60, TFrameWaitKind::WaitForever, 0},
      {false, true, last, hz60, TFrameWaitKind::WaitForever, 0},
      // No vsync: one frame per refresh.
      {true, false, last, hz60, TFrameWaitKind::WaitTimeout, 16},
      {true, false, last + 0.010, hz60, TFrameWaitKind::WaitTimeout, 6},
      {true, false, last + 0.0165, hz60, TFrameWaitKind::RunNow, 0},
      {true, false, last + hz60, hz60, TFrameWaitKind::RunNow, 0},
      {true, false, last + 5, hz60, TFrameWaitKind::RunNow, 0},
      {true, false, last, hz144, TFrameWaitKind::WaitTimeout, 6},
      // A clock that went back waits one interval at most.
      {true, false, last - 5, hz60, TFrameWaitKind::WaitTimeout, 16},
      // Vsync: the present waits; only a present that returned far too early is held back.
      {true, true, last + 0.001, hz60, TFrameWaitKind::WaitTimeout, 11},
      {true, true, last + 0.0126, hz60, TFrameWaitKind::RunNow, 0},
      {true, true, last + hz60, hz60, TFrameWaitKind::RunNow, 0},
  };
  for (const auto& c : cases) {
    const TFrameWait wait = NextFrameWait(c.Shown, c.Vsync, c.Now, last, c.Interval);
    EXPECT_EQ(wait.Kind, c.Kind) << c.Shown << c.Vsync << " at +" << c.Now - last;
    EXPECT_EQ(wait.TimeoutMs, c.TimeoutMs) << c.Shown << c.Vsync << " at +" << c.Now - last;
  }
}

// ---- The error guard.

class AppGuard : public ::testing::Test {
 protected:
  void SetUp() override {
    RecordMessageBoxes(true);
    ClearRecordedMessageBoxes();
  }
  void TearDown() override {
    ClearRecordedMessageBoxes();
    RecordMessageBoxes(false);
  }
};

TEST_F(AppGuard, ErrorsAreShownAndTheCallerGoesOn) {
  const struct {
    std::function<void()> Action;
    bool Completed;
    const char* Shown;
  } cases[] = {
      {[] {}, true, nullptr},
      {[] { throw EFileOpenError("cannot open GAME.CFG"); }, false, "cannot open GAME.CFG"},
      {[] { throw ERangeError("Score out of range: 70000"); }, false, "Score out of range: 70000"},
      {[] { throw std::runtime_error("vector too long"); }, false, "vector too long"},
  };
  for (const auto& c : cases) {
    ClearRecordedMessageBoxes();
    EXPECT_EQ(RunGuarded(c.Action), c.Completed);
    if (!c.Shown) {
      EXPECT_TRUE(RecordedMessageBoxes().empty());
      continue;
    }
    ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(RecordedMessageBoxes()[0].Icon, TMessageIcon::Error);
    EXPECT_EQ(RecordedMessageBoxes()[0].Title, "Tessaline");
    EXPECT_EQ(RecordedMessageBoxes()[0].Text, c.Shown);
  }
  EXPECT_THROW(RunGuarded([] { throw 3; }), int);
}

// ---- Probes without a display.

TEST(AppProbes, OnlyGermanLocalesChooseGerman) {
  const struct {
    const char* Language;
    const char* Number;
  } cases[] = {
      {"de", "1"}, {"DE", "1"}, {" de ", "1"}, {"\tDe", "1"}, {"fr", "0"},
      {"en", "0"}, {"", "0"},   {"deu", "0"},  {"d", "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(LanguageNumberOfLocale(c.Language), c.Number) << c.Language;
}

// ---- With a window on the dummy driver.

class AppWindowTest : public AppGuard {
 protected:
  void SetUp() override {
    AppGuard::SetUp();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    try {
      Session = std::make_unique<TSdlSession>();
    } catch (const EPlatformError& error) {
      GTEST_SKIP() << "no SDL video: " << error.what();
    }
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    Session.reset();
    AppGuard::TearDown();
  }

  std::unique_ptr<TSdlSession> Session;
};

TEST_F(AppWindowTest, ShowsThePresentedSceneWithoutItsAlpha) {
  TAppWindow window;
  window.Show();
  TBitmap32 scene(kSceneWidth, kSceneHeight);
  scene.Clear(Color32(0, 0, 200));
  scene.SetPixel(10, 20, Color32(255, 0, 0));
  scene.SetPixel(799, 599, Color32(0, 255, 0));
  scene.SetPixel(400, 300, Color32(1, 2, 3, 0));  // a fresh bitmap's alpha is 0: still shown
  window.Present(scene);
  const TBitmap32 shot = window.Screenshot();
  ASSERT_EQ(shot.Width(), kSceneWidth);
  ASSERT_EQ(shot.Height(), kSceneHeight);
  const struct {
    int X, Y;
    TColor32 Colour;
  } cases[] = {{0, 0, Color32(0, 0, 200)},
               {10, 20, Color32(255, 0, 0)},
               {11, 20, Color32(0, 0, 200)},
               {799, 599, Color32(0, 255, 0)},
               {400, 300, Color32(1, 2, 3)}};
  for (const auto& c : cases)
    EXPECT_EQ(shot.Pixel(c.X, c.Y) & 0xFFFFFF, c.Colour & 0xFFFFFF) << c.X << ", " << c.Y;
  EXPECT_EQ(window.SceneRect().Width(), kSceneWidth);

  // The same scene again is not drawn again; a changed one is.
  window.Present(scene);
  scene.SetPixel(11, 20, Color32(255, 255, 255));
  window.Present(scene);
  EXPECT_EQ(window.Screenshot().Pixel(11, 20) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(AppWindowTest, RefusesASceneOfAnotherSize) {
  TAppWindow window;
  EXPECT_THROW(window.Present(TBitmap32(640, 480)), ERangeError);
}

TEST_F(AppWindowTest, FullScreenScalesTheSceneOverTheDesktopAndGivesTheWindowBack) {
  TAppWindow window;
  window.Show();
  TBitmap32 scene(kSceneWidth, kSceneHeight);
  scene.Clear(Color32(0, 0, 255));
  scene.FillRect({0, 0, 400, 600}, Color32(255, 0, 0));
  window.EnterFullScreen();
  EXPECT_TRUE(window.IsFullScreen());
  window.Present(scene);
  const TBitmap32 full = window.Screenshot();
  const TPoint desktop = DesktopSize();
  ASSERT_EQ(full.Width(), desktop.X);
  ASSERT_EQ(full.Height(), desktop.Y);
  const TRect fitted = FitScene(desktop.X, desktop.Y);
  const int middle = (fitted.Top + fitted.Bottom) / 2;
  EXPECT_EQ(full.Pixel(fitted.Left + 5, middle) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(full.Pixel(fitted.Right - 5, middle) & 0xFFFFFF, 0x0000FFu);

  window.LeaveFullScreen(true);
  EXPECT_FALSE(window.IsFullScreen());
  window.Present(scene);
  const TBitmap32 windowed = window.Screenshot();
  EXPECT_EQ(windowed.Width(), kSceneWidth);
  EXPECT_EQ(windowed.Height(), kSceneHeight);
}

void PushKey(SDL_Keycode key) {
  SDL_Event e = KeyEvent(SDL_KEYDOWN, key);
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

TEST_F(AppWindowTest, AnErrorInAnEventOrAFrameIsShownAndTheLoopGoesOn) {
  TAppWindow window;
  std::vector<int> keys;
  int frames = 0;
  window.SetEventHandler([&](const TAppEvent& event) {
    if (event.Kind != TAppEventKind::Input || event.Input.Kind != TInputKind::KeyDown) return;
    keys.push_back(event.Input.Key);
    if (event.Input.Key == 'E') throw EConvertError("'x' is not a number");
  });
  window.SetFrameHandler([&] {
    ++frames;
    if (frames == 1) throw ERangeError("frame failed");
  });
  PushKey(SDLK_e);
  PushKey(SDLK_a);
  window.RunOnce();
  EXPECT_EQ(keys, (std::vector<int>{'E', 'A'}));
  EXPECT_EQ(frames, 1);
  ASSERT_EQ(RecordedMessageBoxes().size(), 2u);
  EXPECT_EQ(RecordedMessageBoxes()[0].Text, "'x' is not a number");
  EXPECT_EQ(RecordedMessageBoxes()[1].Text, "frame failed");

  window.RunOnce();
  EXPECT_EQ(frames, 2);
  EXPECT_EQ(RecordedMessageBoxes().size(), 2u);
}

TEST_F(AppWindowTest, TerminateLeavesTheRestUnread) {
  TAppWindow window;
  std::vector<int> keys;
  int frames = 0;
  window.SetEventHandler([&](const TAppEvent& event) {
    if (event.Kind != TAppEventKind::Input || event.Input.Kind != TInputKind::KeyDown) return;
    keys.push_back(event.Input.Key);
    if (event.Input.Key == 'Q') window.Terminate();
  });
  window.SetFrameHandler([&] { ++frames; });
  PushKey(SDLK_q);
  PushKey(SDLK_a);
  window.Run();  // returns: the close was requested while dispatching
  EXPECT_EQ(keys, std::vector<int>{'Q'});
  EXPECT_EQ(frames, 0);
}

TEST_F(AppWindowTest, ColourDepthCountsThePixelAndTheDesktopSizeDecidesFullScreen) {
  SDL_DisplayMode mode;
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0);
  EXPECT_EQ(GetColourDepth(), SDL_BYTESPERPIXEL(mode.format) == 4 ? 32 : SDL_BITSPERPIXEL(mode.format));
  const TPoint desktop = DesktopSize();
  EXPECT_EQ(desktop.X, mode.w);
  EXPECT_EQ(desktop.Y, mode.h);
  EXPECT_TRUE(DisplayModeAvailable(desktop.X, desktop.Y));
  EXPECT_TRUE(DisplayModeAvailable(desktop.X - 1, 1));
  EXPECT_FALSE(DisplayModeAvailable(desktop.X + 1, desktop.Y));
  EXPECT_FALSE(DisplayModeAvailable(desktop.X, desktop.Y + 1));
}

// The window of that size among SDL's windows, or nullptr.
SDL_Window* WindowOfSize(int width, int height) {
  for (Uint32 id = 1; id < 256; ++id) {
    SDL_Window* window = SDL_GetWindowFromID(id);
    int w = 0, h = 0;
    if (window) SDL_GetWindowSize(window, &w, &h);
    if (window && w == width && h == height) return window;
  }
  return nullptr;
}

TEST_F(AppWindowTest, TheStartPictureIsABorderlessCentredWindowUntilDestroyed) {
  TBitmap32 picture(320, 200);
  picture.Clear(Color32(10, 20, 30));
  {
    TVeryFirstSplash splash(picture);
    SDL_Window* window = WindowOfSize(320, 200);
    ASSERT_NE(window, nullptr);
    const Uint32 flags = SDL_GetWindowFlags(window);
    EXPECT_NE(flags & SDL_WINDOW_BORDERLESS, 0u);
    EXPECT_NE(flags & SDL_WINDOW_SHOWN, 0u);
    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    const TPoint desktop = DesktopSize();
    EXPECT_EQ(x, (desktop.X - 320) / 2);
    EXPECT_EQ(y, (desktop.Y - 200) / 2);
  }
  EXPECT_EQ(WindowOfSize(320, 200), nullptr);
  EXPECT_THROW(TVeryFirstSplash{TBitmap32()}, EPlatformError);
}

}  // namespace
