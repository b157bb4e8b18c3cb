// The skinned controls driven by synthetic input: radio groups, lists, track bar, buttons, name
// lookup, hit-testing, label layout, tooltips, edit and combo boxes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "controls/button.h"
#include "controls/check_radio_box.h"
#include "controls/combo_box.h"
#include "controls/control.h"
#include "controls/edit.h"
#include "controls/label.h"
#include "controls/list_box.h"
#include "controls/panel.h"
#include "controls/scroll_bar.h"
#include "controls/skin_form.h"
#include "controls/track_bar.h"
#include "platform/errors.h"
#include "platform/input_events.h"

namespace {

// A form with one panel at (100, 50), 300 x 200, as the menu has it.
class ControlsTest : public ::testing::Test {
 protected:
  // Has to be declared before Panel and before the controls of the derived fixtures, because their
  // initialisers call Create on it.
  TSkinForm Form;
  TbsSkinExPanel& Panel = Form.Create<TbsSkinExPanel>("MenuPanel", nullptr);

  // Derived fixtures that override this call it first; without it the panel would lack the bounds
  // that their child controls are cut to.
  void SetUp() override { Panel.SetBounds(100, 50, 300, 200); }

  // Layer coordinates of a point of a control.
  static TPoint At(const TControl& c, int x, int y) {
    // Tests can give points relative to a control. Negative values or values past its size are
    // allowed and aim beside it.
    const TRect r = c.LayerRect();
    return {r.Left + x, r.Top + y};
  }
  // The time matters only to tests of the tooltip, whose pause counts from the move; the others
  // leave it at 0.
  void Move(TPoint p, std::uint32_t time = 0) { Form.HandleInput(MouseMoveEvent(p.X, p.Y, time)); }
  void Press(TPoint p) {
    // The button goes down only after the mouse has arrived, as with a real mouse, so the control
    // under it has already been entered.
    Move(p);
    Form.HandleInput(MouseDownEvent(p.X, p.Y));
  }
  void Release(TPoint p) { Form.HandleInput(MouseUpEvent(p.X, p.Y)); }
  void Click(TPoint p) {
    Press(p);
    Release(p);
  }
  // A negative delta moves a list towards its end and lowers the value of a track bar.
  void Wheel(TPoint p, int delta) { Form.HandleInput(MouseWheelEvent(p.X, p.Y, delta)); }
};

// ---- Radio groups and check boxes.

TEST_F(ControlsTest, ControlsRadioButtonsAreExclusiveWithinTheirGroupAndParent) {
  // The reference in the return type matters: without it the lambda would return a copy of the
  // box, and the test would ask the wrong object.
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
  // The handlers are connected before SetChecked is called, so that the list also records what
  // checking by code reports.
  for (TbsSkinCheckRadioBox* box : {&a, &b, &c, &elsewhere, &check})
    box->OnClick = [&clicks](TControl& sender) { clicks.push_back(sender.Name()); };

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
  // "C" and "D" come from SetChecked, which reports like a click. "B" is there once although it
  // was clicked twice, since the second click changed nothing, and "A" isn't reported when "B"
  // unchecks it.
  EXPECT_EQ(clicks, (std::vector<std::string>{"C", "D", "A", "B", "Check", "Check"}));
}

// ---- List box.

class ControlsListBox : public ControlsTest {
 protected:
  // Base members are built first, so Form and Panel already exist when this initialiser runs.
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
  // Sorting ignores letter case: by byte value "Dragon" would come before "bridge". The selection
  // stays on "pagoda", so its index goes from 0 to 2.
  List.SetSorted(true);
  EXPECT_EQ(List.Items.Lines(), (std::vector<std::string>{"bridge", "Dragon", "pagoda"}));
  EXPECT_EQ(List.ItemIndex(), 2);
  EXPECT_EQ(List.Items.Add("Arena"), 0);
  // The lines are now Arena, bridge, castle, Dragon, pagoda. Add returns the place where the line
  // went, and the selection has moved along to index 4.
  EXPECT_EQ(List.Items.Add("castle"), 2);
  EXPECT_EQ(List.Items[static_cast<std::size_t>(List.ItemIndex())], "pagoda");
  List.Items.Delete(0);
  EXPECT_EQ(List.Items[static_cast<std::size_t>(List.ItemIndex())], "pagoda");
  EXPECT_EQ(List.Items.IndexOf("DRAGON"), 2);
  // Deleting the selected line selects no neighbour; the index becomes -1.
  List.Items.Delete(List.ItemIndex());
  EXPECT_EQ(List.ItemIndex(), -1);
  // Three lines are left, so 7 is out of range for both calls, but the control and its Items
  // report it with different exceptions.
  EXPECT_THROW(List.SetItemIndex(7), ERangeError);
  EXPECT_THROW(List.Items.Delete(7), EListIndexError);
  List.SetSorted(false);
  List.Items.Add("aaa");
  EXPECT_EQ(List.Items.Lines().back(), "aaa") << "unsorted lists append";
}

TEST_F(ControlsListBox, AClickSelectsTheLineUnderTheMouseAndReportsIt) {
  Fill(3);
  // -1 already means that nothing is selected, so -2 can only mean that the handler wasn't called.
  int reported = -2;
  List.OnListBoxClick = [&](TControl& sender) {
    reported = static_cast<TbsSkinListBox&>(sender).ItemIndex();
  };
  // 2 pixels of border, the first row of 20 and half of the next one lead to index 1.
  Click(At(List, 30, 2 + 20 + 10));
  EXPECT_EQ(List.ItemIndex(), 1);
  EXPECT_EQ(reported, 1);
  reported = -2;
  // 87 lies in the fifth row, but there are only three lines, so the click neither changes the
  // selection nor calls the handler.
  Click(At(List, 30, 2 + 80 + 5));  // below the last line
  EXPECT_EQ(List.ItemIndex(), 1);
  EXPECT_EQ(reported, -2);
  EXPECT_FALSE(List.ScrollBar().Visible()) << "three lines fit";
}

TEST_F(ControlsListBox, TheWheelAndTheScrollBarScrollWithinTheLines) {
  Fill(12);
  ASSERT_EQ(List.VisibleItemCount(), 5);
  ASSERT_TRUE(List.ScrollBar().Visible());
  // One step of the wheel scrolls three lines. Five more would lead to 3 + 15 = 18, but the top
  // line stops at 12 - 5 = 7.
  Wheel(At(List, 30, 50), -1);
  EXPECT_EQ(List.TopIndex(), 3);
  Wheel(At(List, 30, 50), -5);
  EXPECT_EQ(List.TopIndex(), 7) << "the last five lines fill the box";
  Wheel(At(List, 30, 50), 10);
  EXPECT_EQ(List.TopIndex(), 0);

  // This rectangle is already in layer coordinates, so its points go to Click without At.
  const TRect bar = List.ScrollBar().LayerRect();
  Click({bar.Left + 5, bar.Bottom - 3});  // the lower arrow
  EXPECT_EQ(List.TopIndex(), 1);
  Click(At(List, 30, 2 + 10));
  EXPECT_EQ(List.ItemIndex(), 1) << "the clicked line counts from the first one shown";
  List.SetItemIndex(11);
  EXPECT_EQ(List.TopIndex(), 7) << "a chosen line is scrolled into view";
  // Clearing must also reset the top line, which was still at 7.
  List.Items.Clear();
  EXPECT_EQ(List.TopIndex(), 0);
  EXPECT_FALSE(List.ScrollBar().Visible());
}

// ---- Track bar.

class ControlsTrackBar : public ControlsTest {
 protected:
  // Bar keeps its value between the steps of a test, and Changes collects the value at each
  // OnChange in order.
  TbsSkinTrackBar& Bar = Form.Create<TbsSkinTrackBar>("Trackbar1", &Panel);
  std::vector<int> Changes;
  void SetUp() override {
    ControlsTest::SetUp();
    Bar.SetBounds(20, 100, 214, 24);  // 200 pixels of travel
    // The maximum goes first because setting a value holds it to the range in force. With 200
    // values on 200 pixels of travel, a pixel of dragging is a step of 1.
    Bar.SetMaxValue(200);
    Bar.SetValue(100);
    // Connected last, so the calls that prepare the bar leave no entries in Changes.
    Bar.OnChange = [this](TControl&) { Changes.push_back(Bar.Value()); };
  }
  TPoint Thumb() const {
    // Read anew on each call, since the thumb moves with the value; the result is its centre at
    // that moment.
    const TRect t = Bar.ThumbRect();
    return At(Bar, (t.Left + t.Right) / 2, 12);
  }
};

TEST_F(ControlsTrackBar, AClickBesideTheThumbStepsAPageInsteadOfJumping) {
  // The thumb stands in the middle at 100, so 200 lies to its right and 3 to its left. Each click
  // moves a page of 10 towards the mouse.
  Click(At(Bar, 200, 12));
  EXPECT_EQ(Bar.Value(), 110);
  Click(At(Bar, 3, 12));
  EXPECT_EQ(Bar.Value(), 100);
  Click(Thumb());
  EXPECT_EQ(Bar.Value(), 100) << "a click on the thumb moves nothing";
  EXPECT_EQ(Changes, (std::vector<int>{110, 100}));
}

TEST_F(ControlsTrackBar, TheThumbDragsFromWhereItWasGrabbedAndStopsAtTheEnds) {
  // Grabbed 4 pixels right of the centre. The value follows the distance from this point, so 30
  // pixels give 130; centring the thumb on the mouse would give 134.
  const TPoint grab{Thumb().X + 4, Thumb().Y};
  Press(grab);
  Move({grab.X + 30, grab.Y});
  EXPECT_EQ(Bar.Value(), 130);
  Move({grab.X + 500, grab.Y + 80});  // far outside: the drag goes on, clamped
  EXPECT_EQ(Bar.Value(), 200);
  // Still measured from the grab: 100 - 20 = 80. The long way past the end leaves no offset
  // behind.
  Move({grab.X - 20, grab.Y});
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
  // A minimum above the maximum pulls the maximum up with it, from 120 to 130, which leaves 130 as
  // the only possible value.
  Bar.SetMinValue(130);
  EXPECT_EQ(Bar.MaxValue(), 130);
  EXPECT_EQ(Bar.Value(), 130);
  Bar.SetValue(-5);
  EXPECT_EQ(Bar.Value(), 130);
  EXPECT_EQ(Changes.back(), 130);
}

// ---- Buttons.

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
  // Paints the whole form and returns one pixel of the button's face, so that a test can tell
  // whether a state is also visible and not just stored.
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
  // The button is 120 wide, so 200 is beside it. The mouse button is still down, yet the state
  // drops from Pressed to Normal.
  Move(At(Button, 200, 10));
  EXPECT_EQ(Button.State(), TButtonState::Normal) << "dragged off while pressed";
  Release(At(Button, 200, 10));
  EXPECT_EQ(Clicks, 0);
  Click(At(Button, 100, 25));
  EXPECT_EQ(Clicks, 1);
  Button.SetEnabled(false);
  EXPECT_EQ(Button.State(), TButtonState::Disabled);
  // Neither the press nor the release may reach a disabled button, so the count stays at 1.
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
  // Five pixels left of the button is still on the panel, so leaving doesn't need the mouse to
  // leave the form.
  Move(At(Button, -5, 5));
  EXPECT_EQ(seen, (std::vector<std::string>{"enter Button1", "leave Button1"}));
}

