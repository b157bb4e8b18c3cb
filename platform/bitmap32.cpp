// The 32-bit picture: sizing, clearing, and the clipped opaque and blended rectangle copies.
#include "platform/bitmap32.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// Div255 on eight 16-bit lanes; every intermediate of the blend fits in 16 bits.
__m128i Div255Lanes(__m128i t) {
  t = _mm_add_epi16(t, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// BlendPixel on two pixels widened to 16-bit lanes (B, G, R, A each). The source alpha lane is
// taken as 255, since round((255 x a + d x (255 - a)) / 255) = a + round(d x (255 - a) / 255).
__m128i BlendLanes(__m128i s, __m128i d, __m128i master) {
  __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
  a = Div255Lanes(_mm_mullo_epi16(a, master));
  const __m128i na = _mm_sub_epi16(_mm_set1_epi16(255), a);
  s = _mm_or_si128(s, _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
  return Div255Lanes(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, na)));
}
#endif

void BlendRow(TColor32* __restrict dst, const TColor32* __restrict src, int count,
              std::uint32_t master) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i lanesMaster = _mm_set1_epi16(static_cast<short>(master));
  const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; x + 4 <= count; x += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
    // Tile pictures are mostly fully transparent around and fully opaque inside.
    const __m128i alpha = _mm_and_si128(s, alphaBits);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) continue;
    if (master == 255 && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaBits)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), s);
      continue;
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
    const __m128i low = BlendLanes(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), lanesMaster);
    const __m128i high = BlendLanes(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), lanesMaster);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_packus_epi16(low, high));
  }
#endif
  for (; x < count; ++x) dst[x] = BlendPixel(src[x], dst[x], master);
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
