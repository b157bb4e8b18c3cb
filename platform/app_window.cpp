// The main window on SDL2 and its loop, the letterbox and pacing arithmetic, the cursors, full
// screen and the start-picture window.
#include "platform/app_window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/errors.h"
#include "platform/event_wait.h"
#include "platform/message_box.h"
#include "platform/scene_view.h"
#include "platform/sdl_input.h"

namespace {

// Caught stays set once a signal came; Pending until the loop has turned it into a close request.
volatile std::sig_atomic_t TerminationCaught = 0, TerminationPending = 0;

// Only flags: nothing else a signal handler may safely do here.
extern "C" void CatchTermination(int) {
  TerminationCaught = 1;
  TerminationPending = 1;
}

// How often a hidden window looks for a caught signal.
constexpr int kSignalCheckMs = 250;

[[noreturn]] void ThrowSdlError(const std::string& what) {
  throw EPlatformError(what + ": " + SDL_GetError());
}

double SecondsNow() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

// A surface over a compiled-in picture; SDL only reads the pixels, and copies what it keeps.
SDL_Surface* PictureSurface(const std::uint32_t* pixels, int width, int height) {
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels), width, height, 32,
                                            width * 4, SDL_PIXELFORMAT_ARGB8888);
}

SDL_Cursor* ColourCursor(const TCursorImage& image) {
  SDL_Surface* surface = PictureSurface(image.Pixels, image.Width, image.Height);
  if (!surface) return nullptr;
  SDL_Cursor* cursor = SDL_CreateColorCursor(surface, image.HotX, image.HotY);
  SDL_FreeSurface(surface);
  return cursor;
}

// The window an event belongs to, 0 for events of no window.
Uint32 WindowIdOf(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT: return event.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return event.key.windowID;
    case SDL_TEXTINPUT: return event.text.windowID;
    case SDL_MOUSEMOTION: return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return event.button.windowID;
    case SDL_MOUSEWHEEL: return event.wheel.windowID;
    default: return 0;
  }
}

// A window with a renderer and one texture the size of what it shows; the texture takes the
// colour channels only, as the scene is opaque whatever its alpha says.
struct TSdlView {
  SDL_Window* Window = nullptr;
  SDL_Renderer* Renderer = nullptr;
  SDL_Texture* Texture = nullptr;

  TSdlView() = default;
  TSdlView(const TSdlView&) = delete;
  TSdlView& operator=(const TSdlView&) = delete;
  ~TSdlView() {
    if (Texture) SDL_DestroyTexture(Texture);
    if (Renderer) SDL_DestroyRenderer(Renderer);
    if (Window) SDL_DestroyWindow(Window);
  }

  void Open(const std::string& title, int width, int height, Uint32 windowFlags,
            int textureAccess) {
    Window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                              height, windowFlags);
    if (!Window) ThrowSdlError("cannot create the window");
    Renderer = SDL_CreateRenderer(Window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!Renderer) Renderer = SDL_CreateRenderer(Window, -1, SDL_RENDERER_SOFTWARE);
    if (!Renderer) ThrowSdlError("cannot draw into the window");
    Texture = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_RGB888, textureAccess, width, height);
    if (!Texture) ThrowSdlError("cannot make the window's picture");
    SDL_SetTextureScaleMode(Texture, SDL_ScaleModeLinear);
  }

  void Upload(const TBitmap32& picture) {
    if (SDL_UpdateTexture(Texture, nullptr, picture.Bits(), picture.Width() * 4) != 0)
      ThrowSdlError("cannot show the picture");
  }

  TPoint OutputSize() const {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(Renderer, &width, &height);
    return {width, height};
  }

  // The picture at `target` over black, not yet shown.
  void Draw(const TRect& target) {
    SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
    SDL_RenderClear(Renderer);
    const SDL_Rect dst{target.Left, target.Top, target.Width(), target.Height()};
    SDL_RenderCopy(Renderer, Texture, nullptr, &dst);
  }

  void Show(const TRect& target) {
    Draw(target);
    SDL_RenderPresent(Renderer);
  }
};

}  // namespace

// ---- Session and clock.

