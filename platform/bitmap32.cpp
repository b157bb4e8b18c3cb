// The 32-bit picture: sizing, clearing, and the clipped opaque and blended rectangle copies.
#include "platform/bitmap32.h"

#include <emmintrin.h>

#include <algorithm>

#include "platform/blend_row.h"
#include "platform/checked.h"

// Rectangles that do not meet come out with crossed edges: {0,0,10,10} and {20,0,30,10} give Left
// 20 and Right 10. Those collapse to {0,0,0,0}, so a caller's row loop runs zero times and never
// sees a negative width.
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
  // A fresh vector, unlike resize, zeroes every pixel and releases the old capacity. Pointers
  // taken earlier from Bits or PixelPtr dangle afterwards.
  FPixels =
      std::vector<TColor32>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
}

void TBitmap32::Clear(TColor32 colour) { std::fill(FPixels.begin(), FPixels.end(), colour); }

namespace {

void CopyRow(TColor32* __restrict dst, const TColor32* __restrict src, int count) {
  std::copy(src, src + count, dst);
}

// Four pixels at a time, the x86-64 baseline.
struct TSse2Lanes {
  using V = __m128i;
  static constexpr int kPixels = 4;
  static V Load(const TColor32* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
  static void Store(TColor32* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
  static V Set16(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
  static V Set32(std::uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
  static V And(V a, V b) { return _mm_and_si128(a, b); }
  static V Or(V a, V b) { return _mm_or_si128(a, b); }
  static V Low(V v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
  static V High(V v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }
  // The pack saturates to 0..255, but Div255Lanes already leaves each lane at 255 or less, so
  // nothing is clamped.
  static V Narrow(V low, V high) { return _mm_packus_epi16(low, high); }
  static V Add(V a, V b) { return _mm_add_epi16(a, b); }
  static V Sub(V a, V b) { return _mm_sub_epi16(a, b); }
  // Keeping the low 16 bits is enough: the largest product, 255 x 255 = 65025, fits an unsigned
  // lane.
  static V Mul(V a, V b) { return _mm_mullo_epi16(a, b); }
  // The shift must be logical, since sums above 32767 would count as negative in an arithmetic
  // one.
  static V ShiftRight8(V v) { return _mm_srli_epi16(v, 8); }
  // Selector 0xFF copies lane 3, the alpha, over all four lanes of its pixel.
  static V AlphaLanes(V v) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF); }
  static bool AllEqual(V a, V b) { return _mm_movemask_epi8(_mm_cmpeq_epi32(a, b)) == 0xFFFF; }
};

using TBlendBlocks = int (*)(TColor32* __restrict, const TColor32* __restrict, int, std::uint32_t);

TBlendBlocks BlocksFor(TBlendPath path) {
  return path == TBlendPath::Avx2 ? BlendBlocksAvx2 : BlendBlocks<TSse2Lanes>;
}

// Answers a reference, so that UseBlendPath can replace the function that every later BlendRow
// calls.
TBlendBlocks& ChosenBlocks() {
  static TBlendBlocks chosen = BlocksFor(BestBlendPath());
  return chosen;
}

// BlendPixel with the same early exits as the blocks: narrow cells are blended here alone.
TColor32 BlendOnePixel(TColor32 src, TColor32 dst, std::uint32_t master) {
  const std::uint8_t alpha = AlphaOf(src);
  // Both exits give exactly what BlendPixel would, with a = 0 or a = 255, and only save the
  // arithmetic.
  if (alpha == 0) return dst;
  if (alpha == 255 && master == 255) return src;
  return BlendPixel(src, dst, master);
}

void BlendRow(TColor32* __restrict dst, const TColor32* __restrict src, int count,
              std::uint32_t master) {
  // With AVX2 a row of 15 goes as 8, then 4, then 3 single pixels. With SSE2 this call already
  // takes 12 and the next one finds no whole block.
  int x = ChosenBlocks()(dst, src, count, master);
  // After blocks of eight, one block of four may be left.
  x += BlendBlocks<TSse2Lanes>(dst + x, src + x, count - x, master);
  for (; x < count; ++x) dst[x] = BlendOnePixel(src[x], dst[x], master);
}

}  // namespace

TBlendPath BestBlendPath() {
  static const TBlendPath best = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? TBlendPath::Avx2 : TBlendPath::Sse2;
  }();
  return best;
}

bool UseBlendPath(TBlendPath path) {
  // Relies on the enumerators running from the baseline up. A refused path leaves the current
  // choice as it was.
  if (path > BestBlendPath()) return false;
  ChosenBlocks() = BlocksFor(path);
  return true;
}

void TBitmap32::Draw(int dstX, int dstY, const TRect& srcRect, const TBitmap32& src) {
  // The one clipping rule: the source cut to its bitmap gives the destination rectangle, which is
  // cut to this bitmap; an empty result draws nothing.
  const TRect from = IntersectRect(srcRect, src.BoundsRect());
  // The shift is measured from the uncut srcRect, so pixels cut off at the left or top move the
  // destination too: Left -5 drawn at dstX 10 gives a shift of 15, and source column 0 lands on
  // column 15.
  const int shiftX = dstX - srcRect.Left, shiftY = dstY - srcRect.Top;
  const TRect to = IntersectRect(
      {from.Left + shiftX, from.Top + shiftY, from.Right + shiftX, from.Bottom + shiftY},
      BoundsRect());
  if (from.Empty() || to.Empty()) return;
  if (src.DrawMode == dmBlend && src.MasterAlpha == 0) return;
  const int count = to.Width();
  for (int y = to.Top; y < to.Bottom; ++y) {
    TColor32* d = PixelPtr(to.Left, y);
    // Undoing the shift stays inside src, because the destination lies within the shifted source
    // rectangle.
    const TColor32* s = src.PixelPtr(to.Left - shiftX, y - shiftY);
    if (src.DrawMode == dmOpaque) {
      CopyRow(d, s, count);
    } else {
      BlendRow(d, s, count, src.MasterAlpha);
    }
  }
}

void TBitmap32::FillRect(const TRect& rect, TColor32 colour) {
  // The empty result must be all zero here: with crossed left and right edges, std::fill would get
  // a reversed range.
  const TRect r = IntersectRect(rect, BoundsRect());
  for (int y = r.Top; y < r.Bottom; ++y)
    std::fill(PixelPtr(r.Left, y), PixelPtr(r.Right, y), colour);
}
