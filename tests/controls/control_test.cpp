// The base control: repaints, names, hit-testing and keyboard focus.
#include <gtest/gtest.h>

#include <functional>

#include "controls/button.h"
#include "controls/check_radio_box.h"
#include "controls/edit.h"
#include "controls/list_box.h"
#include "controls/track_bar.h"
#include "platform/bitmap32.h"
#include "platform/errors.h"
#include "platform/input_events.h"
#include "tests/support/controls_fixture.h"

namespace {

// Exercises what controls share through their form: repaint requests, lookup by name, hit-testing
// and the keyboard focus. Each test puts its own controls on the fixture's panel, sends input
// through the form and then asks the form or the control what came of it.
TEST_F(ControlsTest, ControlsChangesThatShowAskForARepaintAndIdleMovesDoNot) {
  auto& button = Form.Create<TbsSkinButton>("Button1", &Panel);
  button.SetBounds(10, 30, 100, 30);
  auto& list = Form.Create<TbsSkinListBox>("ListBox1", &Panel);
  // With rows of 20 inside a 2-pixel border, 44 pixels show two of the four lines, so the wheel
  // has something to scroll.
  list.SetBounds(10, 80, 100, 44);
  for (const char* item : {"a", "b", "c", "d"}) list.Items.Add(item);
  auto& bar = Form.Create<TbsSkinTrackBar>("Trackbar1", &Panel);
  bar.SetBounds(10, 140, 100, 20);
  TBitmap32 layer(800, 600);
  // The steps run in order and build on one another: the repeated caption is the same only because
  // the step before set it, and the release needs its press.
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
    // Painting settles the earlier request, so NeedsPaint afterwards answers for this one change
    // alone.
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
  // The beginning of an existing name is no match.
  EXPECT_EQ(Form.FindComponent("CheckRadioBox1"), nullptr);
  // Names are unique whatever their letter case, so the panel's own name in capitals is refused.
  EXPECT_THROW(Form.Create<TbsSkinButton>("MENUPANEL", nullptr), EPlatformError);
}

TEST_F(ControlsTest, ControlsHitTestSeesOnlyShowingControls) {
  auto& button = Form.Create<TbsSkinButton>("Button1", &Panel);
  button.SetBounds(250, 150, 100, 100);  // reaches beyond the panel
  const TPoint inside = At(button, 10, 10);
  // Still within the button's own 100 by 100 bounds, but outside the panel.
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
  EXPECT_FALSE(Form.HandleInput(MouseDownEvent(inside.X, inside.Y)));
  EXPECT_FALSE(Form.HandleInput(MouseUpEvent(inside.X, inside.Y)));
}

TEST_F(ControlsTest, ControlsOnlyEditFieldsTakeTheKeyboard) {
  auto& button = Form.Create<TbsSkinButton>("Button1", &Panel);
  button.SetBounds(10, 30, 80, 24);
  auto& edit = Form.Create<TbsSkinEdit>("Edit1", &Panel);
  edit.SetBounds(10, 70, 150, 24);
  edit.MaxLength = 5;
  Click(At(button, 5, 5));
  EXPECT_EQ(Form.FocusedControl(), nullptr);
  // With no control focused the text has no taker, and the form answers false.
  EXPECT_FALSE(Form.HandleInput(TextInputEvent("x")));
  Click(At(edit, 5, 5));
  EXPECT_EQ(Form.FocusedControl(), &edit);
  Click(At(button, 5, 5));
  EXPECT_EQ(Form.FocusedControl(), &edit) << "a button does not take the focus";
  // "Grü€中" typed as UTF-8.
  EXPECT_TRUE(Form.HandleInput(TextInputEvent("Gr\xC3\xBC\xE2\x82\xAC\xE4\xB8\xAD")));
  EXPECT_EQ(edit.Text(), "Gr\xFC\x80") << "Windows-1252; what it cannot hold is dropped";
  // The field holds four bytes, one for each character, and MaxLength is 5, so just the first s
  // fits.
  Form.HandleInput(TextInputEvent("ssss"));
  EXPECT_EQ(edit.Text(), "Gr\xFC\x80s") << "MaxLength";
  // Each key acts on the text and caret the one before left: after Home, Delete takes the G at
  // caret 0; Right moves to 1, and Back then takes the r.
  const struct {
    int Key;
    const char* Expected;
    int Caret;
  } keys[] = {{vkBack, "Gr\xFC\x80", 4}, {vkHome, "Gr\xFC\x80", 0}, {vkDelete, "r\xFC\x80", 0},
              {vkRight, "r\xFC\x80", 1}, {vkBack, "\xFC\x80", 0},   {vkEnd, "\xFC\x80", 2}};
  for (const auto& k : keys) {
    EXPECT_TRUE(Form.HandleInput(KeyDownEvent(k.Key)));
    EXPECT_EQ(edit.Text(), k.Expected) << k.Key;
    EXPECT_EQ(edit.SelStart(), k.Caret) << k.Key;
  }
  EXPECT_FALSE(Form.HandleInput(KeyDownEvent(vkReturn))) << "left to the window";
  // Once hidden, the edit field no longer receives keys, although it had the focus.
  edit.SetVisible(false);
  EXPECT_FALSE(Form.HandleInput(KeyDownEvent(vkBack)));
}

}  // namespace
