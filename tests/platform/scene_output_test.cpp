// The changed rectangles of a scene between two presents, its placement and scaling, and the
// scaled areas kept for reuse.
#include "platform/scene_output.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(SceneOutput, ChangedRectsCoverEveryChangedPixelBandByBand) {
  TBitmap32 before(100, 40), now(100, 40);
  before.Clear(0xFF101010);
  now.Clear(0xFF101010);
  EXPECT_TRUE(ChangedRects(before, now).empty());
  now.SetPixel(10, 3, 0xFFFFFFFF);
  now.SetPixel(20, 5, 0xFFFFFFFF);   // same band: one rectangle round both
  now.SetPixel(99, 39, 0xFFFFFFFF);  // the last pixel, in the last band
  const std::vector<TRect> rects = ChangedRects(before, now);
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0], (TRect{10, 3, 21, 6}));
  EXPECT_EQ(rects[1], (TRect{99, 39, 100, 40}));
  for (const TRect& r : rects) CopyRect(now, before, r);
  EXPECT_TRUE(ChangedRects(before, now).empty()) << "the copied rectangles bring it up to date";
}

// A caller that knows where the changes lie: only that area is compared, its bands start at its
// top, and an area reaching past the bitmap is clipped.
TEST(SceneOutput, ChangedRectsWithinAnAreaLookNowhereElse) {
  TBitmap32 before(100, 40), now(100, 40);
  before.Clear(0xFF101010);
  now.Clear(0xFF101010);
  now.SetPixel(5, 5, 0xFFFFFFFF);    // outside
  now.SetPixel(50, 20, 0xFFFFFFFF);  // inside
  now.SetPixel(95, 38, 0xFFFFFFFF);  // inside, near the clipped corner
  const std::vector<TRect> rects = ChangedRects(before, now, {40, 18, 140, 60});
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0], (TRect{50, 20, 51, 21}));
  EXPECT_EQ(rects[1], (TRect{95, 38, 96, 39}));
  EXPECT_TRUE(ChangedRects(before, now, {0, 0, 0, 40}).empty()) << "an empty area";
}

}  // namespace

namespace {

TEST(SceneOutput, WholeNumberScalingWhereTheWindowHoldsIt) {
  const struct {
    int Width, Height;
    TScenePlacement Expected;
  } cases[] = {
      {800, 600, {{0, 0, 800, 600}, true, 1}},
      {801, 600, {{0, 0, 800, 600}, true, 1}},
      {1280, 1024, {{0, 32, 1280, 992}, false, 1}},  // the game's own full screen here
      {1024, 768, {{0, 0, 1024, 768}, false, 1}},
      {1599, 1199, {{0, 0, 1599, 1199}, false, 1}},
      {1600, 1200, {{0, 0, 1600, 1200}, true, 2}},
      {1920, 1200, {{160, 0, 1760, 1200}, true, 2}},
      {2560, 1440, {{480, 120, 2080, 1320}, true, 2}},
      {3840, 2160, {{720, 180, 3120, 1980}, true, 3}},
      {640, 480, {{0, 0, 640, 480}, false, 1}},  // smaller than the scene: filtered down
      {0, 600, {{0, 0, 0, 0}, false, 1}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PlaceScene(c.Width, c.Height), c.Expected) << c.Width << " x " << c.Height;
  EXPECT_EQ(LargestWholeScale(2560 - 64, 1440 - 64), 2);
  EXPECT_EQ(LargestWholeScale(1280 - 64, 1024 - 64), 1);
  EXPECT_EQ(LargestWholeScale(300, 200), 1);
}

// A scene of stripes and a single bright pixel, to tell filters and seams apart.
TBitmap32 TestScene() {
  TBitmap32 scene(kSceneWidth, kSceneHeight);
  for (int y = 0; y < kSceneHeight; ++y)
    for (int x = 0; x < kSceneWidth; ++x)
      scene.SetPixel(x, y,
                     Color32(static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 3),
                             (x / 4 + y / 4) % 2 ? 255 : 0));
  return scene;
}

std::vector<std::uint32_t> Scaled(const TBitmap32& scene, const TScenePlacement& p,
                                  const TRect& area, int width) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * p.Target.Bottom, 0);
  ScaleScene(scene, p, area, out.data() + area.Top * width + area.Left, width);
  return out;
}

