// The changed rectangles of a scene between two presents.
#include "platform/scene_output.h"

#include <gtest/gtest.h>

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

}  // namespace
