// TMainForm: the main window's creation, the frame loop over the screen modes, the mouse and
// keyboard handlers, and the transitions the player triggers (pause, menu, full screen, quit).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "controls/print_dialog.h"
#include "controls/skin_form.h"
#include "menus/menu_panel.h"
#include "platform/app_window.h"
#include "platform/bitmap32.h"
#include "platform/hi_timer.h"
#include "shell/frame_schedule.h"
#include "shell/shell_state.h"

class TMainForm {
 public:
  // Creates the controls and runs the creation handler; the window is left hidden. The timer
  // reads `clock` (tests give a clock of their own).
  TMainForm(TAppWindow& window, const TTimeSource& clock = SystemTimeSource());
  ~TMainForm();
  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;

  // One frame: the steps of the current ScreenMode, the caret, the presented picture and the
  // clock advanced by the frame's measured duration.
  void FrameLoop();
  // The game's clock brought up to the time since the last frame, so that input and the frame
  // schedule after a sleep see the present; the frame still advances it by its whole interval.
  void CatchUpClock();
  // When the next frame is due: the frame schedule, the menu's tooltip and repaints.
  std::uint32_t FrameDue() const;
  // The window's events: the menu's controls take mouse input where they lie.
  void HandleEvent(const TAppEvent& event);

  void SceneMouseDown();
  void SceneMouseMove(int x, int y);
  void SceneMouseUp();
  void FormKeyDown(int key);
  void FormKeyUp(int key);
  void HandleButtonBar();

  void TogglePause();
  void PauseGame();
  void ResumeGame();
  void ToggleMenu(bool nameEntry);
  // Applies FullScreen, after flipping it when toggle is set.
  void SwitchFullScreen(bool toggle);
  void ToggleFullScreen() { SwitchFullScreen(true); }
  // The window's close request: unstored favourites and a typed name are taken over, then
  // ShutDown.
  void FormCloseQuery();
  // Writes the settings, the favourites and the last game (a file that fails is reported and
  // the others are still written), releases everything and ends the loop; runs once.
  void ShutDown();

  void ApplyCursor(std::uint8_t kind);
  bool ShutDownDone() const { return FShutDown; }

  TSkinForm Controls;
  TMenuPanel Menu;
  TbsSkinSmallPrintDialog PrintDialog1;
  THiTimer HiTimer;

 private:
  void FormCreate();
  void ConnectHooks();
  void InstallFrameLoop();
  // The print dialog for the whole manual as one job.
  void PrintManual();
  void ApplySkinFont();
  void PlayingStep();
  void PausedStep();
  void ReshufflingStep();
  void GameOverStep();
  void NameCaretStep();
  void PresentScene();
  bool PauseAllowed() const;
  void PlayKey(int key);
  bool NameEditingActive() const;
  void NameEntryKey(int key);
  void NameTextInput(const std::string& cp1252, bool lost);
  void AcceptName();
  void RunButtonCommand(int button);

  TAppWindow& FWindow;
  TBitmap32 FLayer, FPresented;
  bool FShutDown = false;
  // Milliseconds CatchUpClock has added since the last frame's tick.
  std::uint32_t FCaughtUpMs = 0;
  bool FInputSinceFrame = false;
};
