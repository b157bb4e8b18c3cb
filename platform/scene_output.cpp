// The changed rectangles of a scene, found row by row: a row's first and last differing pixel.
#include "platform/scene_output.h"

#include <algorithm>
#include <cstring>

std::vector<TRect> ChangedRects(const TBitmap32& before, const TBitmap32& now) {
  std::vector<TRect> rects;
  const int width = now.Width(), height = now.Height();
  for (int top = 0; top < height; top += kChangeBandRows) {
    const int bottom = std::min(height, top + kChangeBandRows);
    int left = width, right = 0, firstRow = bottom, lastRow = top;
    for (int y = top; y < bottom; ++y) {
      const TColor32* a = before.Bits() + static_cast<std::size_t>(y) * width;
      const TColor32* b = now.Bits() + static_cast<std::size_t>(y) * width;
      if (std::memcmp(a, b, static_cast<std::size_t>(width) * sizeof(TColor32)) == 0) continue;
      int first = 0, last = width;
      while (a[first] == b[first]) ++first;
      while (a[last - 1] == b[last - 1]) --last;
      left = std::min(left, first);
      right = std::max(right, last);
      firstRow = std::min(firstRow, y);
      lastRow = y + 1;
    }
    if (left < right) rects.push_back({left, firstRow, right, lastRow});
  }
  return rects;
}

void CopyRect(const TBitmap32& from, TBitmap32& into, const TRect& rect) {
  const int width = from.Width();
  for (int y = rect.Top; y < rect.Bottom; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * width + rect.Left;
    std::copy_n(from.Bits() + at, rect.Width(), into.Bits() + at);
  }
}
