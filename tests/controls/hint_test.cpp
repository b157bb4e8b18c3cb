// Tooltips: shown after the hint pause for controls that ask for them.
#include <gtest/gtest.h>

#include "controls/button.h"
#include "platform/bitmap32.h"
#include "tests/support/controls_fixture.h"

namespace {

// Moves the mouse over two buttons and checks when the tooltip appears, what it says and when it
// goes. The times passed to Move and Idle serve as the clock, so the test does not wait.
TEST_F(ControlsTest, ControlsTooltipAppearsAfterTheHintPauseForShowHintControls) {
  auto& button = Form.Create<TbsSkinButton>("Button1", &Panel);
  button.SetBounds(10, 30, 100, 30);
  button.Hint = "\r\n\r\nStart a new game";
  button.ShowHint = true;
  auto& quiet = Form.Create<TbsSkinButton>("Button2", &Panel);
  quiet.SetBounds(10, 80, 100, 30);
  quiet.Hint = "Not shown";

  Move(At(button, 20, 10), 1000);
  // The move at 1000 and a pause of 500 make the tooltip due at 1500, which leaves 300 at 1200.
  EXPECT_EQ(Form.TooltipDueIn(1200), 300u) << "the loop may sleep until the tooltip is due";
  Form.Idle(1499);
  EXPECT_FALSE(Form.SkinHint().Active());
  Form.Idle(1500);
  ASSERT_TRUE(Form.SkinHint().Active());
  EXPECT_FALSE(Form.TooltipDueIn(1600).has_value()) << "shown: nothing more to wait for";
  EXPECT_EQ(Form.SkinHint().Text(), "Start a new game")
      << "the blank lines of the hint notation go";
  const TRect tip = Form.SkinHint().BoundsRect();
  EXPECT_GT(tip.Top, At(button, 20, 10).Y);
  TBitmap32 layer(800, 600);
  Form.PaintLayer(layer);
  EXPECT_EQ(AlphaOf(layer.Pixel((tip.Left + tip.Right) / 2, tip.Top + 2)), 255);

  Move(At(quiet, 20, 10), 2000);
  EXPECT_FALSE(Form.SkinHint().Active());
  EXPECT_FALSE(Form.TooltipDueIn(2100).has_value()) << "ShowHint is off";
  Form.Idle(9000);
  EXPECT_FALSE(Form.SkinHint().Active()) << "ShowHint is off";
  // Coming back to the button starts a new pause, which ends at 10500.
  Move(At(button, 20, 10), 10000);
  Form.Idle(10600);
  EXPECT_TRUE(Form.SkinHint().Active());
  // Hiding the control must also take its tooltip away by the next Idle.
  button.SetVisible(false);
  Form.Idle(10700);
  EXPECT_FALSE(Form.SkinHint().Active());
}

}  // namespace
