// Text rendering: the font files chosen for the families and the ink text leaves.
#include "platform/fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/bitmap32.h"

namespace {

// The face names are searched for inside the returned path, so the folder may differ between
// systems. A family nobody has must still give some file, as the last check asks only that the
// path is not empty.
TEST(ControlsFonts, WindowsFamiliesResolveToMetricCompatibleFaces) {
  EXPECT_NE(FontFileFor("Arial", true, false).find("LiberationSans-Bold"), std::string::npos);
  EXPECT_NE(FontFileFor("Arial", false, false).find("LiberationSans-Regular"), std::string::npos);
  EXPECT_NE(FontFileFor("Times New Roman", false, true).find("LiberationSerif-Italic"),
            std::string::npos);
  EXPECT_FALSE(FontFileFor("No Such Family At All", false, false).empty());
}

TEST(ControlsFonts, TextLeavesInkOnlyInsideItsBox) {
  const struct {
    const char* Family;
    int Height;
    bool Bold;
  } cases[] = {{"Arial", 13, true},
               {"Arial", 14, false},
               {"Times New Roman", 20, false},
               {"Nope", 11, false}};
  for (const auto& c : cases) {
    TFont font;
    font.Name = c.Family;
    font.Height = c.Height;
    font.Bold = c.Bold;
    font.Color = Color32(0, 0, 0);
    const std::string text = "Mahjong \xE4";  // ä in Windows-1252
    TBitmap32 bitmap(120, 40);
    bitmap.Clear(Color32(255, 255, 255));
    const int width = TextWidth(font, text);
    DrawText(bitmap, 5, 6, font, text, bitmap.BoundsRect());
    int inked = 0;
    // The box starts inside out, so the first dark pixel sets all four sides. Right and Bottom are
    // one past the ink, hence the x + 1 and y + 1.
    TRect ink{1000, 1000, -1, -1};
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 120; ++x)
        if (RedOf(bitmap.Pixel(x, y)) < 128) {
          ++inked;
          ink = {std::min(ink.Left, x), std::min(ink.Top, y), std::max(ink.Right, x + 1),
                 std::max(ink.Bottom, y + 1)};
        }
    SCOPED_TRACE(c.Family);
    EXPECT_GT(inked, 20);
    EXPECT_GE(ink.Left, 5);
    EXPECT_LE(ink.Right, 5 + width);
    EXPECT_GE(ink.Top, 6);
    EXPECT_LE(ink.Bottom, 6 + LineHeight(font));
    // Guards against a measure that is far too wide: for a width of 60 the ink must span more than
    // 45 pixels.
    EXPECT_GT(ink.Width(), width * 3 / 4);
    EXPECT_LE(ink.Height(), c.Height + 4);
  }
}

TEST(ControlsFonts, TextIsCutToTheClipAndBoldIsWider) {
  TFont font;
  font.Color = Color32(0, 0, 0);
  TBitmap32 bitmap(100, 30);
  bitmap.Clear(Color32(255, 255, 255));
  // Eight wide letters starting at x = 2 have only 28 columns before the clip ends at 30, and the
  // loop below then expects untouched white from column 30 on.
  DrawText(bitmap, 2, 2, font, "WWWWWWWW", {0, 0, 30, 30});
  for (int y = 0; y < 30; ++y)
    for (int x = 30; x < 100; ++x) ASSERT_EQ(bitmap.Pixel(x, y), Color32(255, 255, 255));
  // Copied from the plain font so that weight is the only difference between the two widths.
  TFont bold = font;
  bold.Bold = true;
  EXPECT_GT(TextWidth(bold, "Tessaline"), TextWidth(font, "Tessaline"));
}

}  // namespace
