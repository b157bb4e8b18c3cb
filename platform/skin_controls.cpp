// The skinned controls: the skin's colours and shapes, each control's drawing and input, and
// the holder's routing of input, hover, focus and tooltips.
#include "platform/skin_controls.h"

#include <algorithm>
#include <cmath>

#include "platform/cp1252.h"
#include "platform/errors.h"

// ---- The skin: deep jade faces with warm gold accents.

namespace {

namespace skin {
// The pairs named Top and Bottom are the two ends of a vertical gradient, which FillRoundRect
// mixes row by row.
constexpr TColor32 PanelTop = Color32(28, 62, 56), PanelBottom = Color32(14, 36, 33);
constexpr TColor32 CaptionTop = Color32(46, 96, 86), CaptionBottom = Color32(24, 58, 52);
constexpr TColor32 Gold = Color32(212, 174, 92), GoldBright = Color32(240, 204, 120);
constexpr TColor32 GoldDeep = Color32(156, 118, 52), GoldMuted = Color32(132, 112, 66);
constexpr TColor32 Text = Color32(242, 232, 204), TextDim = Color32(128, 140, 134);
constexpr TColor32 TextOnGold = Color32(26, 34, 30);
constexpr TColor32 FaceTop = Color32(58, 112, 99), FaceBottom = Color32(30, 70, 62);
constexpr TColor32 HoverTop = Color32(74, 136, 120), HoverBottom = Color32(40, 88, 77);
constexpr TColor32 PressedTop = Color32(22, 52, 46), PressedBottom = Color32(40, 86, 76);
constexpr TColor32 DisabledTop = Color32(52, 66, 63), DisabledBottom = Color32(40, 52, 50);
constexpr TColor32 DisabledBorder = Color32(84, 96, 92);
constexpr TColor32 WellTop = Color32(9, 22, 20), WellBottom = Color32(16, 34, 31);
// The fourth value is the alpha: these colours are blended over what is already drawn, 34 of 255
// being about 13 percent.
constexpr TColor32 Highlight = Color32(255, 255, 255, 34), HotRow = Color32(255, 255, 255, 22);
constexpr TColor32 Shadow = Color32(0, 0, 0, 70);
constexpr TColor32 TipTop = Color32(252, 244, 218), TipBottom = Color32(238, 224, 186);
constexpr TColor32 TipText = Color32(48, 38, 22);
constexpr int ButtonRadius = 6, BoxSize = 15, ScrollWidth = 14, ThumbWidth = 14;

// The skin's own font is bold. The TControl constructor starts from it but turns the bold off, so
// a control looks heavier once it uses the skin font.
TFont Font() {
  TFont font;
  font.Bold = true;
  font.Color = Text;
  return font;
}
}  // namespace skin

// Nothing is clamped: a rectangle 1 wide, inset by 1, ends with Right one less than Left.
// FrameRoundRect tests for that with Empty().
constexpr TRect Inset(const TRect& r, int by) {
  return {r.Left + by, r.Top + by, r.Right - by, r.Bottom - by};
}
constexpr TRect Offset(const TRect& r, int dx, int dy) {
  return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}
// Right and bottom edges lie outside, so neighbouring rectangles do not both claim a point. An
// empty rectangle contains no point, which is how a panel without a close button gets no hits on
// it.
constexpr bool Contains(const TRect& r, TPoint p) {
  return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

// Scales the alpha the colour already has and keeps its channels: an alpha of 34 at half coverage
// becomes 17.
TColor32 WithAlpha(TColor32 colour, double coverage) {
  const auto a = static_cast<std::uint32_t>(std::lround(AlphaOf(colour) * coverage));
  return (colour & 0x00FFFFFFu) | (a << 24);
}

// The alpha is mixed like the other channels. The difference y - x is taken as int, so it may be
// negative: 58 to 30 at t = 0.5 gives 58 - 14 = 44.
TColor32 Mix(TColor32 a, TColor32 b, double t) {
  const auto channel = [t](std::uint8_t x, std::uint8_t y) {
    return static_cast<std::uint8_t>(std::lround(x + (y - x) * t));
  };
  return Color32(channel(RedOf(a), RedOf(b)), channel(GreenOf(a), GreenOf(b)),
                 channel(BlueOf(a), BlueOf(b)), channel(AlphaOf(a), AlphaOf(b)));
}

// How much of the pixel centred at (x, y) a rounded rectangle covers, 0 to 1.
double RoundRectCoverage(const TRect& r, double radius, double x, double y) {
  // The nearest point of the core, the rectangle shrunk by the radius. std::clamp needs its low
  // bound not above its high one, so the radius must be at most half the shorter side; the callers
  // see to that.
  const double cx = std::clamp(x, r.Left + radius, r.Right - radius);
  const double cy = std::clamp(y, r.Top + radius, r.Bottom - radius);
  const double d = std::hypot(x - cx, y - cy);
  // With radius 0 the core is the whole rectangle and a centre inside has d = 0; the half pixel
  // then gives 0.5 - 0 + 0.5 = 1, full coverage.
  const double edge = radius > 0 ? radius : 0.5;
  // The edge fades over one pixel: with radius 6 a centre at distance 6 is half covered, one at
  // 6.25 a quarter.
  return std::clamp(edge - d + 0.5, 0.0, 1.0);
}

// The lines of a caption: CR LF, a lone CR and a lone LF each end one.
std::vector<std::string> SplitLines(std::string_view text) {
  // Starting with one line means an empty caption still has a line, and a break at the very end
  // leaves an empty last line.
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      // Skips the LF of a CR LF pair, which would otherwise end a second line.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  return lines;
}

// Breaks one line at blanks so that each piece fits `width`; a word wider than the width stands
// alone on its line.
void WrapLine(const std::string& line, const TFont& font, int width,
              std::vector<std::string>& out) {
  std::string current;
  std::size_t pos = 0;
  // The test includes the end position so that an empty line runs once and yields one empty piece.
  // After the last word pos is size + 1, which ends the loop.
  while (pos <= line.size()) {
    const std::size_t blank = std::min(line.find(' ', pos), line.size());
    const std::string word = line.substr(pos, blank - pos);
    // Two blanks in a row make an empty word, which keeps the extra blank inside the piece. Blanks
    // at the start vanish, because `current` is still empty then.
    const std::string candidate = current.empty() ? word : current + ' ' + word;
    // A piece is closed only when it holds something, so a word that is too wide alone is accepted
    // instead of leaving an empty piece before it.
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

// The result is negative when centred or right-aligned text is wider than the space: 100 for a
// text of 130 gives -15 centred, and the canvas clip cuts the overhang.
int AlignedX(TAlignment alignment, int space, int textWidth) {
  switch (alignment) {
    case taCenter:
      return (space - textWidth) / 2;
    case taRightJustify:
      return space - textWidth;
    default:
      return 0;
  }
}

// The common face of buttons and fields: gradient by state, outline, a soft top highlight.
struct TFaceLook {
  TColor32 Top, Bottom, Border;
};

TFaceLook ButtonLook(TButtonState state) {
  switch (state) {
    case TButtonState::Hover:
      return {skin::HoverTop, skin::HoverBottom, skin::GoldBright};
    case TButtonState::Pressed:
      return {skin::PressedTop, skin::PressedBottom, skin::Gold};
    case TButtonState::Disabled:
      return {skin::DisabledTop, skin::DisabledBottom, skin::DisabledBorder};
    default:
      return {skin::FaceTop, skin::FaceBottom, skin::GoldMuted};
  }
}

void PaintFace(const TSkinCanvas& canvas, const TRect& r, int radius, const TFaceLook& look,
               bool raised) {
  // The shadow sits one pixel lower and the face stops one pixel short of the bottom, so a line of
  // shadow shows inside `r` beneath the face.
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

// A chevron pointing up, down, left or right, centred in r.
void PaintArrow(const TSkinCanvas& canvas, const TRect& r, int dx, int dy, TColor32 colour) {
  // Callers pass one of dx and dy as 1 or -1 and the other as 0. The tip lies half of `s` from the
  // centre towards that side, and both strokes meet there.
  const double cx = (r.Left + r.Right) / 2.0, cy = (r.Top + r.Bottom) / 2.0;
  // The half width is a fifth of the shorter side but at least 2, so a 14 by 14 box gives 2.8.
  const double s = std::max(2.0, std::min(r.Width(), r.Height()) / 5.0);
  if (dy != 0) {
    canvas.Line(cx - s, cy - dy * s / 2, cx, cy + dy * s / 2, 1.6, colour);
    canvas.Line(cx, cy + dy * s / 2, cx + s, cy - dy * s / 2, 1.6, colour);
  } else {
    canvas.Line(cx - dx * s / 2, cy - s, cx + dx * s / 2, cy, 1.6, colour);
    canvas.Line(cx + dx * s / 2, cy, cx - dx * s / 2, cy + s, 1.6, colour);
  }
}

// Cuts Windows-1252 text to at most `count` bytes.
std::string Cut(std::string text, int count) {
  // A count of 0 or less leaves the text whole, so a MaxLength of 0 means no limit in SetText. One
  // byte is one character in Windows-1252, so the cut cannot split one.
  if (count > 0 && static_cast<int>(text.size()) > count)
    text.resize(static_cast<std::size_t>(count));
  return text;
}

}  // namespace

// ---- Input records.

TInputEvent MouseMoveEvent(int x, int y, std::uint32_t time) {
  TInputEvent e;
  e.Kind = TInputKind::MouseMove;
  e.X = x;
  e.Y = y;
  e.Time = time;
  return e;
}

// Builds on the move record, so position and time are filled in one place and just the kind and
// button are added.
TInputEvent MouseDownEvent(int x, int y, TMouseButton button, std::uint32_t time) {
  TInputEvent e = MouseMoveEvent(x, y, time);
  e.Kind = TInputKind::MouseDown;
  e.Button = button;
  return e;
}

TInputEvent MouseUpEvent(int x, int y, TMouseButton button, std::uint32_t time) {
  TInputEvent e = MouseDownEvent(x, y, button, time);
  e.Kind = TInputKind::MouseUp;
  return e;
}

TInputEvent MouseWheelEvent(int x, int y, int delta, std::uint32_t time) {
  TInputEvent e = MouseMoveEvent(x, y, time);
  e.Kind = TInputKind::MouseWheel;
  e.WheelDelta = delta;
  return e;
}

// Time is left at its default; TranslateKey stamps it afterwards.
TInputEvent KeyDownEvent(int key, bool shift) {
  TInputEvent e;
  e.Kind = TInputKind::KeyDown;
  e.Key = key;
  e.Shift = shift;
  return e;
}

// The text stays UTF-8 in the record; TSkinForm::TextInput converts it before a control sees it.
TInputEvent TextInputEvent(std::string utf8) {
  TInputEvent e;
  e.Kind = TInputKind::TextInput;
  e.Text = std::move(utf8);
  return e;
}

TColor32 ColorToColor32(int colour) {
  // A value of 0 or more holds red in its lowest byte, then green, then blue: 255 is pure red. A
  // negative one carries a system colour's index in the lowest byte, so -16777211, which is
  // 0xFF000005, means index 5.
  if (colour >= 0) {
    const auto c = static_cast<std::uint32_t>(colour);
    return Color32(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                   static_cast<std::uint8_t>(c >> 16));
  }
  // System colours by their index: the faces and texts of our skin stand in for the desktop's.
  switch (colour & 0xFF) {
    case 5:   // window background
    case 15:  // button face
      return skin::PanelTop;
    case 13:  // highlight
      return skin::Gold;
    case 14:  // highlight text
      return skin::TextOnGold;
    case 16:  // button shadow
    case 17:  // grey text
      return skin::TextDim;
    case 20:  // button highlight
      return skin::GoldBright;
    case 23:  // tooltip text
      return skin::TipText;
    case 24:  // tooltip background
      return skin::TipTop;
    default:  // the texts of windows, captions, menus and buttons
      return skin::Text;
  }
}

// ---- Canvas.

TSkinCanvas::TSkinCanvas(TBitmap32& target, TPoint origin, const TRect& clip)
    : FTarget(target), FOrigin(origin), FClip(IntersectRect(clip, target.BoundsRect())) {}

// Gives a canvas whose 0, 0 is the top left corner of `local`. Its clip is cut with the present
// one, so nested parts can shrink the drawable area but not widen it.
TSkinCanvas TSkinCanvas::Part(const TRect& local) const {
  const TRect placed = Offset(local, FOrigin.X, FOrigin.Y);
  return TSkinCanvas(FTarget, {placed.Left, placed.Top}, IntersectRect(FClip, placed));
}

void TSkinCanvas::FillRect(const TRect& r, TColor32 colour) const {
  // The constructor cut FClip to the bitmap, so after this intersection the row pointers below
  // stay inside it and the loops need no further tests.
  const TRect area = IntersectRect(Offset(r, FOrigin.X, FOrigin.Y), FClip);
  for (int y = area.Top; y < area.Bottom; ++y) {
    TColor32* row = FTarget.PixelPtr(0, y);
    for (int x = area.Left; x < area.Right; ++x) row[x] = BlendOver(colour, row[x]);
  }
}

// Coverage needs working out only in the corner squares of a rounded rectangle: elsewhere a
// pixel is inside or outside. Calls edge(x, y) for each corner pixel and span(y, left, right)
// for the rest of each row.
template <class Edge, class Span>
void ForRoundRectRows(const TRect& placed, const TRect& area, double rad, Edge edge, Span span) {
  // Half the size is the limit, so the corner squares on the two sides do not overlap. For a
  // radius of 7.5 on a width of 15, ceil gives 8 and the limit 7, which leaves one middle column
  // to the span.
  const int corner = std::min(static_cast<int>(std::ceil(rad)), placed.Width() / 2);
  const int cornerRows = std::min(static_cast<int>(std::ceil(rad)), placed.Height() / 2);
  for (int y = area.Top; y < area.Bottom; ++y) {
    // Rows between the corner squares have straight sides, so their whole clipped width goes to
    // span.
    const bool band = y < placed.Top + cornerRows || y >= placed.Bottom - cornerRows;
    const int left = band ? std::max(area.Left, placed.Left + corner) : area.Left;
    const int right = band ? std::min(area.Right, placed.Right - corner) : area.Right;
    for (int x = area.Left; x < std::min(left, area.Right); ++x) edge(x, y);
    // Starting at the larger of the two bounds matters when the clip holds just part of a corner:
    // `right` may then lie before `left`, and pixels would be passed to edge twice and blended
    // twice.
    for (int x = std::max(right, left); x < area.Right; ++x) edge(x, y);
    if (left < right) span(y, left, right);
  }
}

void TSkinCanvas::FillRoundRect(const TRect& r, int radius, TColor32 top, TColor32 bottom) const {
  const TRect placed = Offset(r, FOrigin.X, FOrigin.Y);
  const TRect area = IntersectRect(placed, FClip);
  // The radius is limited to half of each side, so a caller may ask for too much to get a full
  // circle: 15 on the 7 pixel radio dot becomes 3.5.
  const double rad = std::min({static_cast<double>(radius), r.Width() / 2.0, r.Height() / 2.0});
  const auto colourAt = [&](int y) {
    // The shade depends on the place in the whole shape, not in the clipped area, so a cut shape
    // keeps its colours. The last row gets exactly `bottom`: height 21, row 10 gives 10 / 20 =
    // 0.5. A shape one row high uses `top`.
    return Mix(top, bottom, r.Height() > 1 ? double(y - placed.Top) / (r.Height() - 1) : 0.0);
  };
  ForRoundRectRows(
      placed, area, rad,
      [&](int x, int y) {
        const double c = RoundRectCoverage(placed, rad, x + 0.5, y + 0.5);
        TColor32& pixel = *FTarget.PixelPtr(x, y);
        if (c > 0) pixel = BlendOver(WithAlpha(colourAt(y), c), pixel);
      },
      [&](int y, int left, int right) {
        const TColor32 colour = colourAt(y);
        TColor32* row = FTarget.PixelPtr(0, y);
        for (int x = left; x < right; ++x) row[x] = BlendOver(colour, row[x]);
      });
}

// Draws a one pixel outline as the difference of two filled shapes: the coverage of the rectangle
// less that of the same one inset by a pixel. The straight parts need no such sum and are plotted
// directly.
void TSkinCanvas::FrameRoundRect(const TRect& r, int radius, TColor32 colour) const {
  const TRect placed = Offset(r, FOrigin.X, FOrigin.Y);
  const TRect area = IntersectRect(placed, FClip);
  const double rad = std::min({static_cast<double>(radius), r.Width() / 2.0, r.Height() / 2.0});
  const TRect inner = Inset(placed, 1);
  // The inner radius is one smaller so that both arcs share a centre and the line keeps its
  // thickness round the corner.
  const double innerRad = std::max(0.0, rad - 1);
  ForRoundRectRows(
      placed, area, rad,
      [&](int x, int y) {
        const double outer = RoundRectCoverage(placed, rad, x + 0.5, y + 0.5);
        // A shape at most two pixels across has no inside, so its corner squares are painted as
        // solid outline.
        const double in =
            inner.Empty() ? 0.0 : RoundRectCoverage(inner, innerRad, x + 0.5, y + 0.5);
        TColor32& pixel = *FTarget.PixelPtr(x, y);
        if (outer - in > 0) pixel = BlendOver(WithAlpha(colour, outer - in), pixel);
      },
      [&](int y, int left, int right) {
        TColor32* row = FTarget.PixelPtr(0, y);
        const auto plot = [&](int x) {
          // The clip may have cut off the left or right edge, and the corner pixels belong to
          // edge, so a column outside the span is skipped.
          if (x >= left && x < right) row[x] = BlendOver(colour, row[x]);
        };
        if (y == placed.Top || y == placed.Bottom - 1) {
          for (int x = left; x < right; ++x) plot(x);
        } else {
          plot(placed.Left);
          plot(placed.Right - 1);
        }
      });
}

// Colours each pixel by the distance of its centre from the segment, which gives soft sides and
// round ends without separate handling of slopes.
void TSkinCanvas::Line(double x0, double y0, double x1, double y1, double width,
                       TColor32 colour) const {
  const double half = width / 2;
  // The box reaches one pixel past the half width on each side, so the faded rim is not cut off.
  const TRect box{static_cast<int>(std::floor(std::min(x0, x1) - half - 1)),
                  static_cast<int>(std::floor(std::min(y0, y1) - half - 1)),
                  static_cast<int>(std::ceil(std::max(x0, x1) + half + 1)),
                  static_cast<int>(std::ceil(std::max(y0, y1) + half + 1))};
  const TRect area = IntersectRect(Offset(box, FOrigin.X, FOrigin.Y), FClip);
  const double dx = x1 - x0, dy = y1 - y0, length2 = dx * dx + dy * dy;
  for (int y = area.Top; y < area.Bottom; ++y) {
    TColor32* row = FTarget.PixelPtr(0, y);
    for (int x = area.Left; x < area.Right; ++x) {
      // The end points are local while x and y count in the bitmap, so the origin is taken off
      // before measuring; adding 0.5 goes to the pixel's centre.
      const double px = x + 0.5 - FOrigin.X, py = y + 0.5 - FOrigin.Y;
      // The nearest point of the segment as a share of its length, held between the ends. Equal
      // end points have no direction, so t stays 0 and a dot is drawn.
      const double t =
          length2 > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / length2, 0.0, 1.0) : 0.0;
      const double d = std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
      // For a width of 1.6 a centre 1.0 away gets 0.8 - 1.0 + 0.5 = 0.3 of the colour.
      const double c = std::clamp(half - d + 0.5, 0.0, 1.0);
      if (c > 0) row[x] = BlendOver(WithAlpha(colour, c), row[x]);
    }
  }
}

void TSkinCanvas::TextOut(int x, int y, const TFont& font, std::string_view text) const {
  DrawText(FTarget, FOrigin.X + x, FOrigin.Y + y, font, text, FClip);
}

// ---- The base control.

TControl::TControl(TSkinForm& form, std::string name, TControl* parent, std::string skinDataName)
    : FForm(form),
      FName(std::move(name)),
      FParent(parent),
      FFont(skin::Font()),
      FSkinDataName(std::move(skinDataName)) {
  FFont.Bold = false;
  // The end of the sibling list is the front: PaintTree draws in list order and ControlAt searches
  // from the back of it, so a new control covers its older siblings and gets the mouse first.
  Siblings().push_back(this);
  FForm.Invalidate();
}

TControl::~TControl() {
  // The parent must still exist here, since the list to leave is the parent's. Forget then clears
  // the form's pointers to this control, which would otherwise dangle.
  auto& siblings = Siblings();
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  FForm.Forget(*this);
}

// A control without a parent is a root and stands in the form's own list. The order of either
// list, back to front, is the stacking order.
std::vector<TControl*>& TControl::Siblings() { return FParent ? FParent->FChildren : FForm.FRoots; }

void TControl::SetBounds(int left, int top, int width, int height) {
  // Negative sizes become 0, so Right is not less than Left.
  const TRect bounds{left, top, left + std::max(0, width), top + std::max(0, height)};
  if (bounds == FBounds) return;
  FBounds = bounds;
  Invalidate();
}

// Bounds are relative to the parent, so the offsets of the ancestors are added up: a child at 10,
// 5 in a root at 100, 50 lies at 110, 55 in the layer.
TRect TControl::LayerRect() const {
  TRect r = FBounds;
  for (const TControl* p = FParent; p; p = p->FParent) r = Offset(r, p->Left(), p->Top());
  return r;
}

void TControl::SetVisible(bool visible) {
  if (visible == FVisible) return;
  FVisible = visible;
  FForm.Invalidate();
}

// A control's own flag is not enough: one hidden ancestor hides the whole branch, so the chain is
// followed to the root.
bool TControl::Showing() const {
  for (const TControl* c = this; c; c = c->FParent)
    if (!c->FVisible) return false;
  return true;
}

void TControl::SetEnabled(bool enabled) {
  if (enabled == FEnabled) return;
  FEnabled = enabled;
  Invalidate();
}

// Follows the parents like Showing, so disabling a panel disables and dims what stands on it while
// the children keep their own flags.
bool TControl::EffectivelyEnabled() const {
  for (const TControl* c = this; c; c = c->FParent)
    if (!c->FEnabled) return false;
  return true;
}

void TControl::SetCaption(std::string caption) {
  if (caption == FCaption) return;
  FCaption = std::move(caption);
  // Must come after the new caption is stored: a label with AutoSize measures it here and changes
  // its bounds.
  TextChanged();
  Invalidate();
}

void TControl::SetFont(const TFont& font) {
  if (font == FFont) return;
  FFont = font;
  TextChanged();
  Invalidate();
}

void TControl::SetUseSkinFont(bool use) {
  if (use == FUseSkinFont) return;
  FUseSkinFont = use;
  // The skin font is bold and the own one may not be, so text widths change and sizes that depend
  // on them must be worked out again.
  TextChanged();
  Invalidate();
}

// Measuring and drawing both use this font, so their widths agree. The dimmed colour replaces even
// a colour the caller set.
TFont TControl::DrawFont() const {
  TFont font = FUseSkinFont ? skin::Font() : FFont;
  if (!EffectivelyEnabled()) font.Color = skin::TextDim;
  return font;
}

void TControl::SetSkinDataName(std::string name) {
  if (name == FSkinDataName) return;
  FSkinDataName = std::move(name);
  Invalidate();
}

void TControl::BringToFront() {
  auto& siblings = Siblings();
  // The constructor put the control into this list, so the search finds it. It is taken out before
  // being added again, so that it stands there once.
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  siblings.push_back(this);
  Invalidate();
}

void TControl::SendToBack() {
  auto& siblings = Siblings();
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  siblings.insert(siblings.begin(), this);
  Invalidate();
}

void TControl::Invalidate() { FForm.Invalidate(); }

void TControl::SetFocus() {
  // A refused request leaves the focus where it was, so pressing a control that takes no focus
  // does not take it from another.
  if (!CanFocus() || !Showing() || !EffectivelyEnabled()) return;
  FForm.FFocused = this;
  Invalidate();
}

bool TControl::Focused() const { return FForm.FFocused == this; }

bool TControl::Hovered() const { return FForm.FHovered == this; }

// True from the press until the release, even while the pointer is elsewhere; TbsSkinButton::State
// combines it with Hovered to tell the two cases apart.
bool TControl::Pressed() const { return FForm.FCaptured == this; }

// Goes from the front child to the back and descends with the point made relative to that child.
// When no child takes the point, the control itself is the answer, so the result is not null.
TControl* TControl::ControlAt(TPoint local) {
  for (auto it = FChildren.rbegin(); it != FChildren.rend(); ++it) {
    TControl* child = *it;
    // Disabled controls let the mouse through to their parent.
    if (child->FVisible && child->FEnabled && Contains(child->FBounds, local))
      return child->ControlAt({local.X - child->Left(), local.Y - child->Top()});
  }
  return this;
}

void TControl::MouseDown(TMouseButton button, TPoint local) {
  if (OnMouseDown) OnMouseDown(*this, button, local.X, local.Y);
}

void TControl::MouseMove(TPoint) {}

void TControl::MouseUp(TMouseButton button, TPoint local) {
  if (OnMouseUp) OnMouseUp(*this, button, local.X, local.Y);
  // The form sends the release to the control that was pressed, wherever the pointer is. Letting
  // go outside therefore cancels the click, and other buttons raise no Click.
  if (button == TMouseButton::mbLeft && Contains({0, 0, Width(), Height()}, local)) Click();
}

// False means not used, and TSkinForm::MouseWheel then offers the turn to the parent.
bool TControl::MouseWheel(int, TPoint) { return false; }

void TControl::MouseEnter() {
  Invalidate();
  if (OnMouseEnter) OnMouseEnter(*this);
}

void TControl::MouseLeave() {
  Invalidate();
  if (OnMouseLeave) OnMouseLeave(*this);
}

// False travels back through HandleInput, which tells the caller that the key is still free.
bool TControl::KeyDown(int, bool) { return false; }

void TControl::TextInput(std::string_view) {}

void TControl::Click() {
  if (OnClick) OnClick(*this);
}

void TControl::PaintTree(TBitmap32& layer, const TRect& clip, TPoint parentOrigin) {
  if (!FVisible) return;
  const TRect placed = Offset(FBounds, parentOrigin.X, parentOrigin.Y);
  // The area handed down is the cut of the control and its parent's area, so children cannot paint
  // outside their parents. An empty cut skips the whole branch.
  const TRect area = IntersectRect(clip, placed);
  if (area.Empty()) return;
  Paint(TSkinCanvas(layer, {placed.Left, placed.Top}, area));
  // Children come after the control's own Paint and in list order, so they lie on top of it and
  // the last one is in front.
  for (TControl* child : FChildren) child->PaintTree(layer, area, {placed.Left, placed.Top});
}

// ---- Panel.

TbsSkinExPanel::TbsSkinExPanel(TSkinForm& form, std::string name, TControl* parent)
    : TControl(form, std::move(name), parent, "expanel") {}

void TbsSkinExPanel::SetDefaultCaptionHeight(int height) {
  FCaptionHeight = std::max(0, height);
  Invalidate();
}

void TbsSkinExPanel::SetShowCloseButton(bool show) {
  FShowCloseButton = show;
  Invalidate();
}

TRect TbsSkinExPanel::CloseButtonRect() const {
  // Below a height of 8 the button's side would be under 2 pixels, so there is none. A caption of
  // 24 gives a side of 18, from 3 below the top to 5 before the right edge.
  if (!FShowCloseButton || FCaptionHeight < 8) return {};
  const int side = FCaptionHeight - 6;
  return {Width() - 5 - side, 3, Width() - 5, 3 + side};
}

void TbsSkinExPanel::Paint(const TSkinCanvas& canvas) {
  const TRect all{0, 0, Width(), Height()};
  canvas.FillRoundRect(all, 8, skin::PanelTop, skin::PanelBottom);
  const TSkinCanvas bar = canvas.Part({0, 0, Width(), FCaptionHeight});
  // The shape is 8 pixels taller than the bar's clip, so its lower rounded corners are cut away
  // and the caption ends in a straight edge.
  bar.FillRoundRect({0, 0, Width(), FCaptionHeight + 8}, 8, skin::CaptionTop, skin::CaptionBottom);
  canvas.FillRect({1, FCaptionHeight - 1, Width() - 1, FCaptionHeight}, skin::GoldDeep);
  canvas.FillRect({8, 1, Width() - 8, 2}, skin::Highlight);
  // A small gold diamond before the title.
  const double my = FCaptionHeight / 2.0;
  canvas.Line(10, my, 14, my - 4, 1.4, skin::Gold);
  canvas.Line(14, my - 4, 18, my, 1.4, skin::Gold);
  canvas.Line(18, my, 14, my + 4, 1.4, skin::Gold);
  canvas.Line(14, my + 4, 10, my, 1.4, skin::Gold);
  TFont font = DrawFont();
  // DrawFont has already dimmed the colour of a disabled panel, so the title's gold is set for an
  // enabled one alone.
  if (EffectivelyEnabled()) font.Color = skin::GoldBright;
  const TRect close = CloseButtonRect();
  // The title has its own clip, ending 4 pixels before the close button or the panel's edge, so a
  // long caption is cut there.
  bar.Part({24, 0, (close.Empty() ? Width() : close.Left) - 4, FCaptionHeight})
      .TextOut(0, (FCaptionHeight - LineHeight(font)) / 2, font, Caption());
  if (!close.Empty()) {
    // The button looks pressed just while the pointer is on it; dragged off, it shows the normal
    // look, as letting go there does not close.
    const bool down = FCloseDown && FCloseHot;
    PaintFace(canvas, close, 4,
              ButtonLook(down        ? TButtonState::Pressed
                         : FCloseHot ? TButtonState::Hover
                                     : TButtonState::Normal),
              !down);
    const TRect x = Inset(close, 4);
    const TColor32 ink = FCloseHot ? skin::GoldBright : skin::Text;
    canvas.Line(x.Left, x.Top, x.Right, x.Bottom - 1, 1.6, ink);
    canvas.Line(x.Right, x.Top, x.Left, x.Bottom - 1, 1.6, ink);
  }
  // Drawn last so that the outline lies over the edges of the fill, the caption bar and the gold
  // line.
  canvas.FrameRoundRect(all, 8, skin::Gold);
}

void TbsSkinExPanel::SetCloseHot(bool hot) {
  // Called on each mouse move, so an unchanged state must not ask for another painting.
  if (hot == FCloseHot) return;
  FCloseHot = hot;
  Invalidate();
}

void TbsSkinExPanel::MouseDown(TMouseButton button, TPoint local) {
  // Remembers that the press began on the button. MouseUp wants both the press and the release
  // there, so sliding onto it with the button held closes nothing.
  FCloseDown = button == TMouseButton::mbLeft && Contains(CloseButtonRect(), local);
  TControl::MouseDown(button, local);
}

void TbsSkinExPanel::MouseMove(TPoint local) { SetCloseHot(Contains(CloseButtonRect(), local)); }

void TbsSkinExPanel::MouseUp(TMouseButton button, TPoint local) {
  // Worked out before FCloseDown is cleared for the next press. OnClose runs last, and nothing of
  // the panel is touched after it.
  const bool close = FCloseDown && Contains(CloseButtonRect(), local);
  FCloseDown = false;
  TControl::MouseUp(button, local);
  if (close && OnClose) OnClose(*this);
}

void TbsSkinExPanel::MouseLeave() {
  // Once the pointer is off the panel no move may arrive to clear the mark, so it is cleared here.
  SetCloseHot(false);
  TControl::MouseLeave();
}

// ---- Button.

TbsSkinButton::TbsSkinButton(TSkinForm& form, std::string name, TControl* parent)
    : TControl(form, std::move(name), parent, "button") {}

// A held button looks pressed while the pointer is on it and normal when it has been dragged off,
// which matches MouseUp: a release outside makes no click.
TButtonState TbsSkinButton::State() const {
  if (!EffectivelyEnabled()) return TButtonState::Disabled;
  if (Pressed()) return Hovered() ? TButtonState::Pressed : TButtonState::Normal;
  return Hovered() ? TButtonState::Hover : TButtonState::Normal;
}

void TbsSkinButton::Paint(const TSkinCanvas& canvas) {
  const TButtonState state = State();
  PaintFace(canvas, {0, 0, Width(), Height()}, skin::ButtonRadius, ButtonLook(state),
            state != TButtonState::Pressed);
  TFont font = DrawFont();
  if (state != TButtonState::Disabled)
    font.Color = state == TButtonState::Hover ? skin::GoldBright : skin::Text;
  // The caption moves one pixel right and down with the pressed look.
  const int shift = state == TButtonState::Pressed ? 1 : 0;
  const TSkinCanvas inside = canvas.Part(Inset({0, 0, Width(), Height()}, 3));
  // The part is inset by 3 on each side, so centring works with sizes smaller by 6.
  inside.TextOut(AlignedX(taCenter, Width() - 6, TextWidth(font, Caption())) + shift,
                 (Height() - 6 - LineHeight(font)) / 2 + shift, font, Caption());
}

// ---- Label.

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
  // Turning the wrapping on or off changes the number of lines, and with AutoSize the height.
  ApplyAutoSize();
  Invalidate();
}

// Splits, wraps and aligns anew on each call, so the lines fit the present font, width and caption
// and no stored copy can go stale.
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
    // The width must be measured before the text is moved into the line below.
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
  // Wrapped text needs a given width, so the label keeps its own and just the height follows the
  // lines; unwrapped, the width becomes that of the longest line.
  if (FWordWrap) width = Width();
  // An empty caption still counts as one line, so the label keeps a line's height.
  const int lines = static_cast<int>(FWordWrap ? Layout().size() : SplitLines(Caption()).size());
  SetBounds(Left(), Top(), width, lines * LineHeight(font));
}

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

// ---- Check box and radio button.

TbsSkinCheckRadioBox::TbsSkinCheckRadioBox(TSkinForm& form, std::string name, TControl* parent)
    : TControl(form, std::move(name), parent, "checkbox") {}

// Checking a radio button clears the others of its group among its siblings, so at most one stays
// checked that way. This works for calls from code and for clicks, and both raise OnClick.
void TbsSkinCheckRadioBox::SetChecked(bool checked) {
  if (checked == FChecked) return;
  FChecked = checked;
  if (FRadio && checked) {
    for (TControl* sibling : Siblings()) {
      auto* box = dynamic_cast<TbsSkinCheckRadioBox*>(sibling);
      // Members of a group share the parent and the GroupIndex. The field is set directly, so the
      // button that goes out raises no event.
      if (box && box != this && box->FRadio && box->GroupIndex == GroupIndex && box->FChecked) {
        box->FChecked = false;
        box->Invalidate();
      }
    }
  }
  Invalidate();
  // A radio button reports being checked and not being cleared, while a check box reports both.
  if ((checked || !FRadio) && OnClick) OnClick(*this);
}

void TbsSkinCheckRadioBox::SetRadio(bool radio) {
  FRadio = radio;
  Invalidate();
}

// A radio button can be clicked on but not off: a second click asks for the state it has, and
// SetChecked returns without an event. This replaces the base Click, so OnClick comes from
// SetChecked.
void TbsSkinCheckRadioBox::Click() { SetChecked(FRadio || !FChecked); }

void TbsSkinCheckRadioBox::Paint(const TSkinCanvas& canvas) {
  // The two known skin names decide the shape whatever FRadio says; with another name FRadio does.
  // Behaviour on a click still depends on FRadio.
  const bool round = SkinDataName() == "radiobox" || (SkinDataName() != "checkbox" && FRadio);
  const bool enabled = EffectivelyEnabled();
  const int top = (Height() - skin::BoxSize) / 2;
  const TRect box{0, top, skin::BoxSize, top + skin::BoxSize};
  const int radius = round ? skin::BoxSize / 2 : 3;
  const TColor32 border = !enabled    ? skin::DisabledBorder
                          : Hovered() ? skin::GoldBright
                                      : skin::Gold;
  PaintWell(canvas, box, radius, border);
  if (FChecked) {
    const TColor32 mark = enabled ? skin::GoldBright : skin::TextDim;
    if (round) {
      // The inset of 4 leaves a dot 7 pixels wide, and FillRoundRect limits the large radius to
      // 3.5, which makes it a circle.
      canvas.FillRoundRect(Inset(box, 4), skin::BoxSize, mark,
                           enabled ? skin::GoldDeep : skin::TextDim);
    } else {
      canvas.Line(3.5, top + 7.5, 6.5, top + 10.5, 2.0, mark);
      canvas.Line(6.5, top + 10.5, 11.5, top + 4.0, 2.0, mark);
    }
  }
  const TFont font = DrawFont();
  canvas.Part({skin::BoxSize + 6, 0, Width(), Height()})
      .TextOut(0, (Height() - LineHeight(font)) / 2, font, Caption());
}

// ---- Item lists.

const std::string& TSkinItems::operator[](std::size_t index) const {
  // The index is unsigned, so a -1 turned into one is a huge number and is refused here too.
  if (index >= FLines.size())
    throw EListIndexError("list index " + std::to_string(index) + " out of bounds");
  return FLines[index];
}

namespace {
// The order of TStringList::Sort: letter case ignored, ties in byte order.
bool ItemLess(std::string_view a, std::string_view b) {
  // Names equal but for case still need a fixed order, so the bytes decide: "Anna" comes before
  // "anna" because 'A' is the smaller code.
  if (AsciiEqualNoCase(a, b)) return a < b;
  return AsciiLessNoCase(a, b);
}
}  // namespace

int TSkinItems::Add(std::string line) {
  // In a sorted list the line goes after those equal to it; this relies on the lines being in
  // order already, which SetSorted sets up.
  auto at = FSorted ? std::upper_bound(
                          FLines.begin(), FLines.end(), line,
                          [](const std::string& a, const std::string& b) { return ItemLess(a, b); })
                    : FLines.end();
  // Must be taken before the insert, which may move the storage and make the iterator invalid.
  const int index = static_cast<int>(at - FLines.begin());
  FLines.insert(at, std::move(line));
  if (FItemIndex >= index) ++FItemIndex;
  FChanged();
  return index;
}

void TSkinItems::Delete(int index) {
  if (index < 0 || index >= static_cast<int>(FLines.size()))
    throw EListIndexError("list index " + std::to_string(index) + " out of bounds");
  FLines.erase(FLines.begin() + index);
  // Deleting the selected line leaves no selection; a line removed before it moves the selection
  // up by one.
  if (FItemIndex == index)
    FItemIndex = -1;
  else if (FItemIndex > index)
    --FItemIndex;
  FChanged();
}

void TSkinItems::Clear() {
  FLines.clear();
  FItemIndex = -1;
  FChanged();
}

// Returns the first match with ASCII letter case ignored, or -1.
int TSkinItems::IndexOf(std::string_view line) const {
  for (std::size_t i = 0; i < FLines.size(); ++i)
    if (AsciiEqualNoCase(FLines[i], line)) return static_cast<int>(i);
  return -1;
}

void TSkinItems::SetSorted(bool sorted) {
  FSorted = sorted;
  // Switching sorting off leaves the lines in their present order; just later additions go to the
  // end.
  if (!sorted) return;
  // Saved because the loop below changes FItemIndex. With no selection the cast makes a huge
  // value, and the test for FItemIndex >= 0 keeps it from being used.
  const std::size_t before = static_cast<std::size_t>(FItemIndex);
  // Keep the selected line selected: sort indices, then find where it went.
  std::vector<std::size_t> order(FLines.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [this](std::size_t a, std::size_t b) { return ItemLess(FLines[a], FLines[b]); });
  std::vector<std::string> lines;
  lines.reserve(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    // For C, A, B with C selected, the order is 1, 2, 0; old index 0 turns up at i = 2, which
    // becomes the selection.
    if (FItemIndex >= 0 && order[i] == before) FItemIndex = static_cast<int>(i);
    lines.push_back(std::move(FLines[order[i]]));
  }
  FLines = std::move(lines);
  FChanged();
}

// -1 stands for no selection and is allowed; other values outside the list throw before anything
// is changed.
void TSkinItems::SetItemIndex(int index) {
  if (index < -1 || index >= static_cast<int>(FLines.size()))
    throw ERangeError("item index " + std::to_string(index) + " out of range");
  if (index == FItemIndex) return;
  FItemIndex = index;
  FChanged();
}

// ---- Scroll bar.

TbsSkinScrollBar::TbsSkinScrollBar(TSkinForm& form, std::string name, TControl* parent)
    : TControl(form, std::move(name), parent, "vscrollbar") {}

void TbsSkinScrollBar::SetKind(TScrollBarKind kind) {
  FKind = kind;
  SetSkinDataName(kind == sbVertical ? "vscrollbar" : "hscrollbar");
}

int TbsSkinScrollBar::MaxPosition() const {
  // With a page the last position is the one whose page ends at FMax: 0 to 19 with a page of 5
  // stops at 15, showing 15 to 19. A page larger than the range gives FMin.
  return std::max(FMin, FPageSize > 0 ? FMax - FPageSize + 1 : FMax);
}

void TbsSkinScrollBar::SetRange(int min, int max, int pageSize) {
  FMin = min;
  FMax = std::max(min, max);
  FPageSize = std::max(0, pageSize);
  Invalidate();
  // The old position may lie outside the new range; SetPosition pulls it in and raises OnChange if
  // it had to move.
  SetPosition(FPosition);
}

void TbsSkinScrollBar::SetPosition(int position) {
  position = std::clamp(position, FMin, MaxPosition());
  // OnChange follows real changes alone, so a step at the end of the range raises no event.
  if (position == FPosition) return;
  FPosition = position;
  Invalidate();
  if (OnChange) OnChange(*this);
}

int TbsSkinScrollBar::Along(TPoint p) const { return FKind == sbVertical ? p.Y : p.X; }

int TbsSkinScrollBar::ArrowLength() const {
  const int across = FKind == sbVertical ? Width() : Height();
  const int along = FKind == sbVertical ? Height() : Width();
  // The arrows are square but take at most half the length each: a bar 14 wide and 20 high gets
  // two of 10 and a track of 0.
  return std::min(across, along / 2);
}

int TbsSkinScrollBar::TrackLength() const {
  return (FKind == sbVertical ? Height() : Width()) - 2 * ArrowLength();
}

TRect TbsSkinScrollBar::ThumbRect() const {
  const int track = TrackLength();
  const int range = FMax - FMin + 1;
  // The thumb takes the page's share of the track: 72 pixels, a page of 5 in a range of 20 give
  // 18. It is at least 12 long so it can be grasped, or the whole track where that is shorter,
  // which also keeps the clamp's bounds in order.
  const int length =
      std::clamp(FPageSize > 0 ? track * FPageSize / range : 16, std::min(12, track), track);
  const int span = MaxPosition() - FMin;
  // Spreads the positions over the room the thumb leaves: with a track of 72 and a thumb of 18,
  // position 15 of 15 gives 54, so the thumb ends exactly at the track's end. A range without
  // travel gives 0 instead of a division by zero.
  const int offset = span > 0 ? (track - length) * (FPosition - FMin) / span : 0;
  const int start = ArrowLength() + offset;
  return FKind == sbVertical ? TRect{0, start, Width(), start + length}
                             : TRect{start, 0, start + length, Height()};
}

void TbsSkinScrollBar::Paint(const TSkinCanvas& canvas) {
  const bool enabled = EffectivelyEnabled();
  const TRect all{0, 0, Width(), Height()};
  PaintWell(canvas, all, 4, enabled ? skin::GoldMuted : skin::DisabledBorder);
  const int arrow = ArrowLength();
  const bool vertical = FKind == sbVertical;
  const TRect first = vertical ? TRect{0, 0, Width(), arrow} : TRect{0, 0, arrow, Height()};
  const TRect last = vertical ? TRect{0, Height() - arrow, Width(), Height()}
                              : TRect{Width() - arrow, 0, Width(), Height()};
  const TColor32 ink = enabled ? skin::Gold : skin::TextDim;
  PaintArrow(canvas, first, vertical ? 0 : -1, vertical ? -1 : 0, ink);
  PaintArrow(canvas, last, vertical ? 0 : 1, vertical ? 1 : 0, ink);
  // One page shows the whole range, so there is nothing to scroll and no thumb is drawn.
  if (MaxPosition() == FMin && FPageSize > 0) return;
  // The inset is for the drawing alone; MouseDown tests the full rectangle.
  const TRect thumb = Inset(ThumbRect(), 2);
  const TButtonState state = !enabled         ? TButtonState::Disabled
                             : FDragFrom >= 0 ? TButtonState::Pressed
                             : Hovered()      ? TButtonState::Hover
                                              : TButtonState::Normal;
  PaintFace(canvas, thumb, 4, ButtonLook(state), true);
}

void TbsSkinScrollBar::MouseDown(TMouseButton button, TPoint local) {
  TControl::MouseDown(button, local);
  if (button != TMouseButton::mbLeft) return;
  const int at = Along(local);
  const TRect thumb = ThumbRect();
  const int thumbStart = Along({thumb.Left, thumb.Top});
  const int thumbEnd = Along({thumb.Right, thumb.Bottom});
  const int length = FKind == sbVertical ? Height() : Width();
  // The arrows are tested first, then the track before and after the thumb, which pages; what
  // remains is the thumb and starts a drag.
  if (at < ArrowLength())
    SetPosition(FPosition - SmallChange);
  else if (at >= length - ArrowLength())
    SetPosition(FPosition + SmallChange);
  else if (at < thumbStart)
    SetPosition(FPosition - LargeChange);
  else if (at >= thumbEnd)
    SetPosition(FPosition + LargeChange);
  else {
    // MouseMove works from this starting point and position, so rounding does not add up over a
    // long drag. A value of 0 or more in FDragFrom means a drag is on.
    FDragFrom = at;
    FDragPosition = FPosition;
    Invalidate();
  }
}

void TbsSkinScrollBar::MouseMove(TPoint local) {
  if (FDragFrom < 0) return;
  const TRect thumb = ThumbRect();
  // The pixels the thumb can travel. None means the position cannot follow the mouse, and the
  // division below would fail.
  const int free = TrackLength() - (FKind == sbVertical ? thumb.Height() : thumb.Width());
  if (free <= 0) return;
  // Positions per pixel: 15 positions over 54 free pixels, so a drag of 36 pixels moves the
  // position by 10.
  const double per = double(MaxPosition() - FMin) / free;
  SetPosition(FDragPosition + static_cast<int>(std::lround((Along(local) - FDragFrom) * per)));
}

void TbsSkinScrollBar::MouseUp(TMouseButton button, TPoint local) {
  FDragFrom = -1;
  Invalidate();
  TControl::MouseUp(button, local);
}

bool TbsSkinScrollBar::MouseWheel(int delta, TPoint) {
  // A positive delta goes towards the start, three small steps for each notch.
  SetPosition(FPosition - delta * 3 * SmallChange);
  return true;
}

// ---- List box.

TbsSkinListBox::TbsSkinListBox(TSkinForm& form, std::string name, TControl* parent)
    : TControl(form, std::move(name), parent, "listbox"),
      Items([this] { ItemsChanged(); }),
      FScrollBar(form, "", this) {
  // Hidden until UpdateScrollBar finds more items than fit.
  FScrollBar.SetVisible(false);
  // The bar's position is the list's first visible line, so a scroll needs the list painted again.
  FScrollBar.OnChange = [this](TControl&) { Invalidate(); };
}

void TbsSkinListBox::ItemsChanged() {
  UpdateScrollBar();
  Invalidate();
}

void TbsSkinListBox::SetBounds(int left, int top, int width, int height) {
  TControl::SetBounds(left, top, width, height);
  // The bar's place and its page both depend on the list's size.
  UpdateScrollBar();
}

// Scrolls just far enough to show the line: with 5 visible lines from 0, selecting 7 makes 7 - 5 +
// 1 = 3 the first. Selecting by mouse goes to Items directly and does not scroll.
void TbsSkinListBox::SetItemIndex(int index) {
  Items.SetItemIndex(index);
  if (index < 0) return;
  if (index < TopIndex())
    SetTopIndex(index);
  else if (index >= TopIndex() + VisibleItemCount())
    SetTopIndex(index - VisibleItemCount() + 1);
}

void TbsSkinListBox::SetAlignment(TAlignment alignment) {
  FAlignment = alignment;
  Invalidate();
}

void TbsSkinListBox::SetDefaultItemHeight(int height) {
  // At least 1, because VisibleItemCount and ItemAt divide by it.
  FItemHeight = std::max(1, height);
  UpdateScrollBar();
  Invalidate();
}

int TbsSkinListBox::TopIndex() const { return FScrollBar.Position(); }

void TbsSkinListBox::SetTopIndex(int index) { FScrollBar.SetPosition(index); }

// Counts whole rows within the 2 pixel borders and gives at least 1, so paging moves even in a
// very low list.
int TbsSkinListBox::VisibleItemCount() const { return std::max(1, (Height() - 4) / FItemHeight); }

void TbsSkinListBox::UpdateScrollBar() {
  const int count = static_cast<int>(Items.Count());
  const int visible = VisibleItemCount();
  FScrollBar.SetBounds(Width() - 2 - skin::ScrollWidth, 2, skin::ScrollWidth, Height() - 4);
  FScrollBar.SetRange(0, std::max(0, count - 1), visible);
  FScrollBar.LargeChange = visible;
  FScrollBar.SetVisible(count > visible);
}

TRect TbsSkinListBox::ItemsRect() const {
  // The rows give way to the scroll bar and one pixel beside it just while the bar is visible.
  const int right = Width() - 2 - (FScrollBar.Visible() ? skin::ScrollWidth + 1 : 0);
  return {2, 2, right, Height() - 2};
}

int TbsSkinListBox::ItemAt(TPoint local) const {
  const TRect items = ItemsRect();
  // Points on the border, beside the rows or below the last line give -1.
  if (!Contains(items, local)) return -1;
  const int index = TopIndex() + (local.Y - items.Top) / FItemHeight;
  return index < static_cast<int>(Items.Count()) ? index : -1;
}

void TbsSkinListBox::Paint(const TSkinCanvas& canvas) {
  const bool enabled = EffectivelyEnabled();
  PaintWell(canvas, {0, 0, Width(), Height()}, 5, enabled ? skin::GoldMuted : skin::DisabledBorder);
  const TRect items = ItemsRect();
  const TSkinCanvas inside = canvas.Part(items);
  const TFont font = DrawFont();
  const int count = static_cast<int>(Items.Count());
  for (int i = TopIndex(); i < count; ++i) {
    const int y = (i - TopIndex()) * FItemHeight;
    // A row that begins inside is still drawn, and the clip of `inside` cuts it, so the last row
    // may be partly visible.
    if (y >= items.Height()) break;
    const TRect row{0, y, items.Width(), y + FItemHeight};
    TFont rowFont = font;
    if (i == Items.ItemIndex()) {
      inside.FillRoundRect(Inset(row, 1), 3, enabled ? skin::GoldBright : skin::TextDim,
                           enabled ? skin::GoldDeep : skin::DisabledBorder);
      rowFont.Color = skin::TextOnGold;
    } else if (i == FHotItem && enabled) {
      inside.FillRoundRect(Inset(row, 1), 3, skin::HotRow, skin::HotRow);
    }
    const std::string& text = Items[static_cast<std::size_t>(i)];
    // Aligns within a margin of 5 pixels on both sides of the row.
    const int x = 5 + AlignedX(FAlignment, items.Width() - 10, TextWidth(rowFont, text));
    inside.Part(row).TextOut(x, (FItemHeight - LineHeight(rowFont)) / 2, rowFont, text);
  }
}

void TbsSkinListBox::MouseDown(TMouseButton button, TPoint local) {
  TControl::MouseDown(button, local);
  // Remembers the pressed line for Click; a press on empty space or with another button leaves -1,
  // and OnListBoxClick then stays silent.
  FDownItem = button == TMouseButton::mbLeft ? ItemAt(local) : -1;
  if (FDownItem >= 0) Items.SetItemIndex(FDownItem);
}

void TbsSkinListBox::MouseMove(TPoint local) {
  const int hot = ItemAt(local);
  // Repaints when the pointer changes rows and not for each move within one.
  if (hot == FHotItem) return;
  FHotItem = hot;
  Invalidate();
}

void TbsSkinListBox::MouseLeave() {
  FHotItem = -1;
  TControl::MouseLeave();
}

bool TbsSkinListBox::MouseWheel(int delta, TPoint) {
  SetTopIndex(TopIndex() - 3 * delta);
  return true;
}

// Runs on the release, after the press has already selected the line. The general OnClick comes
// first, then OnListBoxClick if the press was on a line.
void TbsSkinListBox::Click() {
  TControl::Click();
  const int clicked = FDownItem;
  // Cleared before the handler runs, so one press is reported once.
  FDownItem = -1;
  if (clicked >= 0 && OnListBoxClick) OnListBoxClick(*this);
}

// ---- Track bar.

TbsSkinTrackBar::TbsSkinTrackBar(TSkinForm& form, std::string name, TControl* parent)
    : TControl(form, std::move(name), parent, "htrackbar") {}

void TbsSkinTrackBar::SetMinValue(int min) {
  FMin = min;
  // A minimum above the maximum lifts the maximum with it, so FMin <= FMax holds as the clamp in
  // SetValue needs. SetMaxValue does the same the other way round.
  FMax = std::max(FMax, min);
  Invalidate();
  // Brings the value into the new range, with OnChange if that moves it.
  SetValue(FValue);
}

void TbsSkinTrackBar::SetMaxValue(int max) {
  FMax = max;
  FMin = std::min(FMin, max);
  Invalidate();
  SetValue(FValue);
}

void TbsSkinTrackBar::SetValue(int value) {
  value = std::clamp(value, FMin, FMax);
  if (value == FValue) return;
  FValue = value;
  Invalidate();
  if (OnChange) OnChange(*this);
}

// The thumb's centre runs along the track, so the track begins half a thumb from the left edge.
int TbsSkinTrackBar::TrackLeft() const { return skin::ThumbWidth / 2; }

// The thumb's travel in pixels; 0 when the control is no wider than the thumb.
int TbsSkinTrackBar::TrackSpan() const { return std::max(0, Width() - skin::ThumbWidth); }

TRect TbsSkinTrackBar::ThumbRect() const {
  const long span = FMax - FMin;
  // With 100 pixels of travel and a range of 0 to 10, the value 3 puts the thumb at 30. An empty
  // range keeps it at the left.
  const int offset = span > 0 ? static_cast<int>(long(TrackSpan()) * (FValue - FMin) / span) : 0;
  const int height = std::min(Height(), 20);
  const int top = (Height() - height) / 2;
  return {offset, top, offset + skin::ThumbWidth, top + height};
}

void TbsSkinTrackBar::Paint(const TSkinCanvas& canvas) {
  const bool enabled = EffectivelyEnabled();
  const int mid = Height() / 2;
  const TRect groove{TrackLeft() - 3, mid - 3, TrackLeft() + TrackSpan() + 3, mid + 3};
  PaintWell(canvas, groove, 3, enabled ? skin::GoldMuted : skin::DisabledBorder);
  const TRect thumb = ThumbRect();
  const int centre = (thumb.Left + thumb.Right) / 2;
  // The gold part runs from the groove's start to the thumb's centre, painted before the thumb so
  // that the thumb covers its end.
  if (enabled && centre > groove.Left + 1)
    canvas.FillRoundRect({groove.Left + 1, mid - 2, centre, mid + 2}, 2, skin::Gold,
                         skin::GoldDeep);
  const TButtonState state = !enabled         ? TButtonState::Disabled
                             : FDragFrom >= 0 ? TButtonState::Pressed
                             : Hovered()      ? TButtonState::Hover
                                              : TButtonState::Normal;
  PaintFace(canvas, thumb, 5, ButtonLook(state), true);
  canvas.FillRect({centre - 1, thumb.Top + 5, centre + 1, thumb.Bottom - 6},
                  enabled ? skin::Gold : skin::TextDim);
}

void TbsSkinTrackBar::MouseDown(TMouseButton button, TPoint local) {
  TControl::MouseDown(button, local);
  if (button != TMouseButton::mbLeft) return;
  const TRect thumb = ThumbRect();
  // Only the horizontal place counts, so a press above or below the thumb grasps it as well.
  if (local.X >= thumb.Left && local.X < thumb.Right) {
    FDragFrom = local.X;
    FDragValue = FValue;
    Invalidate();
  } else {
    // Beside the thumb the value moves one page towards the press and no drag begins.
    SetValue(FValue + (local.X < thumb.Left ? -PageSize : PageSize));
  }
}

void TbsSkinTrackBar::MouseMove(TPoint local) {
  // Without travel the scale below would divide by zero.
  if (FDragFrom < 0 || TrackSpan() == 0) return;
  const double per = double(FMax - FMin) / TrackSpan();
  // Counts from the value at the press, as the scroll bar does, so going back to the starting
  // point restores it.
  SetValue(FDragValue + static_cast<int>(std::lround((local.X - FDragFrom) * per)));
}

void TbsSkinTrackBar::MouseUp(TMouseButton button, TPoint local) {
  FDragFrom = -1;
  Invalidate();
  TControl::MouseUp(button, local);
}

bool TbsSkinTrackBar::MouseWheel(int delta, TPoint) {
  // A positive delta raises the value, unlike the scroll bar, where it goes towards the start.
  SetValue(FValue + delta * LineSize);
  return true;
}

// ---- Edit field.

TbsSkinEdit::TbsSkinEdit(TSkinForm& form, std::string name, TControl* parent)
    : TControl(form, std::move(name), parent, "edit") {}

void TbsSkinEdit::SetText(std::string text) {
  text = Cut(std::move(text), MaxLength);
  // Taken before the text is moved away; the caret goes to the end.
  const int caret = static_cast<int>(text.size());
  Edit(std::move(text), caret);
}

// Typing, deleting, caret keys and SetText pass through here. The caret is clamped, so callers may
// ask for one step too far, and OnChange is raised for a changed text but not for a mere caret
// move.
void TbsSkinEdit::Edit(std::string text, int caret) {
  FSelStart = std::clamp(caret, 0, static_cast<int>(text.size()));
  Invalidate();
  if (text == Caption()) return;
  SetCaption(std::move(text));
  if (OnChange) OnChange(*this);
}

void TbsSkinEdit::Paint(const TSkinCanvas& canvas) {
  const bool enabled = EffectivelyEnabled();
  PaintWell(canvas, {0, 0, Width(), Height()}, 4,
            !enabled    ? skin::DisabledBorder
            : Focused() ? skin::GoldBright
                        : skin::GoldMuted);
  const TFont font = DrawFont();
  const TSkinCanvas inside = canvas.Part(Inset({0, 0, Width(), Height()}, 3));
  const int caretX =
      TextWidth(font, std::string_view(Text()).substr(0, static_cast<std::size_t>(FSelStart)));
  // The inset of 3 and a margin of 3 on both sides take 12 pixels.
  const int room = Width() - 12;
  // Shifts the text left just enough to keep the caret in view: with a width of 100 there is room
  // for 88, so a caret at 120 shifts it by 32.
  const int scroll = std::max(0, caretX - room);
  const int y = (Height() - 6 - LineHeight(font)) / 2;
  inside.TextOut(3 - scroll, y, font, Text());
  if (Focused())
    inside.FillRect({3 - scroll + caretX, y, 4 - scroll + caretX, y + LineHeight(font)},
                    skin::GoldBright);
}

void TbsSkinEdit::MouseDown(TMouseButton button, TPoint local) {
  TControl::MouseDown(button, local);
  const TFont font = DrawFont();
  int caret = 0;
  for (int i = 1; i <= static_cast<int>(Text().size()); ++i) {
    // The middle of character i, as the mean of the text widths before and after it. A press at or
    // past it puts the caret behind the character, otherwise in front.
    const int mid =
        (TextWidth(font, std::string_view(Text()).substr(0, static_cast<std::size_t>(i - 1))) +
         TextWidth(font, std::string_view(Text()).substr(0, static_cast<std::size_t>(i)))) /
        2;
    if (local.X - 6 >= mid) caret = i;
  }
  FSelStart = caret;
  Invalidate();
}

bool TbsSkinEdit::KeyDown(int key, bool) {
  // Works on a copy, because Edit compares the new text with the stored one to see whether it
  // changed.
  std::string text = Text();
  const auto at = static_cast<std::size_t>(FSelStart);
  switch (key) {
    case vkBack:
      if (at > 0) Edit(text.erase(at - 1, 1), FSelStart - 1);
      // The key counts as taken even when there is nothing to delete, so it does not go on to
      // other uses at the text's start.
      return true;
    case vkDelete:
      if (at < text.size()) Edit(text.erase(at, 1), FSelStart);
      return true;
    case vkLeft:
      Edit(text, FSelStart - 1);
      return true;
    case vkRight:
      Edit(text, FSelStart + 1);
      return true;
    case vkHome:
      Edit(text, 0);
      return true;
    case vkEnd:
      Edit(text, static_cast<int>(text.size()));
      return true;
    default:
      return false;
  }
}

void TbsSkinEdit::TextInput(std::string_view cp1252) {
  std::string typed(cp1252);
  if (MaxLength > 0) typed = Cut(typed, std::max(0, MaxLength - static_cast<int>(Text().size())));
  if (typed.empty()) return;
  std::string text = Text();
  // The text goes in at the caret, which then stands behind it. Bytes serve as positions because
  // each character is one byte here.
  text.insert(static_cast<std::size_t>(FSelStart), typed);
  Edit(std::move(text), FSelStart + static_cast<int>(typed.size()));
}

// ---- Combo box.

TbsSkinComboBox::TbsSkinComboBox(TSkinForm& form, std::string name, TControl* parent)
    : TControl(form, std::move(name), parent, "combobox"),
      Items([this] { Invalidate(); }),
      ListBoxDefaultFont(skin::Font()) {
  ListBoxDefaultFont.Bold = false;
}

std::string TbsSkinComboBox::Text() const {
  return ItemIndex() >= 0 ? Items[static_cast<std::size_t>(ItemIndex())] : std::string();
}

// At least one line even for an empty list or a DropDownCount of 0, so the open list has a height
// and the clamp's bounds stay in order.
int TbsSkinComboBox::DropDownLines() const {
  return std::clamp(static_cast<int>(Items.Count()), 1, std::max(1, DropDownCount));
}

int TbsSkinComboBox::DropItemHeight() const { return LineHeight(ListBoxDefaultFont) + 4; }

void TbsSkinComboBox::SetDroppedDown(bool down) {
  if (down == FDroppedDown) return;
  FDroppedDown = down;
  if (down) {
    // Must come before FDropped is set: the other box is found through FDropped, and it would
    // otherwise stay marked as open.
    Form().CloseDropDownUnless(this);
    Form().FDropped = this;
    const int last = static_cast<int>(Items.Count()) - DropDownLines();
    // Opens with the selected line near the middle: 20 items, 8 lines and selection 10 give 10 - 4
    // = 6, within 0 to 12.
    FDropTop = std::clamp(ItemIndex() - DropDownLines() / 2, 0, std::max(0, last));
  } else if (Form().FDropped == this) {
    // Cleared by the box that holds it, so closing one box cannot lose the open list of another.
    Form().FDropped = nullptr;
  }
  Invalidate();
}

// The list hangs below the control, outside its bounds. The normal clipping and hit tests would
// miss it, so the form paints and tests it separately.
TRect TbsSkinComboBox::DropDownRect() const {
  return {0, Height(), Width(), Height() + DropDownLines() * DropItemHeight() + 4};
}

void TbsSkinComboBox::Choose(int index) {
  // Keys and wheel may step past either end and stay on the last valid line; an empty list gives
  // -1.
  index = std::clamp(index, Items.Count() ? 0 : -1, static_cast<int>(Items.Count()) - 1);
  if (index == ItemIndex()) return;
  Items.SetItemIndex(index);
  if (OnChange) OnChange(*this);
}

void TbsSkinComboBox::Paint(const TSkinCanvas& canvas) {
  const bool enabled = EffectivelyEnabled();
  const TColor32 border = !enabled                 ? skin::DisabledBorder
                          : Focused() || Hovered() ? skin::GoldBright
                                                   : skin::GoldMuted;
  PaintWell(canvas, {0, 0, Width(), Height()}, 4, border);
  const TRect button{Width() - Height(), 0, Width(), Height()};
  PaintFace(canvas, Inset(button, 2), 3,
            ButtonLook(enabled ? TButtonState::Normal : TButtonState::Disabled), true);
  PaintArrow(canvas, Inset(button, 2), 0, FDroppedDown ? -1 : 1,
             enabled ? skin::Gold : skin::TextDim);
  const TFont font = DrawFont();
  canvas.Part({3, 3, button.Left - 2, Height() - 3})
      .TextOut(3, (Height() - 6 - LineHeight(font)) / 2, font, Text());
}

// The form calls this after its controls are painted, with the whole layer as the clip, so the
// list covers its neighbours.
void TbsSkinComboBox::PaintDropDown(const TSkinCanvas& canvas) const {
  const TRect list = DropDownRect();
  canvas.FillRoundRect(Offset(list, 2, 3), 5, skin::Shadow, skin::Shadow);
  PaintWell(canvas, list, 5, skin::Gold);
  const int step = DropItemHeight();
  const TPoint mouse = Form().MousePos();
  const TRect placed = LayerRect();
  // The form keeps the mouse in layer coordinates, while the rows are relative to the box.
  const TPoint local{mouse.X - placed.Left, mouse.Y - placed.Top};
  for (int line = 0; line < DropDownLines(); ++line) {
    const int index = FDropTop + line;
    if (index >= static_cast<int>(Items.Count())) break;
    const TRect row{list.Left + 2, list.Top + 2 + line * step, list.Right - 2,
                    list.Top + 2 + (line + 1) * step};
    TFont font = ListBoxDefaultFont;
    if (index == ItemIndex()) {
      canvas.FillRoundRect(row, 3, skin::GoldBright, skin::GoldDeep);
      font.Color = skin::TextOnGold;
    } else if (Contains(row, local)) {
      canvas.FillRoundRect(row, 3, skin::HotRow, skin::HotRow);
    }
    canvas.Part(row).TextOut(5, 2, font, Items[static_cast<std::size_t>(index)]);
  }
}

void TbsSkinComboBox::MouseDown(TMouseButton button, TPoint local) {
  TControl::MouseDown(button, local);
  if (button != TMouseButton::mbLeft) return;
  if (FDroppedDown && Contains(DropDownRect(), local)) {
    // Takes off the field's height and the border of 2 to count rows. Division rounds towards
    // zero, so a press on the upper border counts as the first row.
    const int line = (local.Y - Height() - 2) / DropItemHeight();
    if (line >= 0 && FDropTop + line < static_cast<int>(Items.Count())) Choose(FDropTop + line);
    SetDroppedDown(false);
  } else {
    // A press on the field opens or closes the list; presses on other controls close it through
    // the form's CloseDropDownUnless.
    SetDroppedDown(!FDroppedDown);
  }
}

void TbsSkinComboBox::MouseMove(TPoint) {
  // The open list marks the line under the mouse.
  if (FDroppedDown) Invalidate();
}

bool TbsSkinComboBox::MouseWheel(int delta, TPoint) {
  // While open, the wheel scrolls the list and leaves the choice alone; while closed, it changes
  // the choice.
  if (FDroppedDown) {
    const int last = std::max(0, static_cast<int>(Items.Count()) - DropDownLines());
    FDropTop = std::clamp(FDropTop - delta, 0, last);
    Invalidate();
  } else {
    Choose(ItemIndex() - delta);
  }
  return true;
}

bool TbsSkinComboBox::KeyDown(int key, bool) {
  switch (key) {
    case vkUp:
      Choose(ItemIndex() - 1);
      return true;
    case vkDown:
      Choose(ItemIndex() + 1);
      return true;
    case vkReturn:
    case vkEscape:
      // With the list closed Enter and Escape are not taken, so the caller can use them.
      if (!FDroppedDown) return false;
      SetDroppedDown(false);
      return true;
    default:
      return false;
  }
}

// ---- Image.

TSkinImage::TSkinImage(TSkinForm& form, std::string name, TControl* parent, TImage& image)
    : TControl(form, std::move(name), parent, "image"), FImage(image) {}

void TSkinImage::SetAutoSize(bool autoSize) {
  FAutoSize = autoSize;
  PictureChanged();
}

// To be called after the image's picture has changed: with AutoSize the bounds follow its size,
// and the repaint comes even if they stay the same.
void TSkinImage::PictureChanged() {
  if (FAutoSize) SetBounds(Left(), Top(), FImage.Width(), FImage.Height());
  Invalidate();
}

void TSkinImage::Paint(const TSkinCanvas& canvas) {
  const TBitmap32& picture = FImage.Picture;
  // The picture is placed unscaled at the control's corner and cut to the clip, so a larger one
  // loses its right and lower parts. The area counts in bitmap coordinates; the origin is taken
  // off to read the picture.
  const TRect area = IntersectRect(
      canvas.Clip(), Offset(picture.BoundsRect(), canvas.Origin().X, canvas.Origin().Y));
  TBitmap32& target = canvas.Target();
  for (int y = area.Top; y < area.Bottom; ++y) {
    const TColor32* src = picture.PixelPtr(area.Left - canvas.Origin().X, y - canvas.Origin().Y);
    TColor32* dst = target.PixelPtr(area.Left, y);
    for (int i = 0; i < area.Width(); ++i) dst[i] = BlendOver(src[i], dst[i]);
  }
}

// ---- Tooltip.

void TbsSkinHint::Paint(TBitmap32& layer) const {
  if (!FActive) return;
  // The hint belongs to no control's area, so its clip is the whole layer.
  const TSkinCanvas canvas(layer, {FBounds.Left, FBounds.Top}, layer.BoundsRect());
  const TRect box{0, 0, FBounds.Width(), FBounds.Height()};
  canvas.FillRoundRect(Offset(box, 2, 2), 5, skin::Shadow, skin::Shadow);
  canvas.FillRoundRect(box, 5, skin::TipTop, skin::TipBottom);
  canvas.FrameRoundRect(box, 5, skin::GoldDeep);
  // Must be the same font and line splitting that ShowHintFor measured with, or the text would not
  // fit the box.
  TFont font;
  font.Color = skin::TipText;
  int y = 4;
  for (const std::string& line : SplitLines(FText)) {
    canvas.TextOut(7, y, font, line);
    y += LineHeight(font);
  }
}

// ---- The holder.

TSkinForm::~TSkinForm() {
  while (!FComponents.empty()) FComponents.pop_back();
}

// Names must differ in more than letter case, because FindComponent ignores it and would find just
// the first.
void TSkinForm::CheckNewName(std::string_view name) const {
  if (FindComponent(name))
    throw EPlatformError("a control named \"" + std::string(name) + "\" exists");
}

// The form owns its controls in this order, and its destructor removes them from the end. A child
// adopted after its parent thus goes first, while the parent's list it has to leave still exists.
void TSkinForm::Adopt(std::unique_ptr<TControl> control) {
  FComponents.push_back(std::move(control));
}

TControl* TSkinForm::FindComponent(std::string_view name) const {
  for (const auto& control : FComponents)
    if (AsciiEqualNoCase(control->Name(), name)) return control.get();
  return nullptr;
}

bool TSkinForm::OnDropDown(int x, int y) const {
  if (!FDropped || !FDropped->Showing()) return false;
  // The list's rectangle is relative to its box, so the box's place in the layer is added.
  const TRect placed = FDropped->LayerRect();
  return Contains(Offset(FDropped->DropDownRect(), placed.Left, placed.Top), {x, y});
}

bool TSkinForm::HitTest(int x, int y) const {
  if (OnDropDown(x, y)) return true;
  // Testing the roots is enough, since children are cut to their parents. Only the open list can
  // reach outside, and it is tested above.
  return std::any_of(FRoots.begin(), FRoots.end(), [x, y](const TControl* root) {
    return root->Visible() && Contains(root->BoundsRect(), {x, y});
  });
}

TControl* TSkinForm::ControlAt(int x, int y) const {
  // The open list is painted over the controls, so it also gets the mouse before them.
  if (OnDropDown(x, y)) return FDropped;
  for (auto it = FRoots.rbegin(); it != FRoots.rend(); ++it) {
    TControl* root = *it;
    if (root->Visible() && Contains(root->BoundsRect(), {x, y}))
      return root->ControlAt({x - root->Left(), y - root->Top()});
  }
  return nullptr;
}

// Each control's destructor calls this, so no pointer of the form outlives its control.
void TSkinForm::Forget(TControl& control) {
  if (FHovered == &control) FHovered = nullptr;
  if (FCaptured == &control) FCaptured = nullptr;
  if (FFocused == &control) FFocused = nullptr;
  if (FDropped == &control) FDropped = nullptr;
}

void TSkinForm::HideHint() {
  if (!FHint.FActive) return;
  FHint.FActive = false;
  Invalidate();
}

void TSkinForm::SetHovered(TControl* control, std::uint32_t time) {
  // A disabled control counts as no control, so it neither lights up nor shows a hint.
  if (control && !control->EffectivelyEnabled()) control = nullptr;
  if (control == FHovered) return;
  HideHint();
  TControl* old = FHovered;
  // The new state is stored before the two calls, so Hovered() already gives the new answer in
  // their handlers. The time restarts the hint's pause.
  FHovered = control;
  FHoverSince = time;
  if (old) old->MouseLeave();
  if (control) control->MouseEnter();
}

void TSkinForm::CloseDropDownUnless(TControl* target) {
  if (FDropped && FDropped != target) FDropped->SetDroppedDown(false);
}

namespace {
TPoint LocalPoint(const TControl& control, TPoint layer) {
  const TRect placed = control.LayerRect();
  return {layer.X - placed.Left, layer.Y - placed.Top};
}
}  // namespace

void TSkinForm::MouseDown(const TInputEvent& event) {
  HideHint();
  TControl* target = ControlAt(event.X, event.Y);
  // Comes before the test for a target, so a press on nothing or on a disabled control closes an
  // open list too.
  CloseDropDownUnless(target);
  if (!target || !target->EffectivelyEnabled()) return;
  target->SetFocus();
  // Set before the control's handler runs, so Pressed() is already true there. Moves and the
  // release then go to this control.
  FCaptured = target;
  target->MouseDown(event.Button, LocalPoint(*target, FMouse));
}

bool TSkinForm::MouseWheel(const TInputEvent& event) {
  for (TControl* c = ControlAt(event.X, event.Y); c; c = c->Parent()) {
    // A disabled control swallows the turn, so it does not reach the parents.
    if (!c->EffectivelyEnabled()) return true;
    if (c->MouseWheel(event.WheelDelta, LocalPoint(*c, FMouse))) return true;
  }
  // Unused turns over the controls still count as taken, so what lies behind does not scroll.
  return HitTest(event.X, event.Y);
}

void TSkinForm::TextInput(std::string_view utf8) {
  // Characters Windows-1252 cannot store are dropped.
  const std::string typed = Utf8ToCp1252Each(utf8, "");
  // FFocused is not tested here because HandleInput has done so before the call.
  if (!typed.empty()) FFocused->TextInput(typed);
}

// The result tells the caller whether the controls used the event; false leaves it to whatever
// lies behind them.
bool TSkinForm::HandleInput(const TInputEvent& event) {
  const bool keyed = event.Kind == TInputKind::KeyDown || event.Kind == TInputKind::TextInput;
  if (keyed) {
    // A hidden or disabled control keeps the focus but gets no keys, so typing works again once it
    // is back.
    if (!FFocused || !FFocused->Showing() || !FFocused->EffectivelyEnabled()) return false;
    if (event.Kind == TInputKind::KeyDown) return FFocused->KeyDown(event.Key, event.Shift);
    TextInput(event.Text);
    return true;
  }
  FMouse = {event.X, event.Y};
  // Worked out before the handlers run, because they may hide controls, and a release ends the
  // capture.
  const bool taken = FCaptured || HitTest(event.X, event.Y);
  // The hover follows the pointer even during a capture, which is how a held button knows whether
  // the pointer is still on it.
  SetHovered(ControlAt(event.X, event.Y), event.Time);
  switch (event.Kind) {
    case TInputKind::MouseMove:
      // The pressed control gets the moves first, so a drag goes on when the pointer leaves its
      // thumb or even the control.
      if (TControl* target = FCaptured ? FCaptured : FHovered)
        target->MouseMove(LocalPoint(*target, FMouse));
      break;
    case TInputKind::MouseDown:
      MouseDown(event);
      Invalidate();
      break;
    case TInputKind::MouseUp:
      if (TControl* captured = FCaptured) {
        // Ended before the call, so Pressed() is false in the click handlers; the local pointer
        // keeps the target.
        FCaptured = nullptr;
        captured->MouseUp(event.Button, LocalPoint(*captured, FMouse));
        Invalidate();
      }
      break;
    default:
      return MouseWheel(event);
  }
  return taken;
}

void TSkinForm::ShowHintFor(TControl& control) {
  std::vector<std::string> lines = SplitLines(control.Hint);
  while (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  // A hint made of empty lines shows nothing.
  if (lines.empty()) return;
  TFont font;
  int width = 0;
  std::string text;
  for (const std::string& line : lines) {
    width = std::max(width, TextWidth(font, line));
    text += (text.empty() ? "" : "\r\n") + line;
  }
  const int height = static_cast<int>(lines.size()) * LineHeight(font) + 8;
  // Room of 7 pixels on each side, as the 8 added to the height gives 4 above and below;
  // TbsSkinHint::Paint starts its text at 7, 4.
  width += 14;
  FHint.FText = std::move(text);
  // Starts 20 pixels below the pointer, before PlaceHint fits it into the layer.
  FHint.FBounds = {FMouse.X, FMouse.Y + 20, FMouse.X + width, FMouse.Y + 20 + height};
  FHint.FActive = true;
  PlaceHint();
  Invalidate();
}

void TSkinForm::PlaceHint() {
  TRect& r = FHint.FBounds;
  // Below the pointer if it fits, else above it; never beyond the layer's right edge.
  const int left = std::max(0, std::min(r.Left, FLayerSize.X - r.Width()));
  // In a layer 600 high, a hint of 24 with the pointer at 590 would end at 634, so it goes to 590
  // - 4 - 24 = 562. At the layer's top it stops at 0.
  const int top = r.Bottom > FLayerSize.Y ? std::max(0, FMouse.Y - 4 - r.Height()) : r.Top;
  r = Offset(r, left - r.Left, top - r.Top);
}

void TSkinForm::Idle(std::uint32_t now) {
  // A control can be hidden without a mouse move, so its hover is ended here.
  if (FHovered && !FHovered->Showing()) SetHovered(nullptr, now);
  if (FHint.FActive || FCaptured || !FHovered || !FHovered->ShowHint) return;
  // A negative pause counts as 0, so the hint comes at the next call.
  if (now - FHoverSince >= static_cast<std::uint32_t>(std::max(0, FHint.HintPause)))
    ShowHintFor(*FHovered);
}

void TSkinForm::PaintLayer(TBitmap32& layer) {
  // Stored first, because PlaceHint fits the hint to this size, which may have changed since the
  // last painting.
  FLayerSize = {layer.Width(), layer.Height()};
  if (FHint.FActive) PlaceHint();
  layer.Clear(0);
  // The order makes the layers: the roots from back to front, then the open list over them, then
  // the hint on top.
  for (TControl* root : FRoots) root->PaintTree(layer, layer.BoundsRect(), {0, 0});
  if (FDropped && FDropped->Showing()) {
    const TRect placed = FDropped->LayerRect();
    FDropped->PaintDropDown(TSkinCanvas(layer, {placed.Left, placed.Top}, layer.BoundsRect()));
  }
  FHint.Paint(layer);
  FNeedsPaint = false;
}