TEST_F(ControlsTest, ControlsChangesThatShowAskForARepaintAndIdleMovesDoNot) {
  auto& button = Form.Create<TbsSkinButton>("Button1", &Panel);
  button.SetBounds(10, 30, 100, 30);
  auto& list = Form.Create<TbsSkinListBox>("ListBox1", &Panel);
  // 44 pixels show two rows of 20 inside the border, so with four lines the list has something to
  // scroll.
  list.SetBounds(10, 80, 100, 44);
  for (const char* item : {"a", "b", "c", "d"}) list.Items.Add(item);
  auto& bar = Form.Create<TbsSkinTrackBar>("Trackbar1", &Panel);
  bar.SetBounds(10, 140, 100, 20);
  TBitmap32 layer(800, 600);
  // The order counts: "move within it" expects no repaint only because the mouse is already on the
  // button, and "same caption" only because the case before has set it.
  const struct {
    const char* What;
    std::function<void()> Change;
    bool Repaint;
  } cases[] = {
      {"enter the button", [&] { Move(At(button, 5, 5)); }, true},
      {"move within it", [&] { Move(At(button, 50, 15)); }, false},
      {"new caption", [&] { button.SetCaption("Play"); }, true},
      {"same caption", [&] { button.SetCaption("Play"); }, false},
      {"scroll the list", [&] { Wheel(At(list, 5, 5), -1); }, true},
      {"track bar value", [&] { bar.SetValue(40); }, true},
      {"press", [&] { Press(At(button, 5, 5)); }, true},
      {"release", [&] { Release(At(button, 5, 5)); }, true},
  };
  for (const auto& c : cases) {
    // Painting clears the request left by the case before, so NeedsPaint afterwards answers for
    // this change alone.
    Form.PaintLayer(layer);
    c.Change();
    EXPECT_EQ(Form.NeedsPaint(), c.Repaint) << c.What;
  }
}

