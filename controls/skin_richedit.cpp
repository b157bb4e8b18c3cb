// The rich text area: keeps the document and its layout for the current width, and the scroll
// offset in step with the attached scroll bar.
#include "controls/skin_richedit.h"

#include <algorithm>

#include "platform/errors.h"
#include "platform/string_list.h"

namespace {

// Between the frame and the text, clear of the rounded corners.
constexpr int kTextMargin = 5;
constexpr int kWheelLines = 3;
// The area is unskinned, but framed as the skin frames its list wells: muted gold, round corners.
constexpr int kFrameRadius = 5;
constexpr TColor32 kFrameColor = Color32(132, 112, 66);

TRichAlignment RichAlignment(TAlignment alignment) {
  switch (alignment) {
    case taCenter: return TRichAlignment::Centre;
    case taRightJustify: return TRichAlignment::Right;
    case taLeftJustify: break;
  }
  return TRichAlignment::Left;
}

// The family and colour stay open, so that they follow Font when it changes later.
TRichCharFormat PlainFormat(const TFont& font) {
  TRichCharFormat format;
  format.SizeHalfPoints = PixelsToHalfPoints(font.Height);
  format.Bold = font.Bold;
  format.Italic = font.Italic;
  format.Underline = font.Underline;
  return format;
}

}  // namespace

std::size_t TRichEditLines::Count() const { return FOwner.FDocument.Paragraphs.size(); }

std::string TRichEditLines::operator[](std::size_t index) const {
  if (index >= Count())
    throw EListIndexError("line " + std::to_string(index) + " of " + FOwner.Name());
  return ToCp1252Lossy(FOwner.FDocument.Paragraphs[index].PlainText());
}

void TRichEditLines::Add(std::string_view cp1252Text) {
  TRichParaFormat paraFormat;
  paraFormat.Alignment = RichAlignment(FOwner.FAlignment);
  TStringList lines;
  lines.SetText(cp1252Text);
  if (lines.Count() == 0) lines.Add("");
  for (const std::string& line : lines.Lines)
    AppendPlainParagraph(FOwner.FDocument, line, PlainFormat(FOwner.Font()), paraFormat);
  FOwner.ContentChanged();
}

void TRichEditLines::Clear() { FOwner.Clear(); }

// An unskinned area: its own font, black on white until the page's script says otherwise.
TbsSkinRichEdit::TbsSkinRichEdit(TSkinForm& form, std::string name, TControl* parent)
    : TControl(form, std::move(name), parent, "richedit") {
  SetUseSkinFont(false);
  SetFont(TFont{});
}

void TbsSkinRichEdit::LoadFromStream(TMemoryStream& stream) {
  const std::size_t from = std::min(stream.Position, stream.Size());
  const std::string_view bytes(reinterpret_cast<const char*>(stream.Bytes.data()) + from,
                               stream.Size() - from);
  FDocument = ReadRichText(bytes, PlainFormat(Font()));
  stream.Position = stream.Size();
  FScrollY = 0;
  ContentChanged();
}

void TbsSkinRichEdit::Clear() {
  FDocument = {};
  FScrollY = 0;
  ContentChanged();
}

void TbsSkinRichEdit::SetAlignment(TAlignment alignment) { FAlignment = alignment; }

void TbsSkinRichEdit::SetColor(TColor32 colour) {
  if (colour == FColor) return;
  FColor = colour;
  Invalidate();
}

void TbsSkinRichEdit::SetScrollBar(TbsSkinScrollBar* bar) {
  FScrollBar = bar;
  if (bar == nullptr) return;
  bar->SetKind(sbVertical);
  bar->OnChange = [this](TControl&) { SetScrollY(FScrollBar->Position()); };
  UpdateScrollBar();
}

int TbsSkinRichEdit::MaxScrollY() const {
  return std::max(0, FLayout.Height - TextRect().Height());
}

void TbsSkinRichEdit::SetScrollY(int y) {
  y = std::clamp(y, 0, MaxScrollY());
  if (y == FScrollY) return;
  FScrollY = y;
  if (FScrollBar != nullptr && FScrollBar->Position() != y) FScrollBar->SetPosition(y);
  Invalidate();
}

TRect TbsSkinRichEdit::TextRect() const {
  const int right = std::max(kTextMargin, Width() - kTextMargin);
  const int bottom = std::max(kTextMargin, Height() - kTextMargin);
  return {kTextMargin, kTextMargin, right, bottom};
}

int TbsSkinRichEdit::LineStep() const { return std::max(1, LineHeight(Font())); }

void TbsSkinRichEdit::SetBounds(int left, int top, int width, int height) {
  const bool resized = width != Width() || height != Height();
  TControl::SetBounds(left, top, width, height);
  if (resized) ContentChanged();
}

void TbsSkinRichEdit::TextChanged() { ContentChanged(); }

// A new document, width or font: lay out again and keep the offset in range.
void TbsSkinRichEdit::ContentChanged() {
  FLayout = LayoutRichText(FDocument, TextRect().Width(), Font());
  FScrollY = std::min(FScrollY, MaxScrollY());
  UpdateScrollBar();
  Invalidate();
}

void TbsSkinRichEdit::UpdateScrollBar() {
  if (FScrollBar == nullptr) return;
  const int page = TextRect().Height();
  FScrollBar->SmallChange = LineStep();
  FScrollBar->LargeChange = std::max(LineStep(), page - LineStep());
  FScrollBar->SetRange(0, std::max(0, FLayout.Height - 1), page);
  FScrollBar->SetPosition(FScrollY);
}

bool TbsSkinRichEdit::MouseWheel(int delta, TPoint) {
  SetScrollY(FScrollY - delta * kWheelLines * LineStep());
  return true;
}

void TbsSkinRichEdit::Paint(const TSkinCanvas& canvas) {
  const TRect bounds{0, 0, Width(), Height()};
  canvas.FillRoundRect(bounds, kFrameRadius, FColor, FColor);
  canvas.FrameRoundRect(bounds, kFrameRadius, kFrameColor);
  const TRect text = TextRect();
  const TPoint origin{canvas.Origin().X + text.Left, canvas.Origin().Y + text.Top};
  const TRect clip = IntersectRect(
      canvas.Clip(), {origin.X, origin.Y, origin.X + text.Width(), origin.Y + text.Height()});
  DrawRichText(canvas.Target(), origin, clip, FLayout, FScrollY);
}
