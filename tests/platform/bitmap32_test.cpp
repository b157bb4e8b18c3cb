// Tests of TBitmap32: the blend to the byte, master alpha, opaque copies and the one clipping rule.
#include "platform/bitmap32.h"

#include <gtest/gtest.h>

#include <iterator>
#include <ostream>

#include "platform/errors.h"
#include "tests/support/picture_fixture.h"

TEST(BitmapBlend, Div255RoundsToNearestForEveryProduct) {
  for (std::uint32_t t = 0; t <= 255 * 255; ++t) {
    ASSERT_EQ(Div255(t), (t * 2 + 255) / 510) << t;
  }
}

struct TBlendCase {
  TColor32 Src;
  std::uint8_t Master;
  TColor32 Dst, Expected;
};
void PrintTo(const TBlendCase& c, std::ostream* os) {
  *os << std::hex << c.Src << " at " << std::dec << int{c.Master} << " over " << std::hex << c.Dst;
}

class BitmapBlendTable : public ::testing::TestWithParam<TBlendCase> {};

TEST_P(BitmapBlendTable, DrawGivesTheExactBytes) {
  const TBlendCase& c = GetParam();
  TBitmap32 src = SolidBitmap(2, 1, c.Src), dst = SolidBitmap(2, 1, c.Dst);
  src.DrawMode = dmBlend;
  src.MasterAlpha = c.Master;
  dst.Draw(0, 0, src);
  EXPECT_EQ(dst.Pixel(0, 0), c.Expected);
  EXPECT_EQ(dst.Pixel(1, 0), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BitmapBlendTable,
    ::testing::Values(
        // Opacity 128: 255 x 128 / 255 and 255 x 127 / 255.
        TBlendCase{Color32(255, 0, 0, 128), 255, Color32(0, 0, 255), Color32(128, 0, 127)},
        // Master alpha alone has the same effect as the pixel's alpha.
        TBlendCase{Color32(255, 0, 0, 255), 128, Color32(0, 0, 255), Color32(128, 0, 127)},
        // Both: round(128 x 128 / 255) = 64.
        TBlendCase{Color32(255, 0, 0, 128), 128, Color32(0, 0, 255), Color32(64, 0, 191)},
        // A fade at opacity 155: round(32000 / 255), round(17500 / 255), round(10750 / 255).
        TBlendCase{Color32(200, 100, 50), 155, Color32(10, 20, 30), Color32(125, 69, 42)},
        TBlendCase{Color32(1, 2, 3, 0), 255, Color32(9, 8, 7), Color32(9, 8, 7)},
        TBlendCase{Color32(1, 2, 3, 255), 255, Color32(9, 8, 7), Color32(1, 2, 3)},
        TBlendCase{Color32(1, 2, 3, 255), 0, Color32(9, 8, 7), Color32(9, 8, 7)},
        // A transparent destination takes the source's opacity as its alpha.
        TBlendCase{Color32(200, 0, 0, 128), 255, Color32(0, 0, 0, 0), Color32(100, 0, 0, 128)}));

// The row blend works several pixels at a time, in each instruction set the processor has, and
// skips runs that are fully transparent or fully opaque; every pixel of every width must still be
// the per-pixel result. Each row mixes such runs with random alphas in its own pattern of fours.
TEST(BitmapBlend, RowsOfAnyWidthMatchThePixelFormula) {
  std::uint32_t state = 12345;
  auto next = [&state] { return state = state * 1664525u + 1013904223u; };
  constexpr int kRandom = -1;
  constexpr int kRowAlphas[][2] = {{kRandom, kRandom}, {0, kRandom}, {kRandom, 0}, {255, kRandom},
                                   {kRandom, 255},     {0, 0},       {255, 255},   {0, 255}};
  constexpr int kRows = static_cast<int>(std::size(kRowAlphas));
  for (TBlendPath path : {TBlendPath::Sse2, TBlendPath::Avx2}) {
    if (!UseBlendPath(path)) continue;
    for (int width = 1; width <= 35; ++width) {
      for (std::uint32_t master : {0u, 1u, 77u, 254u, 255u}) {
        TBitmap32 src(width, kRows), dst(width, kRows);
        for (int y = 0; y < kRows; ++y) {
          for (int x = 0; x < width; ++x) {
            const int alpha = kRowAlphas[y][x / 4 % 2];
            const TColor32 pixel = next();
            const TColor32 rgb = pixel & 0xFFFFFFu;
            src.SetPixel(x, y, alpha == kRandom ? pixel : rgb | TColor32(alpha) << 24);
            dst.SetPixel(x, y, next());
          }
        }
        TBitmap32 expected = dst;
        for (int y = 0; y < kRows; ++y) {
          for (int x = 0; x < width; ++x)
            expected.SetPixel(x, y, BlendPixel(src.Pixel(x, y), dst.Pixel(x, y), master));
        }
        src.DrawMode = dmBlend;
        src.MasterAlpha = static_cast<std::uint8_t>(master);
        dst.Draw(0, 0, src);
        for (int y = 0; y < kRows; ++y) {
          for (int x = 0; x < width; ++x) {
            ASSERT_EQ(dst.Pixel(x, y), expected.Pixel(x, y))
                << "path " << int(path) << " width " << width << " master " << master << " x " << x
                << " y " << y;
          }
        }
      }
    }
  }
  UseBlendPath(BestBlendPath());
}

TEST(BitmapDraw, OpaqueCopiesEverythingAndIgnoresAlphaAndMaster) {
  TBitmap32 src = PatternBitmap(3, 2, 10), dst = SolidBitmap(3, 2, Color32(1, 1, 1));
  src.MasterAlpha = 0;
  dst.Draw(0, 0, src);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(dst.Pixel(x, y), src.Pixel(x, y));
  }
}

