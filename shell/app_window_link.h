// The platform's window for the shell's units, which also draw: platform/app_window.h and
// render/board_drawing.h both define kSceneWidth and kSceneHeight, so the window's pair is
// renamed here. Include the window only through this header.
#pragma once

#define kSceneWidth kWindowSceneWidth
#define kSceneHeight kWindowSceneHeight
#include "platform/app_window.h"
#undef kSceneWidth
#undef kSceneHeight
