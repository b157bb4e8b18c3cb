// The application shell's program-wide values: what start-up probed, the window mode, the cursor
// and the menu panel's state. LanguageNumber and HoverHighlight live in render/, the animation
// flags in the game model, MusicVolume and the sound flags in sound/.
#pragma once

#include <cstdint>

// Start-up probes and the window mode.
inline std::int8_t WindowsVersionCode = -1;  // -1: unknown, treated as an older system
inline std::uint16_t ColourDepth = 0;
inline bool FullScreen = true;
inline bool WindowHasBorder = true;
inline bool FullScreenModeAvailable = false;

// 0 the system cursor, 1 "CURSOR_1", 2 "CURSOR_2" (the alpha cursor).
inline std::uint8_t CursorKind = 0;

// The menu panel is shown; it was opened over a paused game.
inline bool MenuOpen = false;
inline bool MenuOpenedWhilePaused = false;