TEST(BitmapDraw, SourceRectangleIsCopiedToTheDestinationPoint) {
  const TBitmap32 src = PatternBitmap(6, 5);
  TBitmap32 dst = SolidBitmap(4, 4, 0);
  dst.Draw(1, 2, TRect{2, 1, 4, 3}, src);
  EXPECT_EQ(dst.Pixel(1, 2), src.Pixel(2, 1));
  EXPECT_EQ(dst.Pixel(2, 3), src.Pixel(3, 2));
  EXPECT_EQ(dst.Pixel(0, 2), 0u);
  EXPECT_EQ(dst.Pixel(3, 2), 0u);
  EXPECT_EQ(dst.Pixel(1, 1), 0u);
}

struct TClipCase {
  int WindowX, WindowY, WindowW, WindowH;  // the small target's place in the full target
  TRect SrcRect;
};
void PrintTo(const TClipCase& c, std::ostream* os) {
  *os << "window at " << c.WindowX << "," << c.WindowY << " size " << c.WindowW << "x" << c.WindowH;
}

class BitmapClipTable : public ::testing::TestWithParam<TClipCase> {};

// Drawing into a small bitmap at an offset must give exactly that region of a full draw.
TEST_P(BitmapClipTable, SmallTargetEqualsRegionOfFullDraw) {
  const TClipCase& c = GetParam();
  TBitmap32 src = PatternBitmap(7, 5, 140);
  src.DrawMode = dmBlend;
  src.MasterAlpha = 200;
  const TBitmap32 background = PatternBitmap(20, 20);
  TBitmap32 full = background;
  full.Draw(3, 4, c.SrcRect, src);

  TBitmap32 window(c.WindowW, c.WindowH);
  window.Draw(-c.WindowX, -c.WindowY, background);
  window.Draw(3 - c.WindowX, 4 - c.WindowY, c.SrcRect, src);
  for (int y = 0; y < c.WindowH; ++y) {
    for (int x = 0; x < c.WindowW; ++x) {
      ASSERT_EQ(window.Pixel(x, y), full.Pixel(c.WindowX + x, c.WindowY + y)) << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BitmapClipTable,
    ::testing::Values(TClipCase{5, 6, 6, 4, {0, 0, 7, 5}},    // cut on the left and top
                      TClipCase{0, 0, 6, 6, {0, 0, 7, 5}},    // cut on the right and bottom
                      TClipCase{4, 5, 2, 2, {0, 0, 7, 5}},    // inside the picture
                      TClipCase{12, 12, 5, 5, {0, 0, 7, 5}},  // beside it: nothing drawn
                      TClipCase{2, 3, 9, 9, {-2, -1, 9, 8}},  // source rectangle beyond src
                      TClipCase{4, 5, 3, 3, {3, 2, 6, 4}}));

TEST(BitmapDraw, DrawEntirelyOutsideTouchesNothing) {
  const TBitmap32 src = PatternBitmap(3, 3);
  TBitmap32 dst = SolidBitmap(4, 4, Color32(5, 5, 5));
  for (const TPoint at : {TPoint{-3, 0}, TPoint{4, 0}, TPoint{0, -3}, TPoint{0, 4}}) {
    dst.Draw(at.X, at.Y, src);
  }
  dst.Draw(0, 0, TRect{3, 3, 5, 5}, src);
  dst.Draw(0, 0, TRect{2, 2, 1, 1}, src);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.Pixel(x, y), Color32(5, 5, 5));
  }
}

TEST(BitmapSize, SameSizeKeepsPixelsNewSizeStartsTransparentBlack) {
  TBitmap32 b = SolidBitmap(3, 2, Color32(9, 9, 9));
  b.SetSize(3, 2);
  EXPECT_EQ(b.Pixel(2, 1), Color32(9, 9, 9));
  b.SetSize(2, 4);
  EXPECT_EQ(b.Width(), 2);
  EXPECT_EQ(b.Height(), 4);
  EXPECT_EQ(b.Pixel(1, 3), 0u);
}

TEST(BitmapSize, SmallerSizeKeepsNoMoreMemoryThanItsPixels) {
  TBitmap32 b(64, 64);
  for (const TPoint size : {TPoint{8, 4}, TPoint{0, 0}, TPoint{3, 5}}) {
    b.SetSize(size.X, size.Y);
    EXPECT_EQ(b.PixelBytes(), sizeof(TColor32) * size.X * size.Y) << size.X << " x " << size.Y;
  }
}

TEST(BitmapSize, NegativeOrAbsurdSizeIsRefused) {
  TBitmap32 b;
  EXPECT_THROW(b.SetSize(-1, 4), ERangeError);
  EXPECT_THROW(b.SetSize(4, kMaxBitmapSide + 1), ERangeError);
  EXPECT_TRUE(b.Empty());
}

TEST(BitmapFill, FillRectIsCutToTheBitmap) {
  TBitmap32 b = SolidBitmap(3, 3, 0);
  b.FillRect({-5, 1, 2, 10}, Color32(1, 2, 3));
  EXPECT_EQ(b.Pixel(0, 1), Color32(1, 2, 3));
  EXPECT_EQ(b.Pixel(1, 2), Color32(1, 2, 3));
  EXPECT_EQ(b.Pixel(2, 1), 0u);
  EXPECT_EQ(b.Pixel(0, 0), 0u);
}
