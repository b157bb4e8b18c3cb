// Message boxes through SDL, or into a record for tests, and the error guard of the loop.
#include "platform/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <exception>

#include "platform/cp1252.h"

namespace {

bool gRecording = false;

std::vector<TRecordedMessageBox>& Recorded() {
  static std::vector<TRecordedMessageBox> boxes;
  return boxes;
}

Uint32 FlagsOf(TMessageIcon icon) {
  switch (icon) {
    case TMessageIcon::Error: return SDL_MESSAGEBOX_ERROR;
    case TMessageIcon::Warning: return SDL_MESSAGEBOX_WARNING;
    case TMessageIcon::Information: return SDL_MESSAGEBOX_INFORMATION;
  }
  return SDL_MESSAGEBOX_ERROR;
}

}  // namespace

void ShowMessageBox(TMessageIcon icon, std::string_view title, std::string_view text) {
  if (gRecording) {
    Recorded().push_back({icon, std::string(title), std::string(text)});
    return;
  }
  const std::string utf8Title = Cp1252ToUtf8(title), utf8Text = Cp1252ToUtf8(text);
  // The window with the keyboard is the main window whenever the game runs.
  if (SDL_ShowSimpleMessageBox(FlagsOf(icon), utf8Title.c_str(), utf8Text.c_str(),
                               SDL_GetKeyboardFocus()) != 0) {
    // No box can be shown (no display): the terminal is the last place left to tell.
    std::fprintf(stderr, "%s: %s\n", utf8Title.c_str(), utf8Text.c_str());
  }
}

void RecordMessageBoxes(bool on) { gRecording = on; }
const std::vector<TRecordedMessageBox>& RecordedMessageBoxes() { return Recorded(); }
void ClearRecordedMessageBoxes() { Recorded().clear(); }

bool RunGuarded(const std::function<void()>& action) {
  try {
    action();
    return true;
  } catch (const std::exception& error) {  // EPlatformError is one of these
    ShowMessageBox(TMessageIcon::Error, "Tessaline", error.what());
    return false;
  }
}
