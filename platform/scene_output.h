// What of the scene reaches the window: the rectangles that changed since the last present.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/bitmap32.h"

// A frame handler's answer to when the next frame is due, in milliseconds from now.
constexpr std::uint32_t kFrameEveryRefresh = 0;  // something moves: at the display's rate
constexpr std::uint32_t kNoFrameDue = 0xFFFFFFFFu;  // only input brings the next frame

// Rows are compared in bands of this height; each band with a change gives one rectangle.
constexpr int kChangeBandRows = 16;

// The rectangles, top to bottom, that cover every pixel in which `now` differs from `before`
// (both of one size); empty when nothing changed.
std::vector<TRect> ChangedRects(const TBitmap32& before, const TBitmap32& now);
// The pixels of `rect` from `from` into `into` (both of one size).
void CopyRect(const TBitmap32& from, TBitmap32& into, const TRect& rect);
