// The drawn mouse pointers: their size, hot spot and colour depth.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "shell/cursor_images.h"

namespace {

// CURSOR_1 is clear or solid in few colours, CURSOR_2 has soft edges; both point at (0, 0).
TEST(BoardArtCursors, TipAtTheHotSpotInTheirOwnColourDepths) {
  struct Case {
    const TCursorImage* Image;
    bool SoftAlpha;
  };
  for (const Case& c : {Case{&Cursor1Image, false}, Case{&Cursor2Image, true}}) {
    const TCursorImage& image = *c.Image;
    ASSERT_EQ(image.Width, 32);
    ASSERT_EQ(image.Height, 32);
    EXPECT_EQ(image.HotX, 0);
    EXPECT_EQ(image.HotY, 0);
    EXPECT_GE(image.Pixels[0] >> 24, 128u) << "the tip is not at the hot spot";
    std::set<std::uint32_t> colours;
    int soft = 0;
    for (int i = 0; i < 32 * 32; ++i) {
      const std::uint32_t a = image.Pixels[i] >> 24;
      if (a == 255) colours.insert(image.Pixels[i]);
      soft += a != 0 && a != 255;
    }
    EXPECT_EQ(soft > 0, c.SoftAlpha);
    if (!c.SoftAlpha) {
      EXPECT_LE(colours.size(), 16u);
    }
  }
}

}  // namespace