TEST(SceneOutput, ScalingAPartGivesThePixelsOfTheWhole) {
  const TBitmap32 scene = TestScene();
  for (const TPoint size :
       {TPoint{800, 600}, TPoint{1600, 1200}, TPoint{1280, 1024}, TPoint{640, 480}}) {
    const TScenePlacement p = PlaceScene(size.X, size.Y);
    const std::vector<std::uint32_t> whole = Scaled(scene, p, p.Target, size.X);
    const TRect changed{123, 77, 131, 90};
    const TRect area = OutputRectOf(p, changed);
    const std::vector<std::uint32_t> part = Scaled(scene, p, area, size.X);
    for (int y = area.Top; y < area.Bottom; ++y)
      for (int x = area.Left; x < area.Right; ++x)
        ASSERT_EQ(part[y * size.X + x], whole[y * size.X + x])
            << x << ", " << y << " at " << size.X;
  }
}

// The filter written out pixel by pixel: the centre of an output pixel mapped back, then the
// four scene pixels around it blended across and down, in 1/256 steps.
std::uint32_t FilteredPixel(const TBitmap32& scene, const TScenePlacement& p, int x, int y) {
  const auto sample = [](int v, int extent, int size) {
    const long long centre = (2LL * v + 1) * size * 256 / (2LL * extent) - 128;
    return static_cast<int>(std::clamp<long long>(centre, 0, (size - 1) * 256LL));
  };
  const auto mix = [](std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    std::uint32_t out = 0xFF000000u;
    for (int shift : {0, 8, 16})
      out |= ((((a >> shift) & 0xFF) * (256 - w) + ((b >> shift) & 0xFF) * w) >> 8) << shift;
    return out;
  };
  const int u = sample(x - p.Target.Left, p.Target.Width(), scene.Width());
  const int v = sample(y - p.Target.Top, p.Target.Height(), scene.Height());
  const int x0 = u >> 8, x1 = std::min(x0 + 1, scene.Width() - 1);
  const int y0 = v >> 8, y1 = std::min(y0 + 1, scene.Height() - 1);
  const auto across = [&](int row) {
    return mix(scene.Pixel(x0, row), scene.Pixel(x1, row), static_cast<std::uint32_t>(u & 0xFF));
  };
  return mix(across(y0), across(y1), static_cast<std::uint32_t>(v & 0xFF));
}

TEST(SceneOutput, TheFilterBlendsTheFourScenePixelsAroundEachOutputPixel) {
  const TBitmap32 scene = TestScene();
  // Enlarged, reduced, and an area that starts inside the target on an odd row.
  for (const TPoint size : {TPoint{1280, 1024}, TPoint{640, 480}, TPoint{1000, 700}}) {
    const TScenePlacement p = PlaceScene(size.X, size.Y);
    ASSERT_FALSE(p.Sharp);
    const TRect inner{p.Target.Left + 3, p.Target.Top + 7, p.Target.Right - 5, p.Target.Bottom};
    for (const TRect& area : {p.Target, inner}) {
      const std::vector<std::uint32_t> out = Scaled(scene, p, area, size.X);
      for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x)
          ASSERT_EQ(out[y * size.X + x], FilteredPixel(scene, p, x, y))
              << x << ", " << y << " at " << size.X << " x " << size.Y;
    }
  }
}

TEST(SceneOutput, ScalingInBandsGivesThePixelsOfOneScaling) {
  const TBitmap32 scene = TestScene();
  // More bands than rows leaves one row a band.
  const struct {
    TPoint Size;
    TRect Area;
    int Bands;
  } cases[] = {
      {{1280, 1024}, PlaceScene(1280, 1024).Target, 3},
      {{1600, 1200}, PlaceScene(1600, 1200).Target, 4},
      {{1280, 1024}, {10, 40, 1200, 47}, 5},
      {{1280, 1024}, {10, 40, 1200, 43}, 9},
  };
  for (const auto& c : cases) {
    const TScenePlacement p = PlaceScene(c.Size.X, c.Size.Y);
    const std::vector<std::uint32_t> once = Scaled(scene, p, c.Area, c.Size.X);
    std::vector<std::uint32_t> banded(once.size(), 0);
    ScaleSceneInBands(scene, p, c.Area, banded.data() + c.Area.Top * c.Size.X + c.Area.Left,
                      c.Size.X, c.Bands);
    EXPECT_EQ(banded, once) << c.Size.X << " x " << c.Size.Y << " in " << c.Bands << " bands";
  }
}

