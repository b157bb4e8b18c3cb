// The scroll bar: arrows, pages and the thumb.
#include "controls/scroll_bar.h"

#include <gtest/gtest.h>

#include "tests/support/controls_fixture.h"

namespace {

TEST_F(ControlsTest, ControlsScrollBarArrowsPagesAndThumb) {
  auto& bar = Form.Create<TbsSkinScrollBar>("ScrollBar1", &Panel);
  bar.SetBounds(270, 30, 19, 160);  // track of 160 - 2 x 19 = 122 pixels
  bar.SetRange(0, 299, 100);
  bar.SmallChange = 10;
  bar.LargeChange = 90;
  EXPECT_EQ(bar.MaxPosition(), 200);
  const struct {
    // Each click starts where the last one ended. 155 and 5 hit the lower and upper arrow, 10 each
    // way; 139 and 25 hit the track beside the thumb, a page of 90. So 190 + 90 stops at 200, and
    // the click at 25 gives 110.
    int Y, Expected;
  } clicks[] = {{155, 10}, {155, 20}, {5, 10}, {139, 100}, {139, 190}, {139, 200}, {25, 110}};
  for (const auto& c : clicks) {
    Click(At(bar, 9, c.Y));
    EXPECT_EQ(bar.Position(), c.Expected) << c.Y;
  }
  const TRect thumb = bar.ThumbRect();
  const TPoint grab = At(bar, 9, thumb.Top + 3);
  Press(grab);
  Move({grab.X, grab.Y - 1000});
  Release({grab.X, grab.Y - 1000});
  EXPECT_EQ(bar.Position(), 0);
  bar.SetRange(0, 50, 100);
  EXPECT_EQ(bar.MaxPosition(), 0);
}

}  // namespace
