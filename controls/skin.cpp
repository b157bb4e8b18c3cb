// The skin's font, faces, arrows and caption lines.
#include "controls/skin.h"

#include <algorithm>

// Holds the drawing and text helpers that controls share. ButtonLook turns a state into colours,
// which PaintFace lays down as shadow, gradient, highlight and outline; PaintWell draws the sunken
// counterpart. The shapes are in the canvas's local coordinates and later calls blend over earlier
// ones, so their order matters.
TFont skin::Font() {
  TFont font;
  font.Bold = true;
  font.Color = Text;
  return font;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines(1);
  // Starts with one line, so empty text still yields one, and a break at the end yields an empty
  // last line: "a\r\nb\n" gives "a", "b" and "".
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  return lines;
}

int AlignedX(TAlignment alignment, int space, int textWidth) {
  switch (alignment) {
    // Negative when the text is wider than the space: 40 and 50 give -5, an equal overhang on both
    // sides.
    case taCenter: return (space - textWidth) / 2;
    case taRightJustify: return space - textWidth;
    default: return 0;
  }
}

TFaceLook ButtonLook(TButtonState state) {
  switch (state) {
    case TButtonState::Hover: return {skin::HoverTop, skin::HoverBottom, skin::GoldBright};
    case TButtonState::Pressed: return {skin::PressedTop, skin::PressedBottom, skin::Gold};
    case TButtonState::Disabled:
      return {skin::DisabledTop, skin::DisabledBottom, skin::DisabledBorder};
    default: return {skin::FaceTop, skin::FaceBottom, skin::GoldMuted};
  }
}

void PaintFace(const TSkinCanvas& canvas, const TRect& r, int radius, const TFaceLook& look,
               bool raised) {
  // One pixel lower than r, while the face stops one pixel short of r's bottom, so the shadow
  // shows beneath it.
  canvas.FillRoundRect(Offset(r, 0, 1), radius, skin::Shadow, skin::Shadow);
  canvas.FillRoundRect({r.Left, r.Top, r.Right, r.Bottom - 1}, radius, look.Top, look.Bottom);
  if (raised)
    canvas.FillRect({r.Left + radius, r.Top + 1, r.Right - radius, r.Top + 2}, skin::Highlight);
  canvas.FrameRoundRect({r.Left, r.Top, r.Right, r.Bottom - 1}, radius, look.Border);
}

void PaintWell(const TSkinCanvas& canvas, const TRect& r, int radius, TColor32 border) {
  canvas.FillRoundRect(r, radius, skin::WellTop, skin::WellBottom);
  canvas.FrameRoundRect(r, radius, border);
}

void PaintArrow(const TSkinCanvas& canvas, const TRect& r, int dx, int dy, TColor32 colour) {
  const double cx = (r.Left + r.Right) / 2.0, cy = (r.Top + r.Bottom) / 2.0;
  // In a 14 by 14 square s is 2.8; pointing up (dy -1), the tip lies 1.4 above the centre and the
  // ends 1.4 below.
  const double s = std::max(2.0, std::min(r.Width(), r.Height()) / 5.0);
  if (dy != 0) {
    canvas.Line(cx - s, cy - dy * s / 2, cx, cy + dy * s / 2, 1.6, colour);
    canvas.Line(cx, cy + dy * s / 2, cx + s, cy - dy * s / 2, 1.6, colour);
  } else {
    canvas.Line(cx - dx * s / 2, cy - s, cx + dx * s / 2, cy, 1.6, colour);
    canvas.Line(cx + dx * s / 2, cy, cx - dx * s / 2, cy + s, 1.6, colour);
  }
}