// ---- Names, hit-testing, keyboard focus.

TEST_F(ControlsTest, ControlsFindComponentIgnoresLetterCase) {
  auto& box = Form.Create<TbsSkinCheckRadioBox>("CheckRadioBox11", &Panel);
  EXPECT_EQ(Form.FindComponent("CHECKRADIOBOX11"), &box);
  EXPECT_EQ(Form.FindComponent("checkradiobox11"), &box);
  EXPECT_EQ(Form.FindComponent("menupanel"), &Panel);
  // The beginning of a name is not a match; it must be equal in full apart from letter case.
  EXPECT_EQ(Form.FindComponent("CheckRadioBox1"), nullptr);
  // Names are unique without regard to case as well, otherwise FindComponent could not tell the
  // two apart.
  EXPECT_THROW(Form.Create<TbsSkinButton>("MENUPANEL", nullptr), EPlatformError);
}

TEST_F(ControlsTest, ControlsHitTestSeesOnlyShowingControls) {
  auto& button = Form.Create<TbsSkinButton>("Button1", &Panel);
  button.SetBounds(250, 150, 100, 100);  // reaches beyond the panel
  // The first point is at 260, 160 of the panel and so inside its 300 x 200; the second, at 330,
  // 230, lies outside on both axes.
  const TPoint inside = At(button, 10, 10);
  const TPoint beyond = At(button, 80, 80);
  EXPECT_TRUE(Form.HitTest(inside.X, inside.Y));
  EXPECT_FALSE(Form.HitTest(beyond.X, beyond.Y)) << "children are cut to their parent";
  EXPECT_EQ(Form.ControlAt(inside.X, inside.Y), &button);
  button.SetVisible(false);
  EXPECT_EQ(Form.ControlAt(inside.X, inside.Y), &Panel);
  button.SetVisible(true);
  button.SetEnabled(false);
  EXPECT_EQ(Form.ControlAt(inside.X, inside.Y), &Panel)
      << "a disabled control lets the mouse through";
  Panel.SetVisible(false);
  EXPECT_FALSE(Form.HitTest(inside.X, inside.Y));
  // With the panel hidden nothing is under the mouse, and the false result tells the caller that
  // the form had no use for the event.
  EXPECT_FALSE(Form.HandleInput(MouseDownEvent(inside.X, inside.Y)));
  EXPECT_FALSE(Form.HandleInput(MouseUpEvent(inside.X, inside.Y)));
}

