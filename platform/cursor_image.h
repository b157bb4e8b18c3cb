// A picture that the window makes into a colour mouse cursor: 0xAARRGGBB rows from the top.
#pragma once

#include <cstdint>

struct TCursorImage {
  int Width, Height, HotX, HotY;
  const std::uint32_t* Pixels;
};
