// The start-up order: command line, probes, seed, data and player's folders with the lock,
// language, completeness, start picture, main window, loop. An error before the loop ends it.
#include "shell/WhileLoadingForm.h"

#include <cstdio>
#include <exception>
#include <string>

#include "game/game.h"
#include "menus/menu_state.h"
#include "menus/texts.h"
#include "platform/data_folder.h"
#include "platform/message_box.h"
#include "platform/number_text.h"
#include "platform/random.h"
#include "render/assets.h"
#include "render/pictures.h"
#include "shell/MainUnit.h"
#include "shell/cursor_images.h"
#include "shell/settings.h"
#include "shell/start_folders.h"
#include "shell/u_CheckSystem2D.h"
#include "shell/window_icon.h"

namespace {

// The locale decides only when no language line could be taken from the first settings file; a
// stored language wins.
void SettleLanguage(const TCommandLine& options) {
  if (!ReadFirstSettings()) {
    LanguageNumber = ParseNumber<std::uint8_t>(LocaleLanguageNumber(), 0, 1, "locale language");
  }
  // This comes after the read because GiveFullScreenForThisStart keeps the current FullScreen as
  // the value to store. With windowed mode on file and --fullscreen given, the game runs full
  // screen while WriteFirstSettings still writes windowed; called earlier, it would keep the
  // default true instead.
  if (options.FullScreen) GiveFullScreenForThisStart(*options.FullScreen);
}

void ReportIncompleteInstallation(const std::string& fault) {
  ShowMessageBox(TMessageIcon::Error, "Tessaline",
                 TextLine(0) + "\r\n" + TextLine(1) + "\r\n\r\n" + fault);
}

}  // namespace

std::unique_ptr<TPlayerLock> PrepareStartUp(const TCommandLine& options) {
  WindowsVersionCode = GetWindowsVersionCode();
  ColourDepth = GetColourDepth();
  // These defaults go in before the settings are read, since a line that is missing or refused
  // leaves its variable untouched.
  LanguageNumber = 0;
  FullScreen = true;
  WindowHasBorder = true;
  Randomize();
  // Settings files report their damaged lines before any window exists.
  Hooks.ReportError = [](const std::string& message) {
    ShowErrorMessage(TMessageIcon::Warning, message);
  };
  std::unique_ptr<TPlayerLock> lock = EnterFolders(options.DataFolder);
  if (!lock) return nullptr;
  SettleLanguage(options);
  LoadTexts(true);
  const std::string fault = FileListFault();
  if (fault.empty()) return lock;
  ReportIncompleteInstallation(fault);
  // The local lock is destroyed on this return, so it is held until the message call has come
  // back.
  return nullptr;
}

std::unique_ptr<TBitmap32> LoadStartPicture() {
  const std::string localised = "Splash\\Start-l" + std::to_string(LanguageNumber) + ".Q7G";
  std::unique_ptr<TBitmap32> picture;
  // For LanguageNumber 1 this tries Splash\Start-l1.Q7G first.
  LoadImageFile(DataFileExists(localised) ? localised : "Splash\\Start.Q7G", picture, false, false);
  return picture;
}

int RunTessaline(std::span<const std::string_view> arguments) {
  TCommandLine options;
  try {
    options = ParseCommandLine(arguments);
  } catch (const ECommandLineError& error) {
    std::fprintf(stderr, "tessaline: %s\n\n%s", error.what(), UsageText().c_str());
    return 2;
  }
  // Answered before the SDL session exists, so neither option opens a window or takes the lock;
  // help wins when both are given.
  if (options.Help || options.Version) {
    std::fputs((options.Help ? UsageText() : VersionText()).c_str(), stdout);
    return 0;
  }
  try {
    CatchTerminationSignals();
    // The order of these locals matters: they are destroyed in reverse, so the form goes before
    // the window it refers to, and the lock outlives both but not the session.
    TSdlSession session;
    const std::unique_ptr<TPlayerLock> lock = PrepareStartUp(options);
    if (!lock) return 1;
    auto splash = std::make_unique<TVeryFirstSplash>(*LoadStartPicture());
    TAppWindow window("Tessaline");
    window.SetColourCursors(Cursor1Image, Cursor2Image);
    window.SetIcon(WindowIconImage);
    TMainForm form(window);
    // The handler holds the form by reference, so it can be set only once the form exists.
    window.SetEventHandler([&form](const TAppEvent& event) { form.HandleEvent(event); });
    // The start picture stays until the first frame covers it: no black between the two.
    window.Show();
    window.RunOnce();
    splash.reset();
    window.Run();
    return 0;
  } catch (const std::exception& error) {
    // Unwinding has already destroyed the form, the window, the lock and the session when this
    // message is shown.
    ShowErrorMessage(TMessageIcon::Error, error.what());
    return 1;
  }
}
