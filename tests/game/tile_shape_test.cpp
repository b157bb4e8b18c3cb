// The tile styles' shapes: each style its own corners and wall depth, and the coverage that the
// drawing blends by agreeing with the point test that the hit test uses.
#include "game/tile_shape.h"

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr int kW = 40, kH = 52;

TEST(TileShape, EachStyleHasItsOwnCornersAndWallDepth) {
  const struct {
    int Style;
    bool CornerPixelCovered;
    int Wall;
  } cases[] = {{0, true, 6}, {1, false, 4}, {2, false, 2}};
  std::set<int> walls;
  for (const auto& c : cases) {
    const TTileShape shape = TileShapeOf(c.Style);
    SCOPED_TRACE(c.Style);
    EXPECT_EQ(shape.Wall, c.Wall);
    EXPECT_LE(shape.Wall, kDeepestWall);
    walls.insert(shape.Wall);
    for (const auto& [x, y] : {std::pair{0, 0}, {kW - 1, 0}, {0, kH - 1}, {kW - 1, kH - 1}})
      EXPECT_EQ(FaceCoverage(shape, x, y, kW, kH) == 255, c.CornerPixelCovered) << x << "," << y;
    // The middle of every edge is face.
    for (const auto& [x, y] :
         {std::pair{kW / 2, 0}, {0, kH / 2}, {kW - 1, kH / 2}, {kW / 2, kH - 1}})
      EXPECT_EQ(FaceCoverage(shape, x, y, kW, kH), 255) << x << "," << y;
  }
  EXPECT_EQ(walls.size(), 3u) << "three depths";
  EXPECT_EQ(TileShapeOf(7).Wall, TileShapeOf(0).Wall) << "an unknown style is the first";
}

TEST(TileShape, DrawnCoverageAgreesWithThePointTest) {
  for (int style = 0; style < 3; ++style) {
    const TTileShape shape = TileShapeOf(style);
    int cut = 0;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const std::uint8_t cover = FaceCoverage(shape, x, y, kW, kH);
        const bool hit = InsideFace(shape, x + 0.5, y + 0.5, kW, kH);
        if (cover == 255 || cover == 0) {
          EXPECT_EQ(hit, cover == 255) << style << ": " << x << "," << y;
        }
        cut += !hit;
      }
    }
    // Four corners' worth of pixels missing, or none for the square tile.
    EXPECT_TRUE(style == 0 ? cut == 0 : cut >= 4 * 8) << style << ": " << cut;
  }
  EXPECT_FALSE(InsideFace(TileShapeOf(0), -0.5, 1, kW, kH));
  EXPECT_FALSE(InsideFace(TileShapeOf(0), 1, kH + 0.5, kW, kH));
}

}  // namespace
