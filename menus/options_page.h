// The options page (menu 10): its set-up shows the settings in force, and its actions preview a
// tile set on a board, cycle the tile style, and apply or drop the page's choices.
#pragma once

#include <cstdint>

#include "menus/menu_state.h"

// Start action 1: the set-up.
void RunOptionsStart(std::uint8_t code);
// 1 confirms, 2 cycles the tile style, 3 cancels; every other code leaves the settings alone.
void RunOptionsButton(std::uint8_t code);
// List codes 1 and 2 (tile sets, boards) and option code 10 (hover highlight) redraw the preview.
void RunOptionsList(std::uint8_t code);
void RunOptionsOption(std::uint8_t code);
