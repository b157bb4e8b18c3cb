// The picture control's one operation: showing the colours of a composed bitmap.
#include "platform/image_control.h"

#include <algorithm>

void TImage::ShowColours(const TBitmap32& source) {
  const int w = std::min(Picture.Width(), source.Width());
  const int h = std::min(Picture.Height(), source.Height());
  for (int y = 0; y < h; ++y) {
    const TColor32* from = source.PixelPtr(0, y);
    TColor32* to = Picture.PixelPtr(0, y);
    for (int x = 0; x < w; ++x) to[x] = from[x] | 0xFF000000u;
  }
}
