// The application loop on SDL2: the main window showing the 800 x 600 scene through one streaming
// texture, input translated into plain records, frame pacing, cursors, full screen, start picture.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/bitmap32.h"
#include "platform/cursor_image.h"
#include "platform/input_events.h"
#include "platform/scene_output.h"
#include "platform/scene_size.h"

// Starts SDL's video and event subsystems for as long as it lives; EPlatformError when SDL cannot.
// The probes, the windows and the cursors need one. Tests choose the dummy driver before it.
class TSdlSession {
 public:
  TSdlSession();
  ~TSdlSession();
  TSdlSession(const TSdlSession&) = delete;
  TSdlSession& operator=(const TSdlSession&) = delete;
};

// SIGTERM (a desktop logging out) and SIGINT only raise a flag, which the loop turns into a close
// request at its next turn. Call before the TSdlSession, so that SDL keeps its own handlers out.
void CatchTerminationSignals();
// Whether a termination signal has come during this run (it stays true).
bool TerminationRequested();

// ---- Events as the game sees them.

enum class TWindowEventKind : std::uint8_t {
  FocusLost,
  FocusGained,
  Minimised,
  Restored,
  // The window's close button, Alt+F4 or a termination signal; the window never closes itself.
  CloseRequested
};

enum class TAppEventKind : std::uint8_t {
  // Input holds a mouse record (scene coordinates), a key press or typed text.
  Input,
  // Input.Key and Input.Shift name the released key.
  KeyUp,
  Window
};

struct TAppEvent {
  TAppEventKind Kind = TAppEventKind::Input;
  // Mouse positions are scene pixels, also outside 0..799 x 0..599 over the letterbox bars. Time
  // is on the clock of TickCount(). Text is UTF-8, as the controls take it.
  TInputEvent Input;
  // The typed text in Windows-1252; characters it cannot hold are left out, and TextLost says
  // that some were.
  std::string TextCp1252;
  bool TextLost = false;
  // A key press produced by the keyboard's auto-repeat.
  bool Repeat = false;
  TWindowEventKind Window = TWindowEventKind::FocusLost;
};

// Milliseconds since SDL started: the clock of the event records' Time.
std::uint32_t TickCount();

// ---- Frame pacing.

enum class TFrameWaitKind : std::uint8_t { RunNow, WaitTimeout, WaitForever };
struct TFrameWait {
  TFrameWaitKind Kind = TFrameWaitKind::RunNow;
  int TimeoutMs = 0;  // WaitTimeout only: at least 1
};

// How long to wait for input before the next frame. Times are seconds on one clock; the refresh
// interval is the display's; dueMs is the frame handler's kFrameEveryRefresh, kNoFrameDue or
// the milliseconds until its next frame is due. Hidden or minimised windows, and frames due on
// input only, wait for input. Frames follow each other at most once per refresh; with vsync
// the present itself waits for the display, so only a display that claims vsync and does not
// wait is held back, to three quarters of the interval.
TFrameWait NextFrameWait(bool shown, bool vsync, double now, double lastFrameStart,
                         double refreshInterval, std::uint32_t dueMs);

// ---- The main window.

using TAppEventHandler = std::function<void(const TAppEvent&)>;
using TFrameHandler = std::function<void()>;
// When the next frame is due (see NextFrameWait), asked whenever the loop is about to wait.
using TScheduleHandler = std::function<std::uint32_t()>;

// One window with an 800 x 600 client area, centred, not resizable, titled as given. Run() loops:
// wait as NextFrameWait says (dispatching what arrives), then RunOnce(); a dispatched event
// makes the next frame due at once. Every handler call is
// guarded: an EPlatformError or std::exception is shown in the error message box and the loop
// goes on with the next event.
class TAppWindow {
 public:
  explicit TAppWindow(const std::string& title = "Tessaline");
  ~TAppWindow();
  TAppWindow(const TAppWindow&) = delete;
  TAppWindow& operator=(const TAppWindow&) = delete;