TEST_F(ControlsTest, ControlsOnlyEditFieldsTakeTheKeyboard) {
  auto& button = Form.Create<TbsSkinButton>("Button1", &Panel);
  button.SetBounds(10, 30, 80, 24);
  auto& edit = Form.Create<TbsSkinEdit>("Edit1", &Panel);
  edit.SetBounds(10, 70, 150, 24);
  // The limit counts Windows-1252 characters of one byte each, not the UTF-8 bytes that arrive.
  edit.MaxLength = 5;
  Click(At(button, 5, 5));
  EXPECT_EQ(Form.FocusedControl(), nullptr);
  EXPECT_FALSE(Form.HandleInput(TextInputEvent("x")));
  Click(At(edit, 5, 5));
  EXPECT_EQ(Form.FocusedControl(), &edit);
  Click(At(button, 5, 5));
  EXPECT_EQ(Form.FocusedControl(), &edit) << "a button does not take the focus";
  // "Grü€中" typed as UTF-8.
  EXPECT_TRUE(Form.HandleInput(TextInputEvent("Gr\xC3\xBC\xE2\x82\xAC\xE4\xB8\xAD")));
  EXPECT_EQ(edit.Text(), "Gr\xFC\x80") << "Windows-1252; what it cannot hold is dropped";
  // Four of the five places are taken, so only the first "s" goes in and the rest is dropped.
  Form.HandleInput(TextInputEvent("ssss"));
  EXPECT_EQ(edit.Text(), "Gr\xFC\x80s") << "MaxLength";
  const struct {
    int Key;
    const char* Expected;
    int Caret;
  } keys[] = {{vkBack, "Gr\xFC\x80", 4}, {vkHome, "Gr\xFC\x80", 0}, {vkDelete, "r\xFC\x80", 0},
              {vkRight, "r\xFC\x80", 1}, {vkBack, "\xFC\x80", 0},   {vkEnd, "\xFC\x80", 2}};
  // The keys build on each other, starting with the caret at 5. Backspace takes the "s", Home goes
  // to 0, Delete takes the "G" after the caret, Right steps past the "r", Backspace removes it,
  // and End goes to 2.
  for (const auto& k : keys) {
    EXPECT_TRUE(Form.HandleInput(KeyDownEvent(k.Key)));
    EXPECT_EQ(edit.Text(), k.Expected) << k.Key;
    EXPECT_EQ(edit.SelStart(), k.Caret) << k.Key;
  }
  EXPECT_FALSE(Form.HandleInput(KeyDownEvent(vkReturn))) << "left to the window";
  // A hidden field takes no more keys, even though it had the focus.
  edit.SetVisible(false);
  EXPECT_FALSE(Form.HandleInput(KeyDownEvent(vkBack)));
}

