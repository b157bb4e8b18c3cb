// Tests of the rich edit control: scrolling, its lines and font, focus, and painting.
#include "controls/skin_richedit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/panel.h"
#include "controls/scroll_bar.h"
#include "controls/skin_form.h"
#include "platform/errors.h"
#include "tests/support/rich_text_fixture.h"

namespace {

// ---- The rich edit control.

class RichTextEdit : public ::testing::Test {
 protected:
  // Members are initialised in order of declaration, so the form has to stay first: the three
  // references below are made by calling it.
  TSkinForm Form;
  TbsSkinExPanel& Panel = Form.Create<TbsSkinExPanel>("MenuPanel", nullptr);
  TbsSkinRichEdit& Edit = Form.Create<TbsSkinRichEdit>("RichEdit1", &Panel);
  TbsSkinScrollBar& Bar = Form.Create<TbsSkinScrollBar>("ScrollBar1", &Panel);

  void SetUp() override {
    Panel.SetBounds(50, 40, 473, 345);
    Edit.SetBounds(20, 30, 300, 200);
    // The edit ends at 20 + 300 = 320, so the bar stands five pixels to its right with the same
    // top and height.
    Bar.SetBounds(325, 30, 19, 200);
    Edit.SetScrollBar(&Bar);
  }

  // Building the stream from an iterator range keeps zero bytes and bytes above 127. The check
  // afterwards requires the control to read the stream to its end.
  void Load(const std::string& bytes) {
    TMemoryStream stream(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    Edit.LoadFromStream(stream);
    EXPECT_EQ(stream.Position, stream.Size());
  }

  TPoint Inside() const {
    const TRect r = Edit.LayerRect();
    return {r.Left + 50, r.Top + 50};
  }
  void Wheel(int delta) { Form.HandleInput(MouseWheelEvent(Inside().X, Inside().Y, delta)); }
};

TEST_F(RichTextEdit, ScrollingByWheelAndBarClampsAtBothEnds) {
  Load(Manual("manual1.rtf"));
  const int last = Edit.Layout().Height - Edit.TextRect().Height();
  // Guards the steps below: with too little room to scroll, two wheel notches would hit the end
  // and the exact offset would not hold.
  ASSERT_GT(last, 1000);
  EXPECT_EQ(Edit.MaxScrollY(), last);
  EXPECT_EQ(Bar.MaxPosition(), last);

  Wheel(1);  // up, at the top already
  EXPECT_EQ(Edit.ScrollY(), 0);
  Wheel(-2);
  // One notch moves three line steps, so two notches down move six.
  EXPECT_EQ(Edit.ScrollY(), 2 * 3 * Edit.LineStep());
  EXPECT_EQ(Bar.Position(), Edit.ScrollY());

  // Here the bar drives the edit, the reverse of the wheel case above, and a position 500 too far
  // ends at the last offset.
  Bar.SetPosition(last + 500);
  EXPECT_EQ(Edit.ScrollY(), last);
  Wheel(-1);
  EXPECT_EQ(Edit.ScrollY(), last);
  Edit.SetScrollY(-7);
  EXPECT_EQ(Edit.ScrollY(), 0);
  EXPECT_EQ(Bar.Position(), 0);
}

TEST_F(RichTextEdit, ShortTextDoesNotScrollAndNewTextStartsAtTheTop) {
  Load(Manual("manual.rtf"));
  // Moves off the top first, so that an offset of 0 after the second load comes from the load
  // itself.
  Edit.SetScrollY(400);
  Load(R"({\rtf1 short\par})");
  EXPECT_EQ(Edit.ScrollY(), 0);
  // The text is shorter than the window, and the difference of heights would be negative; the
  // maximum stops at 0.
  EXPECT_EQ(Edit.MaxScrollY(), 0);
  Wheel(-3);
  EXPECT_EQ(Edit.ScrollY(), 0);
  EXPECT_EQ(Bar.Position(), 0);
}

TEST_F(RichTextEdit, ANarrowerControlKeepsTheOffsetInRange) {
  Load(Manual("manual.rtf"));
  Edit.SetScrollY(Edit.MaxScrollY());
  const int lines = static_cast<int>(Edit.Layout().Lines.size());
  Edit.SetBounds(20, 30, 150, 200);
  EXPECT_GT(static_cast<int>(Edit.Layout().Lines.size()), lines);
  // Back at the old width the text wraps as before, but the window is 400 pixels taller. The
  // largest offset shrinks, so an offset kept from the old bottom would lie past the end.
  Edit.SetBounds(20, 30, 300, 600);
  EXPECT_EQ(Edit.ScrollY(), Edit.MaxScrollY());
  EXPECT_EQ(Bar.Position(), Edit.ScrollY());
}

TEST_F(RichTextEdit, LinesAddParagraphsInTheControlsFontAndAlignment) {
  Load(R"({\rtf1 Manual\par})");
  TFont font = Edit.Font();
  font.SetSize(14);
  font.Bold = true;
  Edit.SetFont(font);
  Edit.SetAlignment(taCenter);
  Edit.Lines.Add("");
  Edit.Lines.Add("Sound System:");
  Edit.Lines.Add("two\r\nlines \x80");
  // Manual, the empty line, Sound System:, two and lines make five: the line break inside the last
  // string splits it, and the closing \par of the loaded text adds no empty line.
  ASSERT_EQ(Edit.Lines.Count(), 5u);
  EXPECT_EQ(Edit.Lines[0], "Manual");
  EXPECT_EQ(Edit.Lines[1], "");
  EXPECT_EQ(Edit.Lines[2], "Sound System:");
  EXPECT_EQ(Edit.Lines[4], "lines \x80");
  EXPECT_THROW(Edit.Lines[5], EListIndexError);
  const TRichParagraph& added = Edit.Document().Paragraphs[2];
  EXPECT_EQ(added.Format.Alignment, TRichAlignment::Centre);
  // The checked access makes a missing run fail with an exception before the next line indexes it
  // unchecked.
  EXPECT_TRUE(added.Runs.at(0).Format.Bold);
  // The run keeps its size in half-points while the font's height is in pixels, so one is
  // converted before comparing.
  EXPECT_EQ(HalfPointsToPixels(added.Runs[0].Format.SizeHalfPoints), font.Height);
  Edit.Lines.Clear();
  EXPECT_EQ(Edit.Lines.Count(), 0u);
}

TEST_F(RichTextEdit, TakesNeitherTheFocusNorKeys) {
  Load(Manual("manual.rtf"));
  Form.HandleInput(MouseDownEvent(Inside().X, Inside().Y));
  Form.HandleInput(MouseUpEvent(Inside().X, Inside().Y));
  EXPECT_EQ(Form.FocusedControl(), nullptr);
  // The manual is long enough to scroll, so a handled Down key could have moved the offset from 0.
  EXPECT_FALSE(Form.HandleInput(KeyDownEvent(vkDown)));
  EXPECT_EQ(Edit.ScrollY(), 0);
}

TEST_F(RichTextEdit, PaintsItsBackgroundAndTheScrolledText) {
  Load(Manual("manual1.rtf"));
  const TColor32 paper = Color32(250, 246, 232);
  Edit.SetColor(paper);
  Edit.SetScrollY(300);
  TBitmap32 layer(800, 600);
  Form.PaintLayer(layer);
  // The control's text area holds what DrawRichText gives for the same window.
  const TRect area = Edit.TextRect();
  // The text area is relative to the control, so the control's place in the layer is added to find
  // the same pixels there.
  const TRect placed{Edit.LayerRect().Left + area.Left, Edit.LayerRect().Top + area.Top,
                     Edit.LayerRect().Left + area.Right, Edit.LayerRect().Top + area.Bottom};
  TBitmap32 expected(area.Width(), area.Height());
  expected.Clear(paper);
  DrawRichText(expected, {0, 0}, expected.BoundsRect(), Edit.Layout(), 300);
  // Makes sure the reference picture holds real text: two blank pictures would also compare equal.
  EXPECT_GT(InkedRows(expected, paper), area.Height() / 3);
  for (int y = 0; y < area.Height(); ++y) {
    for (int x = 0; x < area.Width(); ++x) {
      // A fatal check stops at the first differing pixel instead of reporting thousands.
      ASSERT_EQ(layer.Pixel(placed.Left + x, placed.Top + y), expected.Pixel(x, y))
          << x << "," << y;
    }
  }
}

}  // namespace
