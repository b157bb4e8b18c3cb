// Pictures compiled into the program that the window takes: a colour mouse cursor and the
// window's icon, 0xAARRGGBB rows from the top.
#pragma once

#include <cstdint>

struct TCursorImage {
  int Width, Height, HotX, HotY;
  const std::uint32_t* Pixels;
};

struct TWindowIcon {
  int Width, Height;
  const std::uint32_t* Pixels;
};
