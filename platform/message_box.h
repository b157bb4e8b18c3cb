// The platform's message boxes (drawn by the game itself, platform/message_window.h), with a
// recording stand-in for tests, and the guard that reports an error of an event handler or a
// frame and lets the program go on.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class TMessageIcon : std::uint8_t { Error, Warning, Information };

// A modal box with one OK button centred on the main window (if there is one), its text also
// written to stderr. No box waits once a termination signal came, or where no display is. Title
// and text are Windows-1252, as every text inside the program.
void ShowMessageBox(TMessageIcon icon, std::string_view title, std::string_view text);

// The program's error messages are UTF-8, as they quote names the way the disk stores them and
// take the system's own texts; this shows one in a box titled "Tessaline", characters that
// Windows-1252 lacks as "?".
void ShowErrorMessage(TMessageIcon icon, std::string_view utf8Message);

// Tests switch recording on: boxes are then kept here instead of shown.
struct TRecordedMessageBox {
  TMessageIcon Icon;
  std::string Title, Text;
};
void RecordMessageBoxes(bool on);
const std::vector<TRecordedMessageBox>& RecordedMessageBoxes();
void ClearRecordedMessageBoxes();

// Runs the action; an EPlatformError or std::exception is shown in an error box titled
// "Tessaline" with its message, and false returned. Other exceptions pass.
bool RunGuarded(const std::function<void()>& action);
