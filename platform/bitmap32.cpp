// The 32-bit picture: sizing, clearing, and the clipped opaque and blended rectangle copies.
#include "platform/bitmap32.h"

#include <algorithm>

#include "platform/checked.h"

TRect IntersectRect(const TRect& a, const TRect& b) {
  const TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                std::min(a.Bottom, b.Bottom)};
  return r.Empty() ? TRect{} : r;
}

void TBitmap32::SetSize(int width, int height) {
  CheckedRange<int>(width, 0, kMaxBitmapSide, "bitmap width");
  CheckedRange<int>(height, 0, kMaxBitmapSide, "bitmap height");
  if (width == FWidth && height == FHeight) return;
  FWidth = width;
  FHeight = height;
  FPixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
}

void TBitmap32::Clear(TColor32 colour) { std::fill(FPixels.begin(), FPixels.end(), colour); }

namespace {

void CopyRow(TColor32* __restrict dst, const TColor32* __restrict src, int count) {
  std::copy(src, src + count, dst);
}

// Kept free of branches so that the compiler can vectorise it.
void BlendRow(TColor32* __restrict dst, const TColor32* __restrict src, int count,
              std::uint32_t master) {
  for (int x = 0; x < count; ++x) dst[x] = BlendPixel(src[x], dst[x], master);
}

}  // namespace

void TBitmap32::Draw(int dstX, int dstY, const TRect& srcRect, const TBitmap32& src) {
  // The one clipping rule: the source cut to its bitmap gives the destination rectangle, which is
  // cut to this bitmap; an empty result draws nothing.
  const TRect from = IntersectRect(srcRect, src.BoundsRect());
  const int shiftX = dstX - srcRect.Left, shiftY = dstY - srcRect.Top;
  const TRect to = IntersectRect(
      {from.Left + shiftX, from.Top + shiftY, from.Right + shiftX, from.Bottom + shiftY},
      BoundsRect());
  if (from.Empty() || to.Empty()) return;
  if (src.DrawMode == dmBlend && src.MasterAlpha == 0) return;
  const int count = to.Width();
  for (int y = to.Top; y < to.Bottom; ++y) {
    TColor32* d = PixelPtr(to.Left, y);
    const TColor32* s = src.PixelPtr(to.Left - shiftX, y - shiftY);
    if (src.DrawMode == dmOpaque) {
      CopyRow(d, s, count);
    } else {
      BlendRow(d, s, count, src.MasterAlpha);
    }
  }
}

void TBitmap32::FillRect(const TRect& rect, TColor32 colour) {
  const TRect r = IntersectRect(rect, BoundsRect());
  for (int y = r.Top; y < r.Bottom; ++y) std::fill(PixelPtr(r.Left, y), PixelPtr(r.Right, y), colour);
}
