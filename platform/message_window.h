// The message box the game draws itself: a small window of its own over the game's window, run
// inside the game's process and event loop, so that a close request or a termination signal
// ends it and the game can go on to its close sequence.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/bitmap32.h"
#include "platform/fonts.h"
#include "platform/message_box.h"

// The text cut into lines no wider than maxWidth: at its line breaks (CR LF or LF), then between
// words, and inside a word that is wider on its own. At most maxLines lines; the last one then
// ends in "..." to show that the text goes on.
std::vector<std::string> WrapMessageText(std::string_view text, const TFont& font, int maxWidth,
                                         std::size_t maxLines);

// Where a box of the given size goes: centred on the owner window when there is one (an empty
// owner means none), else on the display, and kept inside the display.
TPoint PlaceMessageBox(const TRect& owner, int width, int height, const TRect& display);

// Shows the box and waits until OK, Enter, Escape or Space closes it, or its window's close
// button, or a close request of another window (handed back to the queue for the game's loop),
// or a termination signal (left pending for the game's loop). False when no box can be shown.
bool RunMessageWindow(TMessageIcon icon, std::string_view title, std::string_view text);