TEST(SceneOutput, SharpScalingRepeatsEachPixelAndTheFilterBlends) {
  const TBitmap32 scene = TestScene();
  const TScenePlacement two = PlaceScene(1600, 1200);
  const std::vector<std::uint32_t> sharp = Scaled(scene, two, two.Target, 1600);
  for (const TPoint at : {TPoint{0, 0}, TPoint{123, 77}, TPoint{799, 599}})
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx)
        EXPECT_EQ(sharp[(2 * at.Y + dy) * 1600 + 2 * at.X + dx],
                  0xFF000000u | scene.Pixel(at.X, at.Y));
  // At one, the scene's own pixels, made opaque.
  TBitmap32 clear = scene;
  clear.SetPixel(5, 7, 0x00123456u);
  const TScenePlacement one = PlaceScene(800, 600);
  const std::vector<std::uint32_t> same = Scaled(clear, one, {0, 5, 800, 9}, 800);
  EXPECT_EQ(same[7 * 800 + 5], 0xFF123456u);
  EXPECT_EQ(same[8 * 800 + 799], 0xFF000000u | scene.Pixel(799, 8));
  // Output column 1 of a 1.6 scale samples scene column 0.44: between columns 0 and 1.
  const TScenePlacement fit = PlaceScene(1280, 960);
  const std::vector<std::uint32_t> soft = Scaled(scene, fit, fit.Target, 1280);
  const auto red = [](std::uint32_t c) { return static_cast<int>((c >> 16) & 0xFF); };
  EXPECT_GT(red(soft[1]), red(scene.Pixel(0, 0)));
  EXPECT_LT(red(soft[1]), red(scene.Pixel(1, 0)));
  // The changed rectangle of a sharp scale is exactly its pixels.
  EXPECT_EQ(OutputRectOf(two, {10, 20, 30, 40}), (TRect{20, 40, 60, 80}));
}

std::vector<std::uint32_t> ScaledThroughKept(TScaledAreas& kept, const TBitmap32& scene,
                                             const TScenePlacement& p, const TRect& area) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(area.Width()) * area.Height());
  kept.Scale(scene, p, area, out.data(), area.Width());
  return out;
}

std::vector<std::uint32_t> ScaledAfresh(const TBitmap32& scene, const TScenePlacement& p,
                                        const TRect& area) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(area.Width()) * area.Height());
  ScaleScene(scene, p, area, out.data(), area.Width());
  return out;
}

// A line that pulses between two looks is scaled once per look; a change anywhere under the
// filter's reach, or another window size, is scaled afresh.
TEST(SceneOutput, KeptAreasGiveThePixelsOfAFreshScaling) {
  const TScenePlacement full = PlaceScene(1280, 1024);
  const TRect line{300, 400, 500, 416};
  const TRect area = OutputRectOf(full, line);
  TBitmap32 dim = TestScene(), bright = dim;
  for (int x = line.Left; x < line.Right; x += 3) bright.SetPixel(x, 405, Color32(250, 240, 230));

  TScaledAreas kept;
  for (int step = 0; step < 6; ++step) {
    const TBitmap32& look = step % 2 ? bright : dim;
    ASSERT_EQ(ScaledThroughKept(kept, look, full, area), ScaledAfresh(look, full, area)) << step;
  }
  EXPECT_EQ(kept.Reused(), 4u) << "each look scaled once";

  // The outermost scene pixels that the area's output depends on, found by trying, and the
  // ones just beyond them.
  const auto matters = [&](TPoint at) {
    TBitmap32 look = dim;
    look.SetPixel(at.X, at.Y, ~dim.Pixel(at.X, at.Y) | 0xFF000000u);
    return ScaledAfresh(look, full, area) != ScaledAfresh(dim, full, area);
  };
  const auto outermost = [&](TPoint from, TPoint step) {
    TPoint at = from;
    while (matters({at.X + step.X, at.Y + step.Y})) at = {at.X + step.X, at.Y + step.Y};
    return at;
  };
  const TPoint left = outermost({line.Left, 405}, {-1, 0});
  const TPoint right = outermost({line.Right - 1, 405}, {1, 0});
  const TPoint top = outermost({350, line.Top}, {0, -1});
  const TPoint bottom = outermost({350, line.Bottom - 1}, {0, 1});
  const struct {
    const char* What;
    TPoint Pixel;  // changed in the dim look
    TPoint Window;
    bool Reused;
  } cases[] = {
      {"the same look again", {-1, -1}, {1280, 1024}, true},
      {"a pixel of the line", {400, 410}, {1280, 1024}, false},
      {"the leftmost pixel read", left, {1280, 1024}, false},
      {"the rightmost pixel read", right, {1280, 1024}, false},
      {"the top pixel read", top, {1280, 1024}, false},
      {"the bottom pixel read", bottom, {1280, 1024}, false},
      {"a pixel beyond the reach", {right.X + 1, 405}, {1280, 1024}, true},
      {"another window size", {-1, -1}, {1024, 768}, false},
  };
  for (const auto& c : cases) {
    TBitmap32 look = dim;
    if (c.Pixel.X >= 0) look.SetPixel(c.Pixel.X, c.Pixel.Y, ~dim.Pixel(c.Pixel.X, c.Pixel.Y));
    const TScenePlacement p = PlaceScene(c.Window.X, c.Window.Y);
    TScaledAreas warm;
    ScaledThroughKept(warm, dim, full, area);
    EXPECT_EQ(ScaledThroughKept(warm, look, p, area), ScaledAfresh(look, p, area)) << c.What;
    EXPECT_EQ(warm.Reused(), c.Reused ? 1u : 0u) << c.What;
  }
}

