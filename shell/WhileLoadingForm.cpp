// The start-up order: probes, seed, data folder, language, completeness, start picture, main
// window, loop. An error before the loop runs is shown and ends the program.
#include "shell/WhileLoadingForm.h"

#include <exception>
#include <filesystem>
#include <string>

#include "game/game.h"
#include "menus/menu_state.h"
#include "menus/texts.h"
#include "platform/data_folder.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "platform/number_text.h"
#include "platform/random.h"
#include "render/assets.h"
#include "render/pictures.h"
#include "shell/MainUnit.h"
#include "shell/settings.h"
#include "shell/u_CheckSystem2D.h"
#include "shell/cursor_images.h"

namespace {

void EnterDataFolder() {
  const std::filesystem::path folder = ExecutableDataFolder();
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    throw EFileOpenError("cannot enter the data folder '" + folder.string() + "'");
  }
  SetDataFolder(folder);
  RemoveStaleWriteTemporaries();
}

void SettleLanguage() {
  if (!ReadFirstSettings()) {
    LanguageNumber = ParseNumber<std::uint8_t>(LocaleLanguageNumber(), 0, 1, "locale language");
  }
}

void ReportIncompleteInstallation(const std::string& fault) {
  ShowMessageBox(TMessageIcon::Error, "Tessaline",
                 TextLine(0) + "\r\n" + TextLine(1) + "\r\n\r\n" + fault);
}

}  // namespace

bool PrepareStartUp() {
  WindowsVersionCode = GetWindowsVersionCode();
  ColourDepth = GetColourDepth();
  LanguageNumber = 0;
  FullScreen = true;
  WindowHasBorder = true;
  Randomize();
  // Settings files report their damaged lines before any window exists.
  Hooks.ReportError = [](const std::string& message) {
    ShowMessageBox(TMessageIcon::Warning, "Tessaline", message);
  };
  EnterDataFolder();
  SettleLanguage();
  LoadTexts(true);
  const std::string fault = FileListFault();
  if (fault.empty()) return true;
  ReportIncompleteInstallation(fault);
  return false;
}

std::unique_ptr<TBitmap32> LoadStartPicture() {
  const std::string localised = "Splash\\Start-l" + std::to_string(LanguageNumber) + ".Q7G";
  std::unique_ptr<TBitmap32> picture;
  LoadImageFile(DataFileExists(localised) ? localised : "Splash\\Start.Q7G", picture, false, false);
  return picture;
}

int RunTessaline() {
  try {
    CatchTerminationSignals();
    TSdlSession session;
    if (!PrepareStartUp()) return 1;
    auto splash = std::make_unique<TVeryFirstSplash>(*LoadStartPicture());
    TAppWindow window("Tessaline");
    window.SetColourCursors(Cursor1Image, Cursor2Image);
    TMainForm form(window);
    window.SetEventHandler([&form](const TAppEvent& event) { form.HandleEvent(event); });
    splash.reset();
    window.Show();
    window.Run();
    return 0;
  } catch (const std::exception& error) {
    ShowMessageBox(TMessageIcon::Error, "Tessaline", error.what());
    return 1;
  }
}
