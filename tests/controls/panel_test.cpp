// The panel: its close button.
#include <gtest/gtest.h>

#include "controls/control.h"
#include "tests/support/controls_fixture.h"

namespace {

// Checks that the panel's close button is there only once switched on, and that it closes only
// when press and release both land on it.
TEST_F(ControlsTest, ControlsPanelCloseButtonNeedsPressAndReleaseOnIt) {
  int closed = 0;
  Panel.OnClose = [&](TControl&) { ++closed; };
  EXPECT_TRUE(Panel.CloseButtonRect().Empty());
  Panel.SetShowCloseButton(true);
  const TRect r = Panel.CloseButtonRect();
  ASSERT_FALSE(r.Empty());
  EXPECT_LE(r.Bottom, Panel.DefaultCaptionHeight());
  // CloseButtonRect counts from the panel's corner, so At can take it directly.
  const TPoint on = At(Panel, r.Left + 3, r.Top + 3);
  Press(on);
  Release(At(Panel, 50, 100));
  EXPECT_EQ(closed, 0);
  Click(on);
  EXPECT_EQ(closed, 1);
}

}  // namespace
