// The label's line layout and drawing.
#include "controls/label.h"

#include <algorithm>

#include "controls/skin.h"

namespace {
// Breaks one line at blanks so that each piece fits `width`; a word wider than the width stands
// alone on its line.
void WrapLine(const std::string& line, const TFont& font, int width,
              std::vector<std::string>& out) {
  std::string current;
  std::size_t pos = 0;
  // The <= lets an empty line pass through once, so it still yields one empty piece and keeps its
  // height in the label.
  while (pos <= line.size()) {
    const std::size_t blank = std::min(line.find(' ', pos), line.size());
    const std::string word = line.substr(pos, blank - pos);
    const std::string candidate = current.empty() ? word : current + ' ' + word;
    // A word is never pushed out while the current piece is empty, which is how one wider than the
    // width gets its own line. If "aa bb" fits but "aa bb cc" does not, the pieces are "aa bb" and
    // "cc".
    if (!current.empty() && TextWidth(font, candidate) > width) {
      out.push_back(current);
      current = word;
    } else {
      current = candidate;
    }
    pos = blank + 1;
  }
  out.push_back(current);
}
}  // namespace

TbsSkinStdLabel::TbsSkinStdLabel(TSkinForm& form, std::string name, TControl* parent)
    : TControl(form, std::move(name), parent, "stdlabel") {}

void TbsSkinStdLabel::SetAlignment(TAlignment alignment) {
  FAlignment = alignment;
  Invalidate();
}

void TbsSkinStdLabel::SetAutoSize(bool autoSize) {
  FAutoSize = autoSize;
  ApplyAutoSize();
}

void TbsSkinStdLabel::SetWordWrap(bool wrap) {
  FWordWrap = wrap;
  ApplyAutoSize();
  // Needed besides ApplyAutoSize, which does nothing with AutoSize off and may leave the bounds as
  // they were.
  Invalidate();
}

std::vector<TbsSkinStdLabel::TLine> TbsSkinStdLabel::Layout() const {
  const TFont font = DrawFont();
  std::vector<std::string> texts;
  for (const std::string& line : SplitLines(Caption())) {
    if (FWordWrap)
      WrapLine(line, font, Width(), texts);
    else
      texts.push_back(line);
  }
  std::vector<TLine> lines;
  for (std::string& text : texts) {
    // The text is measured before the next line moves it away.
    const int x = AlignedX(FAlignment, Width(), TextWidth(font, text));
    lines.push_back({std::move(text), x});
  }
  return lines;
}

void TbsSkinStdLabel::ApplyAutoSize() {
  if (!FAutoSize) return;
  const TFont font = DrawFont();
  int width = 0;
  for (const std::string& line : SplitLines(Caption()))
    width = std::max(width, TextWidth(font, line));
  // Wrapping depends on the width, so the width is kept and only the height follows the text:
  // three wrapped lines of height 14 make a label 42 high.
  if (FWordWrap) width = Width();
  const int lines = static_cast<int>(FWordWrap ? Layout().size() : SplitLines(Caption()).size());
  SetBounds(Left(), Top(), width, lines * LineHeight(font));
}

// The base calls this once the new caption or font is stored, so the measuring uses the new
// values.
void TbsSkinStdLabel::TextChanged() { ApplyAutoSize(); }

void TbsSkinStdLabel::Paint(const TSkinCanvas& canvas) {
  const TFont font = DrawFont();
  const int step = LineHeight(font);
  int y = 0;
  for (const TLine& line : Layout()) {
    canvas.TextOut(line.X, y, font, line.Text);
    y += step;
  }
}
