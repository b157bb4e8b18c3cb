// The game's two mouse cursors, drawn at build time and compiled into the program: 32 x 32
// pixels, 0xAARRGGBB rows from the top, hot spot at the top left.
#pragma once

#include "platform/cursor_image.h"

// "CURSOR_1", the 256-colour look: a few solid colours, every pixel opaque or clear.
extern const TCursorImage Cursor1Image;
// "CURSOR_2", 32-bit colour with soft edges and a soft shadow.
extern const TCursorImage Cursor2Image;
