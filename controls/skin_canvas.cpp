// The canvas: clipped, anti-aliased rectangles, rounded rectangles and lines blended over the
// layer, text through the platform's fonts.
#include "controls/skin_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "controls/skin.h"

namespace {
// Blends shapes into a bitmap, with soft edges made by scaling a colour's alpha by the share of
// the pixel covered. A TSkinCanvas moves local coordinates by FOrigin and cuts them to FClip
// before it touches pixels. Filled and framed rounded rectangles share ForRoundRectRows, which
// sends corner pixels to a coverage calculation and the rest of each row to a quicker span. Line
// measures each pixel's distance to the segment, and TextOut hands over to the platform.
TColor32 WithAlpha(TColor32 colour, double coverage) {
  const auto a = static_cast<std::uint32_t>(std::lround(AlphaOf(colour) * coverage));
  return (colour & 0x00FFFFFFu) | (a << 24);
}

TColor32 Mix(TColor32 a, TColor32 b, double t) {
  // The bytes widen to int before the subtraction, so a falling channel gives a negative step. t
  // must lie in 0 to 1 for the result to fit a byte.
  const auto channel = [t](std::uint8_t x, std::uint8_t y) {
    return static_cast<std::uint8_t>(std::lround(x + (y - x) * t));
  };
  return Color32(channel(RedOf(a), RedOf(b)), channel(GreenOf(a), GreenOf(b)),
                 channel(BlueOf(a), BlueOf(b)), channel(AlphaOf(a), AlphaOf(b)));
}

// How much of the pixel centred at (x, y) a rounded rectangle covers, 0 to 1.
double RoundRectCoverage(const TRect& r, double radius, double x, double y) {
  // The nearest point of the rectangle that joins the corner centres; d is zero inside it. The
  // radius must not exceed half of either side, or the clamp's bounds would cross; the callers
  // limit it.
  const double cx = std::clamp(x, r.Left + radius, r.Right - radius);
  const double cy = std::clamp(y, r.Top + radius, r.Bottom - radius);
  const double d = std::hypot(x - cx, y - cy);
  // With square corners, half a pixel here gives pixels inside the rectangle full coverage.
  const double edge = radius > 0 ? radius : 0.5;
  // With radius 4 and the corner at (0, 0), pixel (1, 1) has its centre 3.54 from (4, 4) and gets
  // 0.96; pixel (0, 0) is 4.95 away and gets 0.
  return std::clamp(edge - d + 0.5, 0.0, 1.0);
}
}  // namespace