// ---- Labels.

TEST_F(ControlsTest, ControlsLabelLinesAlignAndAutoSize) {
  auto& label = Form.Create<TbsSkinStdLabel>("Label2", &Panel);
  // The expected widths are measured with Font(), so the label must use that font and not the one
  // of the skin.
  label.SetUseSkinFont(false);
  label.SetBounds(10, 30, 200, 10);
  // The two line ends make two blank lines that count in the layout, so the text is found at index
  // 2.
  label.SetCaption("\r\n\r\nHint");
  const int step = LineHeight(label.Font());
  const int hintWidth = TextWidth(label.Font(), "Hint");
  const struct {
    TAlignment Alignment;
    int X;
  } cases[] = {
      {taLeftJustify, 0}, {taCenter, (200 - hintWidth) / 2}, {taRightJustify, 200 - hintWidth}};
  for (const auto& c : cases) {
    label.SetAlignment(c.Alignment);
    const auto lines = label.Layout();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2].Text, "Hint");
    EXPECT_EQ(lines[2].X, c.X);
  }
  label.SetAutoSize(true);
  // A lone \r and a lone \n each end a line, as the pair \r\n does. The automatic size is three
  // lines high and as wide as the widest of them.
  label.SetCaption("One\rTwo two two\nThree");
  EXPECT_EQ(label.Height(), 3 * step);
  EXPECT_EQ(label.Width(), TextWidth(label.Font(), "Two two two"));
  label.SetAutoSize(false);
  label.SetWordWrap(true);
  // Wide enough for "Two two" with 2 pixels to spare, so the third word has to wrap. AutoSize goes
  // off beforehand because it takes the width from the caption.
  label.SetWidth(TextWidth(label.Font(), "Two two") + 2);
  std::vector<std::string> wrapped;
  for (const auto& line : label.Layout()) wrapped.push_back(line.Text);
  EXPECT_EQ(wrapped, (std::vector<std::string>{"One", "Two two", "two", "Three"}));
}

// ---- Tooltips.

