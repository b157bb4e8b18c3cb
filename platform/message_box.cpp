// Message boxes in the game's own window and loop, or into a record for tests, and the error
// guard of the loop.
#include "platform/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <exception>
#include <string_view>

#include "platform/app_window.h"
#include "platform/cp1252.h"
#include "platform/message_window.h"

namespace {

bool gRecording = false;

std::vector<TRecordedMessageBox>& Recorded() {
  static std::vector<TRecordedMessageBox> boxes;
  return boxes;
}

// A box needs a display that a person looks at; the dummy driver has none.
bool CanShowBoxes() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return SDL_WasInit(SDL_INIT_VIDEO) != 0 && driver != nullptr &&
         std::string_view(driver) != "dummy";
}

}  // namespace

void ShowMessageBox(TMessageIcon icon, std::string_view title, std::string_view text) {
  if (gRecording) {
    Recorded().push_back({icon, std::string(title), std::string(text)});
    return;
  }
  // The terminal keeps every message, also those no box can show: before a window exists, or
  // once the game is told to end, when nothing may wait for a click.
  std::fprintf(stderr, "%s: %s\n", Cp1252ToUtf8(title).c_str(), Cp1252ToUtf8(text).c_str());
  if (TerminationRequested() || !CanShowBoxes()) return;
  RunMessageWindow(icon, title, text);
}

void ShowErrorMessage(TMessageIcon icon, std::string_view utf8Message) {
  ShowMessageBox(icon, "Tessaline", Utf8ToCp1252Each(utf8Message, "?"));
}

void RecordMessageBoxes(bool on) { gRecording = on; }
const std::vector<TRecordedMessageBox>& RecordedMessageBoxes() { return Recorded(); }
void ClearRecordedMessageBoxes() { Recorded().clear(); }

bool RunGuarded(const std::function<void()>& action) {
  try {
    action();
    return true;
  } catch (const std::exception& error) {  // EPlatformError is one of these
    ShowErrorMessage(TMessageIcon::Error, error.what());
    return false;
  }
}
