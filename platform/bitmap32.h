// The program's 32-bit picture: ARGB pixels with direct access, opaque or blended drawing with a
// master opacity, and one clipping rule for every rectangle copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One pixel: alpha in the top byte, then red, green, blue.
using TColor32 = std::uint32_t;

constexpr TColor32 Color32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
  return (TColor32{a} << 24) | (TColor32{r} << 16) | (TColor32{g} << 8) | TColor32{b};
}
constexpr std::uint8_t AlphaOf(TColor32 c) { return static_cast<std::uint8_t>(c >> 24); }
constexpr std::uint8_t RedOf(TColor32 c) { return static_cast<std::uint8_t>(c >> 16); }
constexpr std::uint8_t GreenOf(TColor32 c) { return static_cast<std::uint8_t>(c >> 8); }
constexpr std::uint8_t BlueOf(TColor32 c) { return static_cast<std::uint8_t>(c); }

constexpr TColor32 clBlack32 = Color32(0, 0, 0);

struct TPoint {
  int X = 0, Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Left and top inside, right and bottom outside.
struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool Empty() const { return Right <= Left || Bottom <= Top; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

TRect IntersectRect(const TRect& a, const TRect& b);

// How a bitmap is drawn onto another: copied as it is, or blended by its alpha times MasterAlpha.
enum TDrawMode : std::uint8_t { dmOpaque, dmBlend };

// t / 255 rounded to the nearest integer, exact for t in 0..255 x 255.
constexpr std::uint32_t Div255(std::uint32_t t) {
  t += 128;
  return (t + (t >> 8)) >> 8;
}
constexpr std::uint32_t MulDiv255(std::uint32_t a, std::uint32_t b) { return Div255(a * b); }

// src over dst at the opacity a = round(alpha x master / 255). Each colour channel becomes
// round((s x a + d x (255 - a)) / 255), as over an opaque background; the alpha becomes
// a + round(dst alpha x (255 - a) / 255), so an opaque destination stays opaque.
constexpr TColor32 BlendPixel(TColor32 src, TColor32 dst, std::uint32_t master) {
  const std::uint32_t a = MulDiv255(AlphaOf(src), master);
  const std::uint32_t na = 255 - a;
  const std::uint32_t r = Div255(RedOf(src) * a + RedOf(dst) * na);
  const std::uint32_t g = Div255(GreenOf(src) * a + GreenOf(dst) * na);
  const std::uint32_t b = Div255(BlueOf(src) * a + BlueOf(dst) * na);
  const std::uint32_t outA = a + MulDiv255(AlphaOf(dst), na);
  return (outA << 24) | (r << 16) | (g << 8) | b;
}

// The instruction sets of the blended row copy, from the baseline up. Draw uses the best the
// processor has, decided once; UseBlendPath picks a lower one, for tests, or answers false.
enum class TBlendPath : std::uint8_t { Sse2, Avx2 };
TBlendPath BestBlendPath();
bool UseBlendPath(TBlendPath path);

class TBitmap32 {
 public:
  TBitmap32() = default;
  TBitmap32(int width, int height) { SetSize(width, height); }

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  bool Empty() const { return FWidth == 0 || FHeight == 0; }
  TRect BoundsRect() const { return {0, 0, FWidth, FHeight}; }
  // The memory the pixels hold.
  std::size_t PixelBytes() const { return FPixels.capacity() * sizeof(TColor32); }

  // A changed size gives fresh pixels, all 0 (transparent black), and keeps no memory beyond
  // them: SetSize(0, 0) gives all of it back. The same size keeps the pixels.
  // ERangeError for a negative or absurd size.
  void SetSize(int width, int height);
  void Clear(TColor32 colour = clBlack32);

  TColor32* Bits() { return FPixels.data(); }
  const TColor32* Bits() const { return FPixels.data(); }
  // Rows run top to bottom, Width() pixels each, no padding.
  TColor32* PixelPtr(int x, int y) { return FPixels.data() + Index(x, y); }
  const TColor32* PixelPtr(int x, int y) const { return FPixels.data() + Index(x, y); }
  TColor32 Pixel(int x, int y) const { return FPixels[Index(x, y)]; }
  void SetPixel(int x, int y, TColor32 c) { FPixels[Index(x, y)] = c; }

  TDrawMode DrawMode = dmOpaque;
  std::uint8_t MasterAlpha = 255;

  // Draws srcRect of src with its top left at (dstX, dstY), in src's DrawMode and MasterAlpha.
  // The source rectangle is cut to src, the destination to this bitmap; nothing else is touched.
  // src must be another bitmap (rows are copied without regard to overlap).
  void Draw(int dstX, int dstY, const TRect& srcRect, const TBitmap32& src);
  void Draw(int dstX, int dstY, const TBitmap32& src) { Draw(dstX, dstY, src.BoundsRect(), src); }

  // Sets every pixel of the rectangle (cut to the bitmap) to the colour.
  void FillRect(const TRect& rect, TColor32 colour);

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(FWidth) +
           static_cast<std::size_t>(x);
  }

  int FWidth = 0, FHeight = 0;
  std::vector<TColor32> FPixels;
};

// The largest width or height a bitmap may have, and the most pixels a decoded picture may have;
// picture files beyond them are refused as damaged.
constexpr int kMaxBitmapSide = 16384;
constexpr long long kMaxPicturePixels = 1LL << 24;