TEST_F(ControlsTest, ControlsTooltipAppearsAfterTheHintPauseForShowHintControls) {
  auto& button = Form.Create<TbsSkinButton>("Button1", &Panel);
  button.SetBounds(10, 30, 100, 30);
  button.Hint = "\r\n\r\nStart a new game";
  button.ShowHint = true;
  auto& quiet = Form.Create<TbsSkinButton>("Button2", &Panel);
  quiet.SetBounds(10, 80, 100, 30);
  quiet.Hint = "Not shown";

  // The pause is 500: a move at 1000 shows nothing at 1499 and the tooltip at 1500.
  Move(At(button, 20, 10), 1000);
  Form.Idle(1499);
  EXPECT_FALSE(Form.SkinHint().Active());
  Form.Idle(1500);
  ASSERT_TRUE(Form.SkinHint().Active());
  EXPECT_EQ(Form.SkinHint().Text(), "Start a new game")
      << "the blank lines of the hint notation go";
  const TRect tip = Form.SkinHint().BoundsRect();
  EXPECT_GT(tip.Top, At(button, 20, 10).Y);
  TBitmap32 layer(800, 600);
  Form.PaintLayer(layer);
  // An alpha of 255 proves that PaintLayer draws the tooltip and not merely that it is marked
  // active.
  EXPECT_EQ(AlphaOf(layer.Pixel((tip.Left + tip.Right) / 2, tip.Top + 2)), 255);

  // The move alone hides the tooltip, before any Idle call. The second button has a text but no
  // ShowHint, so waiting doesn't bring one up either.
  Move(At(quiet, 20, 10), 2000);
  EXPECT_FALSE(Form.SkinHint().Active());
  Form.Idle(9000);
  EXPECT_FALSE(Form.SkinHint().Active()) << "ShowHint is off";
  Move(At(button, 20, 10), 10000);
  Form.Idle(10600);
  EXPECT_TRUE(Form.SkinHint().Active());
  button.SetVisible(false);
  // Hiding the button takes its tooltip away by the next Idle call, without a mouse move.
  Form.Idle(10700);
  EXPECT_FALSE(Form.SkinHint().Active());
}

// ---- Panel, scroll bar and combo box.

TEST_F(ControlsTest, ControlsPanelCloseButtonNeedsPressAndReleaseOnIt) {
  int closed = 0;
  Panel.OnClose = [&](TControl&) { ++closed; };
  // Without a close button the rectangle is empty, so a caller must check that before aiming at
  // it.
  EXPECT_TRUE(Panel.CloseButtonRect().Empty());
  Panel.SetShowCloseButton(true);
  const TRect r = Panel.CloseButtonRect();
  ASSERT_FALSE(r.Empty());
  EXPECT_LE(r.Bottom, Panel.DefaultCaptionHeight());
  const TPoint on = At(Panel, r.Left + 3, r.Top + 3);
  Press(on);
  // Released on the panel but off the button, so the press alone must not close it.
  Release(At(Panel, 50, 100));
  EXPECT_EQ(closed, 0);
  Click(on);
  EXPECT_EQ(closed, 1);
}