TColor32 ColorToColor32(int colour) {
  // The sign separates the two notations. Red is in the low byte, so 255 is pure red; 0xFF00000F
  // is negative and its low byte 15 picks the button face.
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

// Cutting the clip to the bitmap once here is what lets the drawing methods index pixels without
// further bounds checks. The canvas keeps only a reference, so the bitmap must outlive it.
TSkinCanvas::TSkinCanvas(TBitmap32& target, TPoint origin, const TRect& clip)
    : FTarget(target), FOrigin(origin), FClip(IntersectRect(clip, target.BoundsRect())) {}

TSkinCanvas TSkinCanvas::Part(const TRect& local) const {
  const TRect placed = Offset(local, FOrigin.X, FOrigin.Y);
  // The clip can only shrink, so a part cannot draw outside the canvas it came from.
  return TSkinCanvas(FTarget, {placed.Left, placed.Top}, IntersectRect(FClip, placed));
}

void TSkinCanvas::FillRect(const TRect& r, TColor32 colour) const {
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
  // Limited to half the width so that the left and right corner squares don't overlap in a narrow
  // shape.
  const int corner = std::min(static_cast<int>(std::ceil(rad)), placed.Width() / 2);
  const int cornerRows = std::min(static_cast<int>(std::ceil(rad)), placed.Height() / 2);
  for (int y = area.Top; y < area.Bottom; ++y) {
    const bool band = y < placed.Top + cornerRows || y >= placed.Bottom - cornerRows;
    // A shape 20 wide with corner 4 gives edge pixels 0 to 3 and 16 to 19 and the span 4 to 15;
    // rows outside the band are all span.
    const int left = band ? std::max(area.Left, placed.Left + corner) : area.Left;
    const int right = band ? std::min(area.Right, placed.Right - corner) : area.Right;
    for (int x = area.Left; x < std::min(left, area.Right); ++x) edge(x, y);
    // Starting no earlier than left keeps a pixel from being visited twice when the clip lies
    // inside one corner; a second blend would make a translucent colour stronger.
    for (int x = std::max(right, left); x < area.Right; ++x) edge(x, y);
    if (left < right) span(y, left, right);
  }
}

void TSkinCanvas::FillRoundRect(const TRect& r, int radius, TColor32 top, TColor32 bottom) const {
  const TRect placed = Offset(r, FOrigin.X, FOrigin.Y);
  const TRect area = IntersectRect(placed, FClip);
  const double rad = std::min({static_cast<double>(radius), r.Width() / 2.0, r.Height() / 2.0});
  const auto colourAt = [&](int y) {
    // Measured from the shape's own top, not the clip's, so a partly clipped shape keeps its
    // gradient. With height 11, row 5 is an even mix; height 1 takes the top colour and avoids
    // dividing by zero.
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

void TSkinCanvas::FrameRoundRect(const TRect& r, int radius, TColor32 colour) const {
  const TRect placed = Offset(r, FOrigin.X, FOrigin.Y);
  const TRect area = IntersectRect(placed, FClip);
  const double rad = std::min({static_cast<double>(radius), r.Width() / 2.0, r.Height() / 2.0});
  const TRect inner = Inset(placed, 1);
  // One less than the outer radius on a rectangle inset by one, so both curves share their centres
  // and the ring between them is a pixel wide.
  const double innerRad = std::max(0.0, rad - 1);
  ForRoundRectRows(
      placed, area, rad,
      [&](int x, int y) {
        const double outer = RoundRectCoverage(placed, rad, x + 0.5, y + 0.5);
        // A shape too thin to have an inside is all outline; the test also keeps crossed bounds
        // out of the coverage clamp.
        const double in =
            inner.Empty() ? 0.0 : RoundRectCoverage(inner, innerRad, x + 0.5, y + 0.5);
        TColor32& pixel = *FTarget.PixelPtr(x, y);
        if (outer - in > 0) pixel = BlendOver(WithAlpha(colour, outer - in), pixel);
      },
      [&](int y, int left, int right) {
        TColor32* row = FTarget.PixelPtr(0, y);
        const auto plot = [&](int x) {
          // In the corner rows the side pixels fall outside the span and are dropped here, since
          // the corner callback handles them.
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

void TSkinCanvas::Line(double x0, double y0, double x1, double y1, double width,
                       TColor32 colour) const {
  const double half = width / 2;
  // Half the width plus a pixel of margin takes in the soft edge, so only pixels near the line are
  // measured.
  const TRect box{static_cast<int>(std::floor(std::min(x0, x1) - half - 1)),
                  static_cast<int>(std::floor(std::min(y0, y1) - half - 1)),
                  static_cast<int>(std::ceil(std::max(x0, x1) + half + 1)),
                  static_cast<int>(std::ceil(std::max(y0, y1) + half + 1))};
  const TRect area = IntersectRect(Offset(box, FOrigin.X, FOrigin.Y), FClip);
  const double dx = x1 - x0, dy = y1 - y0, length2 = dx * dx + dy * dy;
  for (int y = area.Top; y < area.Bottom; ++y) {
    TColor32* row = FTarget.PixelPtr(0, y);
    for (int x = area.Left; x < area.Right; ++x) {
      const double px = x + 0.5 - FOrigin.X, py = y + 0.5 - FOrigin.Y;
      // Where the pixel projects onto the segment, 0 at the start and 1 at the end. The clamp
      // rounds the ends, and a line of no length becomes a dot.
      const double t =
          length2 > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / length2, 0.0, 1.0) : 0.0;
      const double d = std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
      // For width 1.6, a distance up to 0.3 is fully covered, 0.8 is half covered and 1.3 or more
      // is left alone.
      const double c = std::clamp(half - d + 0.5, 0.0, 1.0);
      if (c > 0) row[x] = BlendOver(WithAlpha(colour, c), row[x]);
    }
  }
}

void TSkinCanvas::TextOut(int x, int y, const TFont& font, std::string_view text) const {
  DrawText(FTarget, FOrigin.X + x, FOrigin.Y + y, font, text, FClip);
}