namespace {

// Without a session bus, SDL's start (for the screen saver and input methods) has D-Bus start
// a helper to launch one, a process start at every launch that ends with no bus anyway. An
// address that cannot be reached ends that at once; a bus that exists (one given in the
// environment, or the user's own socket) is left to be found as before.
void AvoidBusAutolaunch() {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) return;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code error;
  if (runtime != nullptr && std::filesystem::exists(std::filesystem::path(runtime) / "bus", error))
    return;
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null", 0);
}

}  // namespace

TSdlSession::TSdlSession() {
  // The window never closes by itself: a close request goes to the game, not to SDL_QUIT.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // A click that activates the window also counts, as the player expects on the scene.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // The game draws every pixel into its own bitmap and the window only shows it, which SDL's
  // software renderer does without a GL context: where GL itself runs in software that context
  // alone costs about 90 MB and a pool of busy threads. Without the accelerated framebuffer the
  // software path keeps a full-screen picture in place.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  AvoidBusAutolaunch();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) ThrowSdlError("cannot start SDL");
}

TSdlSession::~TSdlSession() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }

std::uint32_t TickCount() { return SDL_GetTicks(); }

void CatchTerminationSignals() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction action {};
  action.sa_handler = CatchTermination;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

bool TerminationRequested() { return TerminationCaught != 0; }

// ---- Pacing.

TFrameWait NextFrameWait(bool shown, bool vsync, double now, double lastFrameStart,
                         double refreshInterval, std::uint32_t dueMs) {
  if (!shown || dueMs == kNoFrameDue) return {TFrameWaitKind::WaitForever, 0};
  const double spacing = vsync ? refreshInterval * 0.75 : refreshInterval;
  // A clock that went back must not stall the frames for longer than one spacing.
  const double remaining = std::min(lastFrameStart + spacing - now, spacing);
  const double ms = std::max(std::floor(remaining * 1000.0), static_cast<double>(dueMs));
  if (!(ms >= 1.0)) return {TFrameWaitKind::RunNow, 0};
  return {TFrameWaitKind::WaitTimeout, static_cast<int>(std::min(ms, 2147483647.0))};
}

// ---- The main window.

// The whole-number scale of the first window: the largest that fits the desktop's usable area
// with room for the window's frame.
int FirstWindowScale() {
  SDL_Rect usable{0, 0, kSceneWidth, kSceneHeight};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  constexpr int kFrameAllowance = 64;
  return LargestWholeScale(usable.w - kFrameAllowance, usable.h - kFrameAllowance);
}

struct TAppWindow::TSdl {
  explicit TSdl(const std::string& title)
      : Scale(FirstWindowScale()),
        View(title, Scale * kSceneWidth, Scale * kSceneHeight),
        Wait(View.Window()) {}
  int Scale;
  TSceneView View;
  TEventWait Wait;
  // Colour cursors for kinds 1 and 2; nullptr where the system cannot make them.
  SDL_Cursor* Cursors[3] = {};
  bool FullScreen = false;
  // The window manager's full screen is asked for once the first picture is up: without a window
  // manager, asking holds the caller for SDL's whole wait for an answer.
  bool FullScreenAskPending = false;
  // What the window shows, so that an unchanged scene is not drawn again; Stale when the window
  // may have lost it (shown, uncovered, resized).
  TBitmap32 ShownScene{kSceneWidth, kSceneHeight};
  TColor32 Bars = 0;
  bool Stale = true;

  ~TSdl() {
    for (SDL_Cursor* cursor : Cursors)
      if (cursor) SDL_FreeCursor(cursor);
  }
};

TAppWindow::TAppWindow(const std::string& title) : FSdl(std::make_unique<TSdl>(title)) {
  SDL_SetWindowMinimumSize(FSdl->View.Window(), kSceneWidth / 2, kSceneHeight / 2);
  FVsync = FSdl->View.Vsync();
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(FSdl->View.Window()), &mode) == 0 &&
      mode.refresh_rate > 0)
    FRefreshInterval = 1.0 / mode.refresh_rate;
}

void TAppWindow::SetColourCursors(const TCursorImage& kind1, const TCursorImage& kind2) {
  for (int kind : {1, 2}) {
    if (FSdl->Cursors[kind]) SDL_FreeCursor(FSdl->Cursors[kind]);
    FSdl->Cursors[kind] = ColourCursor(kind == 1 ? kind1 : kind2);
  }
}