TEST_F(ControlsTest, ControlsScrollBarArrowsPagesAndThumb) {
  auto& bar = Form.Create<TbsSkinScrollBar>("ScrollBar1", &Panel);
  bar.SetBounds(270, 30, 19, 160);  // track of 160 - 2 x 19 = 122 pixels
  bar.SetRange(0, 299, 100);
  bar.SmallChange = 10;
  bar.LargeChange = 90;
  // The range 0 to 299 has 300 positions and a page shows 100, so 300 - 100 = 200 is the last
  // start that still fills a page.
  EXPECT_EQ(bar.MaxPosition(), 200);
  const struct {
    int Y, Expected;
  } clicks[] = {{155, 10}, {155, 20}, {5, 10}, {139, 100}, {139, 190}, {139, 200}, {25, 110}};
  // The position carries over from click to click: two steps down to 20, one up to 10, then pages
  // of 90 to 100 and 190, a third cut short at 200, and one page back to 110.
  for (const auto& c : clicks) {
    Click(At(bar, 9, c.Y));
    EXPECT_EQ(bar.Position(), c.Expected) << c.Y;
  }
  const TRect thumb = bar.ThumbRect();
  // Taken 3 pixels into the thumb as it stands now. The move then goes far above the bar, and the
  // drag must hold on and stop at 0.
  const TPoint grab = At(bar, 9, thumb.Top + 3);
  Press(grab);
  Move({grab.X, grab.Y - 1000});
  Release({grab.X, grab.Y - 1000});
  EXPECT_EQ(bar.Position(), 0);
  // A page of 100 covers all 51 positions, so there is nothing left to scroll.
  bar.SetRange(0, 50, 100);
  EXPECT_EQ(bar.MaxPosition(), 0);
}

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
  // DropDownRect counts from the combo box, so At can use it. Past the border of 2, three rows
  // share the height less 4, and 3/2 of a third of that is the middle of the second row.
  const TPoint second = At(combo, 20, list.Top + 2 + (list.Height() - 4) * 3 / 2 / 3);
  EXPECT_TRUE(Form.HitTest(second.X, second.Y));
  // Only three of the four items are shown, each in a row 4 pixels higher than its font, with 4
  // more for the two borders.
  EXPECT_EQ(list.Height(), 3 * (LineHeight(combo.ListBoxDefaultFont) + 4) + 4);
  Click(second);
  EXPECT_FALSE(combo.DroppedDown());
  EXPECT_EQ(combo.Text(), "Bamboo");
  EXPECT_EQ(Form.FocusedControl(), &combo);
  Form.HandleInput(KeyDownEvent(vkDown));
  Form.HandleInput(KeyDownEvent(vkDown));
  // Bamboo goes to Crane, then Dragon, the last item, where the third key changes nothing. With
  // the click on Bamboo that makes the three changes counted below.
  Form.HandleInput(KeyDownEvent(vkDown));
  EXPECT_EQ(combo.Text(), "Dragon");
  EXPECT_EQ(changes, 3);
  Click(At(combo, 20, 10));
  Click(At(Panel, 250, 180));
  EXPECT_FALSE(combo.DroppedDown()) << "a click elsewhere closes the list";
  EXPECT_FALSE(Form.HitTest(second.X, second.Y + 200));
}

// ---- The whole skin.

// Writes the layer over a dark backdrop as a binary PPM, for looking at the skin.
void SavePpm(const TBitmap32& layer, const char* path) {
  std::FILE* file = std::fopen(path, "wb");
  ASSERT_NE(file, nullptr);
  // The header of a binary PPM: width, height and the largest value of a colour part. Three bytes
  // per pixel follow, row by row from the top.
  std::fprintf(file, "P6\n%d %d\n255\n", layer.Width(), layer.Height());
  for (int y = 0; y < layer.Height(); ++y)
    for (int x = 0; x < layer.Width(); ++x) {
      // PPM has no transparency, so the layer is blended over squares of 16 pixels in two colours;
      // clear parts of the skin show as this pattern.
      const TColor32 backdrop =
          ((x / 16 + y / 16) % 2) ? Color32(60, 40, 70) : Color32(90, 70, 100);
      const TColor32 c = BlendPixel(layer.Pixel(x, y), backdrop, 255);
      const unsigned char rgb[3] = {RedOf(c), GreenOf(c), BlueOf(c)};
      std::fwrite(rgb, 1, 3, file);
    }
  std::fclose(file);
}

