// The list box: sorted insertion, the selection, clicks, the wheel and its scroll bar.
#include "controls/list_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/control.h"
#include "platform/errors.h"
#include "tests/support/controls_fixture.h"

namespace {

// Exercises a list box whose lines, selection, scroll position and scroll bar depend on one
// another. SetUp sizes the list for five rows, on which the scroll figures rest, and Fill adds
// numbered lines. The tests change the lines or send mouse input at points worked out from the
// 20-pixel rows, then read ItemIndex and TopIndex.
class ControlsListBox : public ControlsTest {
 protected:
  TbsSkinListBox& List = Form.Create<TbsSkinListBox>("ListBox1", &Panel);
  void SetUp() override {
    ControlsTest::SetUp();
    List.SetBounds(20, 30, 150, 104);  // five rows of 20 inside a 2-pixel border
  }
  void Fill(int count) {
    for (int i = 0; i < count; ++i) List.Items.Add("Item " + std::to_string(10 + i));
  }
};

TEST_F(ControlsListBox, SortedListsInsertInOrderAndTheSelectionFollowsItsLine) {
  for (const char* name : {"pagoda", "Dragon", "bridge"}) List.Items.Add(name);
  List.SetItemIndex(0);  // pagoda
  List.SetSorted(true);
  // The order ignores letter case; by byte value Dragon would come before bridge.
  EXPECT_EQ(List.Items.Lines(), (std::vector<std::string>{"bridge", "Dragon", "pagoda"}));
  EXPECT_EQ(List.ItemIndex(), 2);
  EXPECT_EQ(List.Items.Add("Arena"), 0);
  EXPECT_EQ(List.Items.Add("castle"), 2);
  EXPECT_EQ(List.Items[static_cast<std::size_t>(List.ItemIndex())], "pagoda");
  List.Items.Delete(0);
  EXPECT_EQ(List.Items[static_cast<std::size_t>(List.ItemIndex())], "pagoda");
  EXPECT_EQ(List.Items.IndexOf("DRAGON"), 2);
  List.Items.Delete(List.ItemIndex());
  EXPECT_EQ(List.ItemIndex(), -1);
  EXPECT_THROW(List.SetItemIndex(7), ERangeError);
  EXPECT_THROW(List.Items.Delete(7), EListIndexError);
  List.SetSorted(false);
  List.Items.Add("aaa");
  EXPECT_EQ(List.Items.Lines().back(), "aaa") << "unsorted lists append";
}

TEST_F(ControlsListBox, AClickSelectsTheLineUnderTheMouseAndReportsIt) {
  Fill(3);
  // -2 stands for no report, as -1 could be a reported ItemIndex with nothing selected.
  int reported = -2;
  List.OnListBoxClick = [&](TControl& sender) {
    reported = static_cast<TbsSkinListBox&>(sender).ItemIndex();
  };
  Click(At(List, 30, 2 + 20 + 10));
  EXPECT_EQ(List.ItemIndex(), 1);
  EXPECT_EQ(reported, 1);
  reported = -2;
  Click(At(List, 30, 2 + 80 + 5));  // below the last line
  EXPECT_EQ(List.ItemIndex(), 1);
  EXPECT_EQ(reported, -2);
  EXPECT_FALSE(List.ScrollBar().Visible()) << "three lines fit";
}

TEST_F(ControlsListBox, TheWheelAndTheScrollBarScrollWithinTheLines) {
  Fill(12);
  ASSERT_EQ(List.VisibleItemCount(), 5);
  ASSERT_TRUE(List.ScrollBar().Visible());
  Wheel(At(List, 30, 50), -1);
  EXPECT_EQ(List.TopIndex(), 3);
  // Three lines a notch would lead from 3 to 18, but 12 lines less 5 visible stop it at 7.
  Wheel(At(List, 30, 50), -5);
  EXPECT_EQ(List.TopIndex(), 7) << "the last five lines fill the box";
  Wheel(At(List, 30, 50), 10);
  EXPECT_EQ(List.TopIndex(), 0);

  const TRect bar = List.ScrollBar().LayerRect();
  Click({bar.Left + 5, bar.Bottom - 3});  // the lower arrow
  EXPECT_EQ(List.TopIndex(), 1);
  Click(At(List, 30, 2 + 10));
  EXPECT_EQ(List.ItemIndex(), 1) << "the clicked line counts from the first one shown";
  List.SetItemIndex(11);
  EXPECT_EQ(List.TopIndex(), 7) << "a chosen line is scrolled into view";
  List.Items.Clear();
  EXPECT_EQ(List.TopIndex(), 0);
  EXPECT_FALSE(List.ScrollBar().Visible());
}

}  // namespace