void TAppWindow::SetIcon(const TWindowIcon& icon) {
  SDL_Surface* surface = PictureSurface(icon.Pixels, icon.Width, icon.Height);
  if (!surface) return;
  SDL_SetWindowIcon(FSdl->View.Window(), surface);
  SDL_FreeSurface(surface);
}

TAppWindow::~TAppWindow() { SDL_SetCursor(SDL_GetDefaultCursor()); }

void TAppWindow::Show() {
  SDL_ShowWindow(FSdl->View.Window());
  FSdl->Stale = true;
}
void TAppWindow::Hide() { SDL_HideWindow(FSdl->View.Window()); }

bool TAppWindow::Shown() const {
  const Uint32 flags = SDL_GetWindowFlags(FSdl->View.Window());
  return (flags & SDL_WINDOW_SHOWN) != 0 && (flags & SDL_WINDOW_MINIMIZED) == 0;
}

TRect TAppWindow::SceneRect() const {
  const TRect placed = FSdl->View.Placement().Target;
  const TPoint output = FSdl->View.OutputSize();
  int width = 0, height = 0;
  SDL_GetWindowSize(FSdl->View.Window(), &width, &height);
  if (output.X == width && output.Y == height) return placed;
  // A display that counts more pixels than window points: the mouse reports points.
  const auto points = [](int v, int total, int pixels) {
    return pixels > 0 ? static_cast<int>(static_cast<long long>(v) * total / pixels) : v;
  };
  return {points(placed.Left, width, output.X), points(placed.Top, height, output.Y),
          points(placed.Right, width, output.X), points(placed.Bottom, height, output.Y)};
}

void TAppWindow::Dispatch(const void* sdlEvent) {
  const SDL_Event& event = *static_cast<const SDL_Event*>(sdlEvent);
  // Events of the start picture's window are not the game's.
  const Uint32 window = WindowIdOf(event);
  if (window != 0 && window != SDL_GetWindowID(FSdl->View.Window())) return;
  if (event.type == SDL_WINDOWEVENT && event.window.event != SDL_WINDOWEVENT_MOVED)
    FSdl->Stale = true;
  FEventSeen = true;
  const std::optional<TAppEvent> translated = TranslateEvent(event, SceneRect());
  if (translated && FOnEvent) RunGuarded([&] { FOnEvent(*translated); });
}

void TAppWindow::DispatchTermination() {
  if (TerminationPending == 0) return;
  TerminationPending = 0;
  TAppEvent close;
  close.Kind = TAppEventKind::Window;
  close.Window = TWindowEventKind::CloseRequested;
  if (FOnEvent) RunGuarded([&] { FOnEvent(close); });
}

void TAppWindow::Wake() {
  if (FOnWake) RunGuarded(FOnWake);
}

void TAppWindow::RunOnce() {
  DispatchTermination();
  Wake();
  SDL_Event event;
  if (!FSdl->Wait.TakeQuiet())
    while (!FTerminated && SDL_PollEvent(&event)) Dispatch(&event);
  if (FTerminated || !FOnFrame) return;
  FLastFrameStart = SecondsNow();
  FPresented = false;
  FEventSeen = false;
  RunGuarded(FOnFrame);
}

std::uint32_t TAppWindow::FrameDue() {
  if (FEventSeen || FSdl->Stale || !FOnSchedule) return kFrameEveryRefresh;
  std::uint32_t due = kFrameEveryRefresh;
  RunGuarded([&] { due = FOnSchedule(); });
  return due;
}

void TAppWindow::WaitForNextFrame() {
  while (!FTerminated) {
    Wake();
    const TFrameWait wait = NextFrameWait(Shown(), FVsync && FPresented, SecondsNow(),
                                          FLastFrameStart, FRefreshInterval, FrameDue());
    if (wait.Kind == TFrameWaitKind::RunNow) return;
    // Long waits are cut into pieces, so that a caught signal is seen.
    const bool forever = wait.Kind == TFrameWaitKind::WaitForever;
    const int timeout = forever ? kSignalCheckMs : std::min(wait.TimeoutMs, kSignalCheckMs);
    SDL_Event event;
    if (FSdl->Wait.Next(event, timeout)) {
      Wake();
      Dispatch(&event);
      continue;
    }
    if (TerminationPending != 0) return;
    if (!forever && wait.TimeoutMs <= kSignalCheckMs) return;  // the frame is due
  }
}

