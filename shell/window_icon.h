// The window's icon, drawn at build time with the desktop's icon set and compiled into the
// program: 64 x 64 pixels, 0xAARRGGBB rows from the top.
#pragma once

#include "platform/cursor_image.h"

extern const TWindowIcon WindowIconImage;
