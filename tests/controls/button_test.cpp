// Buttons: their states under the mouse, clicks, enter and leave.
#include "controls/button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/control.h"
#include "platform/bitmap32.h"
#include "tests/support/controls_fixture.h"

namespace {

// Drives one skinned button with simulated mouse input and compares its reported state, its click
// count and the colour it paints. The fixture creates the button on the panel, and SetUp gives it
// bounds and a click handler after the base fixture has run. Each test starts with Clicks at 0 and
// gives its points relative to the button.
class ControlsButton : public ControlsTest {
 protected:
  TbsSkinButton& Button = Form.Create<TbsSkinButton>("Button1", &Panel);
  int Clicks = 0;
  void SetUp() override {
    ControlsTest::SetUp();
    Button.SetBounds(40, 60, 120, 30);
    Button.SetCaption("Play");
    Button.OnClick = [this](TControl&) { ++Clicks; };
  }
  // Paints the whole form afresh on each call, so the colour belongs to the button's state at that
  // moment.
  TColor32 FacePixel() {
    TBitmap32 layer(800, 600);
    Form.PaintLayer(layer);
    const TPoint p = At(Button, 8, 20);
    return layer.Pixel(p.X, p.Y);
  }
};

TEST_F(ControlsButton, StatesFollowTheMouseAndAClickNeedsPressAndReleaseOnTheButton) {
  const TColor32 normal = FacePixel();
  EXPECT_EQ(Button.State(), TButtonState::Normal);
  Move(At(Button, 10, 10));
  EXPECT_EQ(Button.State(), TButtonState::Hover);
  const TColor32 hover = FacePixel();
  Press(At(Button, 10, 10));
  EXPECT_EQ(Button.State(), TButtonState::Pressed);
  const TColor32 pressed = FacePixel();
  EXPECT_NE(normal, hover);
  EXPECT_NE(hover, pressed);
  EXPECT_NE(normal, pressed);
  // An offset of 200 lies beyond the button's width of 120, so the release there must not count as
  // a click.
  Move(At(Button, 200, 10));
  EXPECT_EQ(Button.State(), TButtonState::Normal) << "dragged off while pressed";
  Release(At(Button, 200, 10));
  EXPECT_EQ(Clicks, 0);
  Click(At(Button, 100, 25));
  EXPECT_EQ(Clicks, 1);
  Button.SetEnabled(false);
  EXPECT_EQ(Button.State(), TButtonState::Disabled);
  Click(At(Button, 100, 25));
  EXPECT_EQ(Clicks, 1);
  EXPECT_NE(FacePixel(), normal);
}

TEST_F(ControlsButton, EnterAndLeaveAreReportedOnce) {
  std::vector<std::string> seen;
  Button.OnMouseEnter = [&](TControl& c) { seen.push_back("enter " + c.Name()); };
  Button.OnMouseLeave = [&](TControl& c) { seen.push_back("leave " + c.Name()); };
  Move(At(Button, 5, 5));
  Move(At(Button, 50, 15));
  // The move from 5 to 50 stayed inside and must add no second enter; -5 is past the left edge and
  // brings the one leave.
  Move(At(Button, -5, 5));
  EXPECT_EQ(seen, (std::vector<std::string>{"enter Button1", "leave Button1"}));
}

}  // namespace