void TAppWindow::Run() {
  while (!FTerminated) {
    WaitForNextFrame();
    RunOnce();
  }
}

void TAppWindow::Present(const TBitmap32& scene, const std::optional<TRect>& within) {
  if (scene.Width() != kSceneWidth || scene.Height() != kSceneHeight)
    throw ERangeError("scene of " + std::to_string(scene.Width()) + " x " +
                      std::to_string(scene.Height()) + " pixels, not 800 x 600");
  if (!FSdl->Stale) {
    // Only what changed since the last present goes to the window.
    const std::vector<TRect> changed =
        ChangedRects(FSdl->ShownScene, scene, within.value_or(scene.BoundsRect()));
    if (changed.empty()) return;
    for (const TRect& rect : changed) CopyRect(scene, FSdl->ShownScene, rect);
    // A new board may bring new bars.
    const bool edge = std::any_of(changed.begin(), changed.end(), [](const TRect& r) {
      return r.Left == 0 || r.Top == 0 || r.Right == kSceneWidth || r.Bottom == kSceneHeight;
    });
    if (!edge || EdgeColour(scene) == FSdl->Bars) {
      FSdl->View.ShowChanged(scene, changed);
      FPresented = true;
      return;
    }
  }
  FSdl->ShownScene = scene;
  FSdl->Bars = EdgeColour(scene);
  FSdl->View.ShowAll(scene);
  FSdl->Stale = false;
  FPresented = true;
  if (FSdl->FullScreenAskPending && Shown()) {
    FSdl->FullScreenAskPending = false;
    if (FSdl->FullScreen)
      SDL_SetWindowFullscreen(FSdl->View.Window(), SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
}

TBitmap32 TAppWindow::Screenshot() const { return FSdl->View.Screenshot(FSdl->ShownScene); }

void TAppWindow::SetCursor(std::uint8_t kind) {
  SDL_Cursor* cursor = kind < 3 ? FSdl->Cursors[kind] : nullptr;
  if (!cursor) cursor = SDL_GetDefaultCursor();
  if (cursor != SDL_GetCursor()) SDL_SetCursor(cursor);
}

void TAppWindow::EnterFullScreen() {
  SDL_Window* window = FSdl->View.Window();
  FSdl->FullScreen = true;
  FSdl->Stale = true;
  // A borderless window over the desktop first: without a window manager that is all there is.
  // A window manager then also takes it above its panels as a full-screen window.
  SDL_Rect desktop{0, 0, kSceneWidth, kSceneHeight};
  SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &desktop);
  SDL_SetWindowBordered(window, SDL_FALSE);
  SDL_SetWindowPosition(window, desktop.x, desktop.y);
  SDL_SetWindowSize(window, desktop.w, desktop.h);
  if (Shown()) {
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    FSdl->FullScreenAskPending = true;
  }
}

void TAppWindow::LeaveFullScreen(bool bordered) {
  SDL_Window* window = FSdl->View.Window();
  FSdl->FullScreen = false;
  FSdl->Stale = true;
  SDL_SetWindowFullscreen(window, 0);
  SDL_SetWindowBordered(window, bordered ? SDL_TRUE : SDL_FALSE);
  SDL_RestoreWindow(window);
  SDL_SetWindowSize(window, FSdl->Scale * kSceneWidth, FSdl->Scale * kSceneHeight);
  SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

bool TAppWindow::IsFullScreen() const { return FSdl->FullScreen; }

// ---- The start picture.

struct TVeryFirstSplash::TSdl {
  TSdlView View;
};

TVeryFirstSplash::TVeryFirstSplash(const TBitmap32& picture) : FSdl(std::make_unique<TSdl>()) {
  if (picture.Empty()) throw EPlatformError("the start picture is empty");
  FSdl->View.Open("Tessaline", picture.Width(), picture.Height(),
                  SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN | SDL_WINDOW_SKIP_TASKBAR,
                  SDL_TEXTUREACCESS_STATIC);
  FSdl->View.Upload(picture);
  SDL_ShowWindow(FSdl->View.Window);
  Paint();
  SDL_PumpEvents();
}

TVeryFirstSplash::~TVeryFirstSplash() = default;

void TVeryFirstSplash::Paint() {
  const TPoint output = FSdl->View.OutputSize();
  FSdl->View.Show({0, 0, output.X, output.Y});
}
