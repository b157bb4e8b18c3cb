// The combo box: dropping down and choosing.
#include "controls/combo_box.h"

#include <gtest/gtest.h>

#include "controls/control.h"
#include "platform/input_events.h"
#include "tests/support/controls_fixture.h"

namespace {

// Opens a combo box with the mouse, picks a line, steps on by key and closes the list with a click
// elsewhere, counting the changes.
TEST_F(ControlsTest, ControlsComboBoxDropsDownAndChooses) {
  auto& combo = Form.Create<TbsSkinComboBox>("ComboBox1", &Panel);
  combo.SetBounds(20, 30, 150, 24);
  for (const char* item : {"Autumn", "Bamboo", "Crane", "Dragon"}) combo.Items.Add(item);
  combo.DropDownCount = 3;
  int changes = 0;
  combo.OnChange = [&](TControl&) { ++changes; };
  Click(At(combo, 20, 10));
  ASSERT_TRUE(combo.DroppedDown());
  const TRect list = combo.DropDownRect();
  // Aims at the middle of the second of three rows inside a 2-pixel border. With an inner height
  // of 60 this gives 60 * 3 / 2 / 3 = 30, the centre of the row from 20 to 40.
  const TPoint second = At(combo, 20, list.Top + 2 + (list.Height() - 4) * 3 / 2 / 3);
  EXPECT_TRUE(Form.HitTest(second.X, second.Y));
  EXPECT_EQ(list.Height(), 3 * (LineHeight(combo.ListBoxDefaultFont) + 4) + 4);
  Click(second);
  EXPECT_FALSE(combo.DroppedDown());
  EXPECT_EQ(combo.Text(), "Bamboo");
  EXPECT_EQ(Form.FocusedControl(), &combo);
  Form.HandleInput(KeyDownEvent(vkDown));
  Form.HandleInput(KeyDownEvent(vkDown));
  Form.HandleInput(KeyDownEvent(vkDown));
  EXPECT_EQ(combo.Text(), "Dragon");
  // One change from the mouse and two from the keys: the third Down finds Dragon already last.
  EXPECT_EQ(changes, 3);
  Click(At(combo, 20, 10));
  Click(At(Panel, 250, 180));
  EXPECT_FALSE(combo.DroppedDown()) << "a click elsewhere closes the list";
  EXPECT_FALSE(Form.HitTest(second.X, second.Y + 200));
}

}  // namespace
