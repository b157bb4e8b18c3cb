// u_CheckSystem2D's questions to the system, answered by SDL: colour depth, desktop size, the
// locale's language, the sound devices, the colour-cursor capability.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/bitmap32.h"

// All but LanguageNumberOfLocale and the folder need a TSdlSession.

// Bits per pixel of the desktop (a 32-bit pixel with 24 bits of colour counts as 32);
// ERangeError beyond 8 bits.
std::uint16_t GetColourDepth();
// The desktop's size in pixels; 0 x 0 when SDL cannot tell.
TPoint DesktopSize();
// The desktop is at least width x height, so full screen can show the scene at full size.
bool DisplayModeAvailable(int width, int height);
// The user's first preferred locale language ("de", "fr", ...) in lower case, or "".
std::string PreferredLanguage();
// "1" for German ("de", blanks around and letter case ignored), else "0".
std::string LanguageNumberOfLocale(std::string_view language);
std::string LocaleLanguageNumber();
// Sound output devices; -1 when the system cannot count them (opening the default may work).
int AudioDeviceCount();
bool SoundDeviceAvailable();
// 6, the code of a system with alpha cursors, when SDL can make colour cursors here; else -1.
std::int8_t GetWindowsVersionCode();
