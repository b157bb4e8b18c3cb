// Radio buttons and check boxes: exclusive groups within a parent.
#include "controls/check_radio_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/control.h"
#include "controls/panel.h"
#include "tests/support/controls_fixture.h"

namespace {

// Checks that a radio button clears only peers that share both its GroupIndex and its parent,
// while a check box toggles on its own. Five boxes report to one click log: A and B are peers, C
// differs in group, D in parent, and Check is no radio button.
TEST_F(ControlsTest, ControlsRadioButtonsAreExclusiveWithinTheirGroupAndParent) {
  auto radio = [&](const std::string& name, int group, TControl* parent,
                   int top) -> TbsSkinCheckRadioBox& {
    auto& box = Form.Create<TbsSkinCheckRadioBox>(name, parent);
    box.SetRadio(true);
    box.GroupIndex = group;
    box.SetBounds(10, top, 120, 20);
    return box;
  };
  auto& a = radio("A", 1, &Panel, 30);
  auto& b = radio("B", 1, &Panel, 55);
  auto& c = radio("C", 2, &Panel, 80);
  auto& other = Form.Create<TbsSkinExPanel>("Other", nullptr);
  other.SetBounds(500, 50, 200, 200);
  auto& elsewhere = radio("D", 1, &other, 30);
  auto& check = Form.Create<TbsSkinCheckRadioBox>("Check", &Panel);
  check.SetBounds(10, 105, 120, 20);

  std::vector<std::string> clicks;
  for (TbsSkinCheckRadioBox* box : {&a, &b, &c, &elsewhere, &check})
    box->OnClick = [&clicks](TControl& sender) { clicks.push_back(sender.Name()); };

  // SetChecked reports through OnClick as well, which is why C and D open the expected log without
  // a mouse click.
  c.SetChecked(true);
  elsewhere.SetChecked(true);
  Click(At(a, 5, 10));
  EXPECT_TRUE(a.Checked());
  Click(At(b, 5, 10));
  EXPECT_FALSE(a.Checked());
  EXPECT_TRUE(b.Checked());
  EXPECT_TRUE(c.Checked()) << "another group";
  EXPECT_TRUE(elsewhere.Checked()) << "another parent";
  Click(At(b, 5, 10));
  EXPECT_TRUE(b.Checked()) << "a click on a checked radio button keeps it checked";
  Click(At(check, 5, 10));
  Click(At(check, 5, 10));
  EXPECT_FALSE(check.Checked());
  // A losing its mark to B is not reported, and neither is the second click on B, since it changes
  // nothing.
  EXPECT_EQ(clicks, (std::vector<std::string>{"C", "D", "A", "B", "Check", "Check"}));
}

}  // namespace
