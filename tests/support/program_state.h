// Every program-wide value back to its start value, through each folder's own reset: what a
// fresh process starts with, for the fixtures of the whole program.
#pragma once

#include "game/game.h"
#include "menus/menu_state.h"
#include "render/render_state.h"
#include "shell/shell_state.h"
#include "sound/effects_music.h"

inline void ResetProgramState() {
  ResetGameState();
  ResetRenderState();
  ResetSoundState();
  ResetMenuState();
  ResetShellState();
}
