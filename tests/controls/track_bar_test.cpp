// The track bar: page steps, dragging the thumb, the wheel and the range.
#include "controls/track_bar.h"

#include <gtest/gtest.h>

#include <vector>

#include "controls/control.h"
#include "tests/support/controls_fixture.h"

namespace {

class ControlsTrackBar : public ControlsTest {
 protected:
  TbsSkinTrackBar& Bar = Form.Create<TbsSkinTrackBar>("Trackbar1", &Panel);
  std::vector<int> Changes;
  void SetUp() override {
    ControlsTest::SetUp();
    Bar.SetBounds(20, 100, 214, 24);  // 200 pixels of travel
    // With 200 values over 200 pixels of travel, one pixel of dragging equals one step of value,
    // which the drag test relies on.
    Bar.SetMaxValue(200);
    Bar.SetValue(100);
    // Attached last, so the values set above are not recorded in Changes.
    Bar.OnChange = [this](TControl&) { Changes.push_back(Bar.Value()); };
  }
  TPoint Thumb() const {
    const TRect t = Bar.ThumbRect();
    return At(Bar, (t.Left + t.Right) / 2, 12);
  }
};

TEST_F(ControlsTrackBar, AClickBesideTheThumbStepsAPageInsteadOfJumping) {
  Click(At(Bar, 200, 12));
  EXPECT_EQ(Bar.Value(), 110);
  Click(At(Bar, 3, 12));
  EXPECT_EQ(Bar.Value(), 100);
  Click(Thumb());
  EXPECT_EQ(Bar.Value(), 100) << "a click on the thumb moves nothing";
  // Two entries for three clicks: the click on the thumb reports no change.
  EXPECT_EQ(Changes, (std::vector<int>{110, 100}));
}

TEST_F(ControlsTrackBar, TheThumbDragsFromWhereItWasGrabbedAndStopsAtTheEnds) {
  // Grabbing four pixels off the centre shows that the drag counts from the grab point: moving 30
  // gives 130, not 134.
  const TPoint grab{Thumb().X + 4, Thumb().Y};
  Press(grab);
  Move({grab.X + 30, grab.Y});
  EXPECT_EQ(Bar.Value(), 130);
  Move({grab.X + 500, grab.Y + 80});  // far outside: the drag goes on, clamped
  EXPECT_EQ(Bar.Value(), 200);
  Move({grab.X - 20, grab.Y});
  // Measured from the original grab, 100 - 20 = 80; the overshoot to the right leaves no trace.
  EXPECT_EQ(Bar.Value(), 80);
  Release({grab.X - 20, grab.Y});
  Move({grab.X - 60, grab.Y});
  EXPECT_EQ(Bar.Value(), 80) << "the release ends the drag";
}

TEST_F(ControlsTrackBar, TheWheelStepsAndTheRangeClampsTheValue) {
  const struct {
    int Delta, Expected;
  } cases[] = {{1, 101}, {3, 104}, {-10, 94}, {500, 200}, {-900, 0}};
  for (const auto& c : cases) {
    Wheel(At(Bar, 50, 12), c.Delta);
    EXPECT_EQ(Bar.Value(), c.Expected) << c.Delta;
  }
  Bar.SetValue(150);
  Bar.SetMaxValue(120);
  EXPECT_EQ(Bar.Value(), 120);
  Bar.SetMinValue(130);
  // A minimum above the maximum of 120 pushes the maximum up with it, leaving 130 as the sole
  // allowed value, so -5 below also becomes 130.
  EXPECT_EQ(Bar.MaxValue(), 130);
  EXPECT_EQ(Bar.Value(), 130);
  Bar.SetValue(-5);
  EXPECT_EQ(Bar.Value(), 130);
  EXPECT_EQ(Changes.back(), 130);
}

}  // namespace