TEST_F(ControlsTest, ControlsGalleryPaintsEveryKindInsideThePanel) {
  Panel.SetBounds(20, 20, 520, 330);
  Panel.SetCaption("Options");
  Panel.SetShowCloseButton(true);
  auto& label = Form.Create<TbsSkinStdLabel>("Label1", &Panel);
  label.SetBounds(16, 32, 240, 40);
  label.SetCaption("Choose your tiles and board.\r\nChanges apply on OK.");
  // Builds the right-hand column of buttons, which differ only in name, caption and height on the
  // panel. It returns a reference so that two of them can be changed afterwards.
  auto button = [&](const char* name, const char* caption, int top) -> TbsSkinButton& {
    auto& b = Form.Create<TbsSkinButton>(name, &Panel);
    b.SetBounds(390, top, 110, 30);
    b.SetCaption(caption);
    b.SetUseSkinFont(false);
    TFont font;
    font.Height = 14;
    font.Bold = true;
    b.SetFont(font);
    return b;
  };
  button("Button1", "OK", 40);
  auto& hovered = button("Button2", "Cancel", 80);
  button("Button3", "Tiles", 120);
  button("Button4", "Disabled", 160).SetEnabled(false);
  const char* options[] = {"Sound effects", "Full screen", "Own cursor"};
  for (int i = 0; i < 3; ++i) {
    auto& box = Form.Create<TbsSkinCheckRadioBox>("Check" + std::to_string(i), &Panel);
    box.SetBounds(16, 80 + 24 * i, 160, 20);
    box.SetCaption(options[i]);
    box.SetChecked(i != 1);
  }
  const char* speeds[] = {"All animations", "Fewer", "None"};
  for (int i = 0; i < 3; ++i) {
    auto& box = Form.Create<TbsSkinCheckRadioBox>("Radio" + std::to_string(i), &Panel);
    box.SetRadio(true);
    box.SetSkinDataName("radiobox");
    box.GroupIndex = 1;
    box.SetBounds(16, 160 + 24 * i, 160, 20);
    box.SetCaption(speeds[i]);
    // Only the middle one is checked, so the picture shows a radio button in both states.
    box.SetChecked(i == 1);
  }
  auto& list = Form.Create<TbsSkinListBox>("ListBox1", &Panel);
  list.SetBounds(190, 80, 180, 124);
  for (const char* name :
       {"Traditional", "Fortress", "Dragon", "Bridge", "Pyramid", "Turtle", "Cat"})
    list.Items.Add(name);
  list.SetSorted(true);
  // The index counts in sorted order: Bridge, Cat, Dragon, so Dragon is selected.
  list.SetItemIndex(2);
  auto& track = Form.Create<TbsSkinTrackBar>("Trackbar1", &Panel);
  track.SetBounds(190, 220, 180, 24);
  track.SetMaxValue(255);
  track.SetValue(170);
  auto& edit = Form.Create<TbsSkinEdit>("Edit1", &Panel);
  edit.SetBounds(16, 240, 160, 24);
  edit.SetText("John Doe");
  auto& combo = Form.Create<TbsSkinComboBox>("ComboBox1", &Panel);
  combo.SetBounds(190, 260, 180, 24);
  for (const char* item : {"Autumn", "Bamboo"}) combo.Items.Add(item);
  combo.SetItemIndex(0);
  auto& scroll = Form.Create<TbsSkinScrollBar>("ScrollBar1", &Panel);
  scroll.SetBounds(490, 200, 19, 120);
  scroll.SetRange(0, 99, 30);
  scroll.SetPosition(40);
  // Gives the edit field the focus. The following move leaves the focus there and only puts
  // "Cancel" into its hover state.
  Click(At(edit, 60, 12));
  Move(At(hovered, 30, 15), 0);
  hovered.Hint = "Leave without changes";
  hovered.ShowHint = true;
  // 600 after the move is past the hint pause of 500, so the tooltip is part of the painted
  // picture.
  Form.Idle(600);

  TBitmap32 layer(560, 380);
  Form.PaintLayer(layer);
  // Even with focus, hover and tooltip showing, one painting must leave no request for another.
  EXPECT_FALSE(Form.NeedsPaint());
  EXPECT_EQ(AlphaOf(layer.Pixel(5, 5)), 0) << "outside the panel the layer stays clear";
  EXPECT_EQ(AlphaOf(layer.Pixel(20, 20)), 0) << "the panel's corner is rounded";
  EXPECT_EQ(AlphaOf(layer.Pixel(300, 200)), 255);
  const TRect close = Panel.CloseButtonRect();
  // The rectangle counts from the panel, whose corner is at 20, 20. One pixel inside the close
  // button must differ from one 3 pixels to its left, so the button really is drawn.
  EXPECT_NE(layer.Pixel(20 + close.Left + 1, 20 + close.Top + 5),
            layer.Pixel(20 + close.Left - 3, 20 + close.Top + 5));
  // The picture is written only when the environment variable names a path; otherwise the test
  // leaves no file behind.
  if (const char* path = std::getenv("TESSALINE_CONTROLS_GALLERY")) SavePpm(layer, path);
}

}  // namespace
