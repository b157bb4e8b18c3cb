// Labels: line alignment and automatic size.
#include "controls/label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/control.h"
#include "tests/support/controls_fixture.h"

namespace {

// Lays out label texts under alignment, automatic size and word wrap, and compares the lines and
// sizes with measured text.
TEST_F(ControlsTest, ControlsLabelLinesAlignAndAutoSize) {
  auto& label = Form.Create<TbsSkinStdLabel>("Label2", &Panel);
  label.SetUseSkinFont(false);
  label.SetBounds(10, 30, 200, 10);
  label.SetCaption("\r\n\r\nHint");
  const int step = LineHeight(label.Font());
  const int hintWidth = TextWidth(label.Font(), "Hint");
  // A hint 40 wide in the 200-wide label would start at 0, 80 or 160.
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
  // A lone carriage return and a lone line feed each end a line; the widest line sets the width.
  label.SetCaption("One\rTwo two two\nThree");
  EXPECT_EQ(label.Height(), 3 * step);
  EXPECT_EQ(label.Width(), TextWidth(label.Font(), "Two two two"));
  label.SetAutoSize(false);
  label.SetWordWrap(true);
  label.SetWidth(TextWidth(label.Font(), "Two two") + 2);
  std::vector<std::string> wrapped;
  for (const auto& line : label.Layout()) wrapped.push_back(line.Text);
  EXPECT_EQ(wrapped, (std::vector<std::string>{"One", "Two two", "two", "Three"}));
}

}  // namespace
