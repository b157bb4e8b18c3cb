// When the next frame is due: the loop sleeps until then unless input comes first, so a still
// screen makes no frames, the clock alone one a second, and an animation one per refresh.
#pragma once

#include <cstdint>

#include "platform/scene_output.h"

// GameEndedAt once the end prompt has been shown; it never passes the 5000 ms test again.
constexpr std::uint32_t kEndPromptShown = 4294960000u;
constexpr std::uint32_t kEndPromptDelay = 5000;
// The name field's caret: on and off for this long each.
constexpr std::uint32_t kCaretPhaseMs = 300;

// Milliseconds of GameClock from now (or kFrameEveryRefresh, kNoFrameDue) until the next frame
// changes what is shown or a timed rule acts (clock seconds, automatic hint, stuck warning, the
// no-move check, the end prompt, the caret), read from the game, drawing, menu and input state as
// the last frame left them.
std::uint32_t NextFrameDue();