  void SetEventHandler(TAppEventHandler handler) { FOnEvent = std::move(handler); }
  // The frame loop's handler; an empty one stops frames (around the full-screen switch).
  void SetFrameHandler(TFrameHandler handler) { FOnFrame = std::move(handler); }
  // Without one, a frame is due on every refresh.
  void SetScheduleHandler(TScheduleHandler handler) { FOnSchedule = std::move(handler); }
  // Called whenever the loop wakes, before the events that woke it are dispatched and before the
  // schedule is asked, so that the game's clock can catch up with the time slept.
  void SetWakeHandler(TFrameHandler handler) { FOnWake = std::move(handler); }

  // Shows the window (it is created hidden, so that creation can load behind the start picture).
  void Show();
  void Hide();
  // Until Terminate(); the events still pending then are left unread. A hidden window still
  // wakes up now and then to look for a termination signal.
  void Run();
  // Dispatches a caught termination signal as a close request and every pending event, then
  // runs one frame (if a frame handler is set); stops
  // early once Terminate() has been called.
  void RunOnce();
  void Terminate() { FTerminated = true; }

  // The scene (800 x 600, the controls' layer already blended over it by the caller) uploaded to
  // the texture and shown letterboxed; the same pixels as last time are not drawn again unless
  // the window may have lost them; a caller that knows that nothing outside `within` changed
  // saves the comparison of the rest. ERangeError for another size.
  void Present(const TBitmap32& scene, const std::optional<TRect>& within = std::nullopt);
  // The last presented scene drawn again as the window shows it (bars included) and read back
  // without showing it; for checks of what the player sees.
  TBitmap32 Screenshot() const;

  // The pictures of cursor kinds 1 and 2, made into colour cursors where the system can.
  void SetColourCursors(const TCursorImage& kind1, const TCursorImage& kind2);
  // The picture that the desktop shows for the window (task bar, window switcher).
  void SetIcon(const TWindowIcon& icon);
  // 0 the system arrow, 1 "CURSOR_1", 2 "CURSOR_2"; a kind the system cannot show in colour, or
  // an unknown kind, shows the arrow.
  void SetCursor(std::uint8_t kind);

  // Full screen: a borderless window over the whole desktop with the scene scaled to fit. Leaving
  // it gives back an 800 x 600 client area, centred, with or without the border.
  void EnterFullScreen();
  void LeaveFullScreen(bool bordered);
  bool IsFullScreen() const;

  // Whether presents wait for the display (the renderer offers vsync).
  bool HasVsync() const { return FVsync; }
  // Where the scene lies in the window, in window coordinates (what the mouse reports).
  TRect SceneRect() const;

 private:
  struct TSdl;
  void Dispatch(const void* sdlEvent);
  void DispatchTermination();
  void WaitForNextFrame();
  std::uint32_t FrameDue();
  void Wake();
  bool Shown() const;

  std::unique_ptr<TSdl> FSdl;
  TAppEventHandler FOnEvent;
  TFrameHandler FOnFrame;
  TScheduleHandler FOnSchedule;
  TFrameHandler FOnWake;
  bool FVsync = false;
  bool FTerminated = false;
  // The last frame drew into the window (an unchanged scene is not drawn again).
  bool FPresented = false;
  // An event was dispatched since the last frame.
  bool FEventSeen = true;
  double FRefreshInterval = 1.0 / 60;
  double FLastFrameStart = 0;
};

// The start picture: a borderless window the size of the picture, centred on the screen, shown
// and painted at once, so that it stays while the main window loads; closed when destroyed.
class TVeryFirstSplash {
 public:
  explicit TVeryFirstSplash(const TBitmap32& picture);
  ~TVeryFirstSplash();
  TVeryFirstSplash(const TVeryFirstSplash&) = delete;
  TVeryFirstSplash& operator=(const TVeryFirstSplash&) = delete;

  // Paints the picture again (after the window was covered).
  void Paint();

 private:
  struct TSdl;
  std::unique_ptr<TSdl> FSdl;
};