// Sharp scaling and whole scenes are cheap or rare enough to scale each time.
TEST(SceneOutput, KeptAreasAreOnlyTheSmallFilteredOnes) {
  const TBitmap32 scene = TestScene();
  TScaledAreas kept;
  const TScenePlacement two = PlaceScene(1600, 1200), full = PlaceScene(1280, 1024);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(ScaledThroughKept(kept, scene, two, {20, 40, 60, 80}),
              ScaledAfresh(scene, two, {20, 40, 60, 80}));
    EXPECT_EQ(ScaledThroughKept(kept, scene, full, full.Target),
              ScaledAfresh(scene, full, full.Target));
  }
  EXPECT_EQ(kept.Reused(), 0u);
}

// What the window's server keeps: a look that comes back comes again under its first serial with
// the pixels of a fresh scaling, sharp or filtered, and any other pixels under the line (its corners
// among them) under a new one; a whole scene is never kept.
TEST(SceneOutput, KeptLooksAreNamedByTheirPixels) {
  const TRect line{300, 400, 500, 416};
  TBitmap32 dim = TestScene(), bright = dim, topLeft = dim, bottomRight = dim;
  for (int x = line.Left; x < line.Right; x += 3) bright.SetPixel(x, 405, Color32(250, 240, 230));
  topLeft.SetPixel(line.Left, line.Top, ~dim.Pixel(line.Left, line.Top) | 0xFF000000u);
  bottomRight.SetPixel(line.Right - 1, line.Bottom - 1,
                       ~dim.Pixel(line.Right - 1, line.Bottom - 1) | 0xFF000000u);
  const TBitmap32* looks[] = {&dim, &bright, &topLeft, &bottomRight};
  for (const TPoint window : {TPoint{1280, 1024}, TPoint{1600, 1200}, TPoint{800, 600}}) {
    const TScenePlacement p = PlaceScene(window.X, window.Y);
    const TRect area = OutputRectOf(p, line);
    TScaledAreas kept;
    std::vector<std::uint64_t> serials;
    for (int step = 0; step < 8; ++step) {
      const TBitmap32& look = *looks[step % 4];
      const std::optional<TScaledAreas::TKeptArea> k = kept.Keep(look, p, area);
      ASSERT_TRUE(k) << window.X << " step " << step;
      const std::vector<std::uint32_t> pixels(
          k->Pixels, k->Pixels + static_cast<std::size_t>(area.Width()) * area.Height());
      EXPECT_EQ(pixels, ScaledAfresh(look, p, area)) << window.X << " step " << step;
      EXPECT_EQ(k->Again, step >= 4) << window.X << " step " << step;
      if (step < 4) {
        EXPECT_EQ(std::count(serials.begin(), serials.end(), k->Serial), 0) << window.X;
        serials.push_back(k->Serial);
      } else {
        EXPECT_EQ(k->Serial, serials[step % 4]) << window.X << " step " << step;
      }
    }
    EXPECT_FALSE(kept.Keep(dim, p, p.Target)) << window.X;
  }
}

TEST(SceneOutput, TheBarsTakeTheColourOfTheScenesEdge) {
  TBitmap32 scene(8, 6);
  scene.Clear(Color32(40, 20, 60));
  scene.SetPixel(3, 3, Color32(255, 255, 255));  // inside: not part of the edge
  EXPECT_EQ(EdgeColour(scene) & 0xFFFFFF, Color32(40, 20, 60) & 0xFFFFFF);
}

}  // namespace
