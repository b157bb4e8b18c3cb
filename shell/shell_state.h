// The shell's program-wide values: the input state between frames. The session values that the
// menu pages share with the shell live in menus/menu_state.h.
#pragma once

#include <optional>

// The input state between frames (ButtonPressed and HoveredButton live with the panel drawing).
inline bool ClickTaken = false;   // the current press has triggered an on-screen button
inline bool InfoKeyHeld = false;  // the I key is down: the frame-rate overlay shows
// A quick click can be released before any frame has looked at it; its release then waits for
// the end of the next frame, so that the on-screen buttons still see the press.
inline bool PressUnseen = false;  // no frame has run since the press
inline bool ReleaseDue = false;   // the press was released while still unseen

// A window mode given on the command line for this start, and the one the settings file held:
// FIRSTINT.CFG keeps the stored mode unless the player changes the mode while playing.
inline std::optional<bool> FullScreenForThisStart;
inline bool FullScreenStored = true;

// Every value above back to its start value.
void ResetShellState();
