// The menu panel by keyboard: the mark's order, the arrows, Space and Return.
#include "controls/keyboard_navigation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/button.h"
#include "controls/check_radio_box.h"
#include "controls/label.h"
#include "controls/list_box.h"
#include "tests/support/controls_fixture.h"

namespace {

// Sends keys to NavigateByKey and reads the outcome from the form's key mark, the controls' states
// and a log of click reports. Make puts a control on the panel and logs its clicks by name; Radio
// builds on it and joins one shared group. Key expects the key to be taken, so a key that should
// be refused goes to NavigateByKey directly.
class KeyboardNavigation : public ControlsTest {
 protected:
  template <typename T>
  T& Make(const std::string& name, int left, int top) {
    T& control = Form.Create<T>(name, &Panel);
    control.SetBounds(left, top, 80, 20);
    control.OnClick = [this](TControl& sender) { Clicks.push_back(sender.Name()); };
    return control;
  }
  TbsSkinCheckRadioBox& Radio(const std::string& name, int top) {
    auto& box = Make<TbsSkinCheckRadioBox>(name, 10, top);
    box.SetRadio(true);
    box.GroupIndex = 1;
    return box;
  }
  // Answers an empty string while nothing is marked.
  std::string Marked() const { return Form.KeyMark() ? Form.KeyMark()->Name() : ""; }
  void Key(int key, bool shift = false) { EXPECT_TRUE(NavigateByKey(Form, key, shift)) << key; }

  std::vector<std::string> Clicks;
};

TEST_F(KeyboardNavigation, TabMovesTheMarkInReadingOrderAndSkipsWhatIsNotShown) {
  // The creation order differs from the reading order, so the expected list must come from the
  // positions: row 10 first, then row 150 from left to right.
  Make<TbsSkinButton>("Back", 150, 150);
  Make<TbsSkinButton>("Ok", 10, 150);
  Make<TbsSkinCheckRadioBox>("Sound", 10, 10);
  Make<TbsSkinStdLabel>("Caption", 150, 10);  // a label is no stop
  Make<TbsSkinButton>("Hidden", 10, 100).SetVisible(false);
  std::vector<std::string> order;
  for (TControl* stop : KeyboardStops(Form)) order.push_back(stop->Name());
  EXPECT_EQ(order, (std::vector<std::string>{"Sound", "Ok", "Back"}));
  // Nothing is marked yet, so the first Tab lands on the first stop.
  Key(vkTab);
  EXPECT_EQ(Marked(), "Sound");
  Key(vkTab);
  Key(vkTab);
  EXPECT_EQ(Marked(), "Back");
  Key(vkTab);
  EXPECT_EQ(Marked(), "Sound") << "the order wraps";
  Key(vkTab, true);
  EXPECT_EQ(Marked(), "Back") << "Shift+Tab goes back";
  EXPECT_FALSE(NavigateByKey(Form, 'Q', false));
}

TEST_F(KeyboardNavigation, SpaceTogglesArrowsMoveInGroupsAndListsReturnPressesTheDefault) {
  auto& sound = Make<TbsSkinCheckRadioBox>("Sound", 10, 10);
  auto& easy = Radio("Easy", 40);
  auto& hard = Radio("Hard", 70);
  auto& list = Make<TbsSkinListBox>("Layouts", 150, 40);
  // The list grows but keeps its top at 40, level with Easy, and so follows it in the order.
  list.SetBounds(150, 40, 100, 80);
  list.Items.Add("Cross");
  list.Items.Add("Pyramid");
  list.OnListBoxClick = [this](TControl& sender) { Clicks.push_back(sender.Name() + " item"); };
  Make<TbsSkinButton>("Ok", 10, 150);

  EXPECT_FALSE(NavigateByKey(Form, vkSpace, false)) << "nothing marked";
  Key(vkTab);
  Key(vkSpace);
  EXPECT_TRUE(sound.Checked());
  Key(vkSpace);
  EXPECT_FALSE(sound.Checked());
  Key(vkTab);  // Easy, left of the list on the same row
  ASSERT_EQ(Marked(), "Easy");
  // The arrow moves the mark and checks the radio button it reaches.
  Key(vkDown);
  EXPECT_EQ(Marked(), "Hard");
  EXPECT_TRUE(hard.Checked());
  EXPECT_FALSE(easy.Checked());
  Key(vkTab, true);  // from Hard back to the list
  ASSERT_EQ(Marked(), "Layouts");
  Key(vkDown);
  EXPECT_EQ(list.ItemIndex(), 0);
  Key(vkDown);
  Key(vkDown);
  EXPECT_EQ(list.ItemIndex(), 1) << "the last line holds";
  // Drops what earlier keys reported, so the log shows Return alone.
  Clicks.clear();
  Key(vkReturn);
  EXPECT_EQ(Clicks, (std::vector<std::string>{"Ok"})) << "the first button is the default";
}

}  // namespace
