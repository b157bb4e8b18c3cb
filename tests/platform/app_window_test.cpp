// The application loop on SDL's dummy video driver: the window and what it shows, the letterbox
// mapping and the pacing.
#include "platform/app_window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/message_box.h"
#include "platform/sdl_input.h"
#include "platform/system_probes.h"
#include "tests/support/dummy_video_fixture.h"
#include "tests/support/sdl_events.h"

namespace {

// ---- Letterbox.

struct FitCase {
  // The output size in pixels; in Expected, Right and Bottom lie just past the last scene pixel.
  int Width, Height;
  TRect Expected;
};

TEST(AppLetterbox, FitsTheSceneWithItsAspectKept) {
  // The smaller of the two scales wins. For 1920 x 1080 that is 1080 / 600 = 1.8, so the width is
  // 1440 and each side bar (1920 - 1440) / 2 = 240. An odd spare pixel goes to the right or
  // bottom, as with 801. A 1 pixel wide output still gets a scene one pixel high, and a width of 0
  // gives an empty rectangle.
  const FitCase cases[] = {
      {800, 600, {0, 0, 800, 600}},       {1600, 1200, {0, 0, 1600, 1200}},
      {1920, 1080, {240, 0, 1680, 1080}}, {1280, 1024, {0, 32, 1280, 992}},
      {801, 600, {0, 0, 800, 600}},       {400, 300, {0, 0, 400, 300}},
      {1, 1000, {0, 499, 1, 500}},        {0, 600, {0, 0, 0, 0}},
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
  // Where the scene lies in the output, as FitScene returns it; X and Y are output pixels.
  TRect Fitted;
  int X, Y, SceneX, SceneY;
};

TEST(AppLetterbox, WindowPointsMapToScenePixels) {
  const TRect identity{0, 0, 800, 600}, wide{240, 0, 1680, 1080}, half{0, 0, 400, 300},
      tall{0, 32, 1280, 992};
  // The results fit taking the middle of the output pixel and rounding down. At half size pixel 0
  // gives 0.5 * 2 = 1. In the wide case pixel 239 gives -0.5 / 1.8, about -0.28, hence -1;
  // rounding towards zero would make that bar pixel count as scene column 0.
  const MapCase cases[] = {
      {identity, 0, 0, 0, 0},
      {identity, 799, 599, 799, 599},
      {identity, 400, 17, 400, 17},
      {wide, 240, 0, 0, 0},
      {wide, 1679, 1079, 799, 599},
      {wide, 960, 540, 400, 300},
      // Over the bars the coordinates go on past the scene's edges.
      {wide, 239, 0, -1, 0},
      {wide, 0, 0, -134, 0},
      {wide, 1680, 0, 800, 0},
      {half, 0, 0, 1, 1},
      {half, 399, 299, 799, 599},
      {tall, 0, 32, 0, 0},
      {tall, 0, 31, 0, -1},
      {tall, 1279, 991, 799, 599},
      {tall, 640, 992, 400, 600},
  };
  for (const MapCase& c : cases) {
    const TPoint p = OutputToScene(c.Fitted, c.X, c.Y);
    EXPECT_EQ(p.X, c.SceneX) << c.X << ", " << c.Y << " in " << c.Fitted.Width();
    EXPECT_EQ(p.Y, c.SceneY) << c.X << ", " << c.Y << " in " << c.Fitted.Width();
  }
}

// ---- Frame pacing.

TEST(AppPacing, WaitsForInputUntilTheNextFrameIsDue) {
  // The last frame was at 100 s; the cases give the present time relative to it.
  const double hz60 = 1.0 / 60, hz144 = 1.0 / 144, last = 100.0;
  // Two special values for Due: a frame at each refresh, and no frame at all. Other values are
  // milliseconds until the next frame is wanted.
  constexpr std::uint32_t every = kFrameEveryRefresh, none = kNoFrameDue;
  const struct {
    bool Shown, Vsync;
    double Now, Interval;
    std::uint32_t Due;
    TFrameWaitKind Kind;
    // Fractions of a millisecond are dropped: 10 ms into a 16.67 ms interval leaves 6.67, so 6.
    // When less than one whole millisecond is left, as at 16.5 ms, the frame runs at once. With
    // vsync the figures fit holding back to three quarters of the interval, 12.5 ms: 1 ms after
    // the last frame leaves 11.5, so 11, and at 12.6 ms the frame runs.
    int TimeoutMs;
  } cases[] = {
      // Hidden or minimised: only input wakes the loop.
      {false, false, last + 1, hz60, every, TFrameWaitKind::WaitForever, 0},
      {false, true, last, hz60, 5, TFrameWaitKind::WaitForever, 0},
      // A still screen: only input.
      {true, false, last + 1, hz60, none, TFrameWaitKind::WaitForever, 0},
      // Something moves, no vsync: one frame per refresh.
      {true, false, last, hz60, every, TFrameWaitKind::WaitTimeout, 16},
      {true, false, last + 0.010, hz60, every, TFrameWaitKind::WaitTimeout, 6},
      {true, false, last + 0.0165, hz60, every, TFrameWaitKind::RunNow, 0},
      {true, false, last + hz60, hz60, every, TFrameWaitKind::RunNow, 0},
      {true, false, last + 5, hz60, every, TFrameWaitKind::RunNow, 0},
      {true, false, last, hz144, every, TFrameWaitKind::WaitTimeout, 6},
      // A clock that went back waits one interval at most.
      {true, false, last - 5, hz60, every, TFrameWaitKind::WaitTimeout, 16},
      // Vsync: the present waits; only a present that returned far too early is held back.
      {true, true, last + 0.001, hz60, every, TFrameWaitKind::WaitTimeout, 11},
      {true, true, last + 0.0126, hz60, every, TFrameWaitKind::RunNow, 0},
      {true, true, last + hz60, hz60, every, TFrameWaitKind::RunNow, 0},
      // A frame due later (the clock's next second): that long, but never before the refresh.
      {true, false, last + 0.5, hz60, 1000, TFrameWaitKind::WaitTimeout, 1000},
      {true, false, last + 0.002, hz60, 3, TFrameWaitKind::WaitTimeout, 14},
      {true, true, last + 0.5, hz60, 1, TFrameWaitKind::WaitTimeout, 1},
  };
  for (const auto& c : cases) {
    // For a later frame the longer wait wins: 2 ms after the last frame, Due 3 still waits 14 ms
    // for the refresh, while Due 1000 half a second later waits the full 1000.
    const TFrameWait wait = NextFrameWait(c.Shown, c.Vsync, c.Now, last, c.Interval, c.Due);
    EXPECT_EQ(wait.Kind, c.Kind) << c.Shown << c.Vsync << " at +" << c.Now - last << " due "
                                 << c.Due;
    EXPECT_EQ(wait.TimeoutMs, c.TimeoutMs) << c.Shown << c.Vsync << " at +" << c.Now - last;
  }
}

// ---- With a window on the dummy driver.

TEST_F(AppWindowTest, ShowsThePresentedSceneWithoutItsAlpha) {
  TAppWindow window;
  window.Show();
  TBitmap32 scene(kSceneWidth, kSceneHeight);
  scene.Clear(Color32(0, 0, 200));
  // A single pixel, checked together with its right-hand neighbour, would reveal a shifted or
  // blurred picture; the one in the last corner would reveal a wrong scale.
  scene.SetPixel(10, 20, Color32(255, 0, 0));
  scene.SetPixel(799, 599, Color32(0, 255, 0));
  scene.SetPixel(400, 300, Color32(1, 2, 3, 0));  // a fresh bitmap's alpha is 0: still shown
  window.Present(scene);
  const TBitmap32 shot = window.Screenshot();
  // The sizes are asserted because the pixels are read at fixed positions afterwards.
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
  // One changed pixel must be enough for the scene to count as changed.
  scene.SetPixel(11, 20, Color32(255, 255, 255));
  window.Present(scene);
  EXPECT_EQ(window.Screenshot().Pixel(11, 20) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(AppWindowTest, RefusesASceneOfAnotherSize) {
  TAppWindow window;
  // A scene of another size is refused with an error; it is not scaled to fit.
  EXPECT_THROW(window.Present(TBitmap32(640, 480)), ERangeError);
}

TEST_F(AppWindowTest, FullScreenScalesTheSceneOverTheDesktopAndGivesTheWindowBack) {
  TAppWindow window;
  window.Show();
  TBitmap32 scene(kSceneWidth, kSceneHeight);
  scene.Clear(Color32(0, 0, 255));
  // Red on the left and blue on the right, so both the position and the direction of the scaled
  // picture can be checked.
  scene.FillRect({0, 0, 400, 600}, Color32(255, 0, 0));
  window.EnterFullScreen();
  EXPECT_TRUE(window.IsFullScreen());
  window.Present(scene);
  const TBitmap32 full = window.Screenshot();
  const TPoint desktop = DesktopSize();
  ASSERT_EQ(full.Width(), desktop.X);
  ASSERT_EQ(full.Height(), desktop.Y);
  const TRect fitted = FitScene(desktop.X, desktop.Y);
  // The middle row of the fitted scene, which stays clear of bars above or below whatever the
  // desktop's shape.
  const int middle = (fitted.Top + fitted.Bottom) / 2;
  // Five pixels inside the edge, so neither a side bar nor blending at the border affects the
  // colour.
  EXPECT_EQ(full.Pixel(fitted.Left + 5, middle) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(full.Pixel(fitted.Right - 5, middle) & 0xFFFFFF, 0x0000FFu);

  window.LeaveFullScreen(true);
  EXPECT_FALSE(window.IsFullScreen());
  // The scene itself has not changed since full screen; presenting it again must work with the
  // window back at scene size.
  window.Present(scene);
  const TBitmap32 windowed = window.Screenshot();
  EXPECT_EQ(windowed.Width(), kSceneWidth);
  EXPECT_EQ(windowed.Height(), kSceneHeight);
}

void PushKey(SDL_Keycode key) {
  SDL_Event e = KeyEvent(SDL_KEYDOWN, key);
  // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
  // number on failure. A failed assertion here leaves only this helper, not the calling test.
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

TEST_F(AppWindowTest, AnErrorInAnEventOrAFrameIsShownAndTheLoopGoesOn) {
  TAppWindow window;
  std::vector<int> keys;
  int frames = 0;
  window.SetEventHandler([&](const TAppEvent& event) {
    // The window produces events of its own; they are skipped so that the list holds nothing but
    // the pushed keys.
    if (event.Kind != TAppEventKind::Input || event.Input.Kind != TInputKind::KeyDown) return;
    // Recorded before the throw, so the failing key appears in the list as well.
    keys.push_back(event.Input.Key);
    if (event.Input.Key == 'E') throw EConvertError("'x' is not a number");
  });
  window.SetFrameHandler([&] {
    ++frames;
    if (frames == 1) throw ERangeError("frame failed");
  });
  PushKey(SDLK_e);
  PushKey(SDLK_a);
  // One pass handles both queued keys and then one frame. The error from E must not cost the A
  // behind it, nor the frame.
  window.RunOnce();
  EXPECT_EQ(keys, (std::vector<int>{'E', 'A'}));
  EXPECT_EQ(frames, 1);
  // One box per error, in the order they happened: the event's first, then the frame's.
  ASSERT_EQ(RecordedMessageBoxes().size(), 2u);
  EXPECT_EQ(RecordedMessageBoxes()[0].Text, "'x' is not a number");
  EXPECT_EQ(RecordedMessageBoxes()[1].Text, "frame failed");

  window.RunOnce();
  // The frame handler is called again after its error, and since it no longer throws, no further
  // box appears.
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
    // Called from inside the dispatching, with the A still waiting in the queue.
    if (event.Input.Key == 'Q') window.Terminate();
  });
  window.SetFrameHandler([&] { ++frames; });
  PushKey(SDLK_q);
  PushKey(SDLK_a);
  window.Run();  // returns: the close was requested while dispatching
  EXPECT_EQ(keys, std::vector<int>{'Q'});
  // The close also takes effect before the frame that would have followed the events.
  EXPECT_EQ(frames, 0);
}

TEST_F(AppWindowTest, ColourDepthCountsThePixelAndTheDesktopSizeDecidesFullScreen) {
  SDL_DisplayMode mode;
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0);
  // A format can use fewer bits than it occupies: SDL's RGB888 has 24 bits of colour in 4 bytes
  // and counts as 32. Other formats report their bits per pixel.
  EXPECT_EQ(GetColourDepth(),
            SDL_BYTESPERPIXEL(mode.format) == 4 ? 32 : SDL_BITSPERPIXEL(mode.format));
  const TPoint desktop = DesktopSize();
  EXPECT_EQ(desktop.X, mode.w);
  EXPECT_EQ(desktop.Y, mode.h);
  EXPECT_TRUE(DisplayModeAvailable(desktop.X, desktop.Y));
  // A size counts as available when it fits inside the desktop in both directions, however odd it
  // is; one pixel more in either direction is refused.
  EXPECT_TRUE(DisplayModeAvailable(desktop.X - 1, 1));
  EXPECT_FALSE(DisplayModeAvailable(desktop.X + 1, desktop.Y));
  EXPECT_FALSE(DisplayModeAvailable(desktop.X, desktop.Y + 1));
}

// The window of that size among SDL's windows, or nullptr.
SDL_Window* WindowOfSize(int width, int height) {
  // SDL has no search by size, so the window ids are tried one after another. They start at 1, as
  // 0 means no window, and ids without a window are passed over.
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
    // The picture's size identifies the window, so no other window of 320 x 200 may be open during
    // this test.
    SDL_Window* window = WindowOfSize(320, 200);
    ASSERT_NE(window, nullptr);
    const Uint32 flags = SDL_GetWindowFlags(window);
    EXPECT_NE(flags & SDL_WINDOW_BORDERLESS, 0u);
    EXPECT_NE(flags & SDL_WINDOW_SHOWN, 0u);
    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    const TPoint desktop = DesktopSize();
    // Half of what the picture leaves free: on a desktop 1024 wide, (1024 - 320) / 2 = 352.
    EXPECT_EQ(x, (desktop.X - 320) / 2);
    EXPECT_EQ(y, (desktop.Y - 200) / 2);
  }
  // Leaving the block destroyed the splash, and its window has to go with it.
  EXPECT_EQ(WindowOfSize(320, 200), nullptr);
  // A picture without pixels is an error. The braces matter: with round brackets the statement
  // would declare a function, and nothing would be constructed or thrown.
  EXPECT_THROW(TVeryFirstSplash{TBitmap32()}, EPlatformError);
}

}  // namespace
