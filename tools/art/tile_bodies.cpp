// The tile bodies: plates, the walls of the frames and corner fillers, the style masks with their
// shadows, the hover cells, the mini tile and the dimming of faces.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "render/pictures.h"
#include "tools/art/tile_art.h"

namespace art {

namespace {

constexpr double kPi = std::numbers::pi;

TColor32 Pixel(const Rgb& c) {
  auto byte = [](double v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
  };
  return Color32(byte(c.R), byte(c.G), byte(c.B));
}

const WallColours& WallsOf(const TileTheme& theme, TileState state) {
  switch (state) {
    case TileState::Hinted: return theme.HintWall;
    case TileState::Selected: return theme.SelectedWall;
    case TileState::NoPartner: return theme.NoPartnerWall;
    default: return theme.Wall;
  }
}

const Rgb* TintOf(const TileTheme& theme, TileState state) {
  switch (state) {
    case TileState::Hinted: return &theme.HintTint;
    case TileState::Selected: return &theme.SelectedTint;
    case TileState::NoPartner: return &theme.NoPartnerTint;
    default: return nullptr;
  }
}

// Where a pixel centre lies on a tile whose face is the rectangle (fx, fy, w, h) with walls t
// deep: on the face, on a wall at a depth, or outside. Walls meet on the diagonal from the
// face's bottom-left corner; square walls also fill the triangles that the oblique view leaves
// at the top of the left wall and the right end of the bottom wall.
enum class Region { Face, LeftWall, BottomWall, Outside };
struct Spot {
  Region Where = Region::Outside;
  double Depth = 0;
};

Spot Locate(double x, double y, double fx, double fy, double w, double h, double t, bool square) {
  const double a = fx - x, b = y - (fy + h);
  if (a < 0 && b < 0) return {x < fx + w && y >= fy ? Region::Face : Region::Outside, 0};
  if (a > t || b > t || x >= fx + w || y < fy) return {};
  if (a >= 0 && b <= a) return {square || y - fy >= a ? Region::LeftWall : Region::Outside, a};
  if (b >= 0) return {square || fx + w - x >= b ? Region::BottomWall : Region::Outside, b};
  return {};
}

// The wall's colour: its stratum, lit on the left and shaded below, with a light edge at the
// face and a dark one at the back.
Rgb WallColour(const WallColours& walls, Region side, double depth, double along, double t) {
  const Rgb& stratum = depth < t / 2 ? walls.Upper : walls.Lower;
  double shade = side == Region::BottomWall ? -0.2 - 0.05 * along : -0.1 * along;
  if (depth < 1) shade += 0.18;
  if (depth > t - 1) shade -= 0.18;
  return Shade(stratum, shade);
}

void SilhouettePath(cairo_t* cr, TileStyle style, double dx, double dy) {
  const double fx = kFrameLeft + dx, fy = kFrameTop + dy, w = kFaceW, h = kFaceH, t = kWall;
  cairo_new_sub_path(cr);
  switch (style) {
    case TileStyle::Square: cairo_rectangle(cr, fx - t, fy, w + t, h + t); break;
    case TileStyle::Rounded: {
      // Large radii: the wall corners, where the face does not cover them, show the shape.
      const double r = 14, left = fx - t, right = fx + w, bottom = fy + h + t;
      cairo_arc(cr, right - r, fy + r, r, -kPi / 2, 0);
      cairo_arc(cr, right - r, bottom - r, r, 0, kPi / 2);
      cairo_arc(cr, left + r, bottom - r, r, kPi / 2, kPi);
      cairo_arc(cr, left + r, fy + r, r, kPi, 3 * kPi / 2);
      break;
    }
    case TileStyle::Bevelled: {
      const double c = 3, base = 10;
      cairo_move_to(cr, fx, fy);
      cairo_line_to(cr, fx + w - c, fy);
      cairo_line_to(cr, fx + w, fy + c);
      cairo_line_to(cr, fx + w, fy + h);
      cairo_line_to(cr, fx + w - t, fy + h + t);
      cairo_line_to(cr, fx - t + base, fy + h + t);
      cairo_line_to(cr, fx - t, fy + h + t - base);
      cairo_line_to(cr, fx - t, fy + t);
      break;
    }
  }
  cairo_close_path(cr);
}

// The shadow each style casts down and to the left: hard, soft or stepped.
void DrawShadow(Canvas& canvas, TileStyle style) {
  cairo_t* cr = canvas.Cr();
  switch (style) {
    case TileStyle::Square:
      SilhouettePath(cr, style, -kShadow, kShadow);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
      cairo_fill(cr);
      break;
    case TileStyle::Rounded:
      SilhouettePath(cr, style, -kShadow, kShadow);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
      cairo_fill(cr);
      Blur(canvas, 2);
      break;
    case TileStyle::Bevelled:
      for (int step = kShadow; step > 0; --step) {
        SilhouettePath(cr, style, -step, step);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.24);
        cairo_fill(cr);
      }
      break;
  }
}

// The marks that tell the state plates apart by pattern as well as by colour.
void DrawStateMark(cairo_t* cr, TileState state, const Rgb& tint) {
  const Rgb ink = Shade(tint, -0.45);
  cairo_save(cr);
  RoundedRect(cr, 3, 3, kFaceW - 6, kFaceH - 6, 3.5);
  SetColour(cr, ink, 0.9);
  cairo_set_line_width(cr, 1.8);
  if (state == TileState::Hinted) {
    const double dashes[] = {3, 2.2};
    cairo_set_dash(cr, dashes, 2, 0);
  }
  cairo_stroke(cr);
  if (state == TileState::NoPartner) {
    RoundedRect(cr, 4, 4, kFaceW - 8, kFaceH - 8, 3);
    cairo_clip(cr);
    for (double s = -kFaceH; s < kFaceW; s += 6) {
      cairo_move_to(cr, s, kFaceH);
      cairo_line_to(cr, s + kFaceH, 0);
    }
    SetColour(cr, ink, 0.22);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void DrawEdges(cairo_t* cr, const TileTheme& theme) {
  cairo_pattern_t* bevel = cairo_pattern_create_linear(0, 0, kFaceW, kFaceH);
  cairo_pattern_add_color_stop_rgba(bevel, 0, theme.Highlight.R, theme.Highlight.G,
                                    theme.Highlight.B, 0.7);
  cairo_pattern_add_color_stop_rgba(bevel, 1, theme.Seam.R, theme.Seam.G, theme.Seam.B, 0.45);
  RoundedRect(cr, 1.5, 1.5, kFaceW - 3, kFaceH - 3, 3.5);
  cairo_set_source(cr, bevel);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_pattern_destroy(bevel);
  SetColour(cr, theme.Highlight, 0.8);
  cairo_rectangle(cr, 0, 0, kFaceW, 1);
  cairo_rectangle(cr, 0, 0, 1, kFaceH);
  cairo_fill(cr);
  SetColour(cr, theme.Seam);
  const double seam = theme.Mode == SymbolMode::Bold ? 2 : 1;
  cairo_rectangle(cr, kFaceW - seam, 0, seam, kFaceH);
  cairo_rectangle(cr, 0, kFaceH - seam, kFaceW, seam);
  cairo_fill(cr);
}

double Marble(double x, double y, std::uint32_t seed) {
  const double warp = FractalNoise(x / 30, y / 30, seed + 7, 3) * 6;
  const double n = FractalNoise(x / 16 + warp, y / 22 + warp, seed, 4);
  return std::pow(1 - std::abs(2 * n - 1), 10);
}

}  // namespace

TileState StateOfFrame(int frame) {
  static constexpr TileState kStates[] = {TileState::Ordinary, TileState::Hinted,
                                          TileState::Selected, TileState::NoPartner,
                                          TileState::Ordinary};
  return kStates[frame];
}

void DrawPrintedFrame(cairo_t* cr, const TileTheme& theme) {
  cairo_new_path(cr);
  cairo_rectangle(cr, 2, 2, kFaceW - 4, kFaceH - 4);
  SetColour(cr, theme.Seam, 0.85);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_rectangle(cr, 3.75, 3.75, kFaceW - 7.5, kFaceH - 7.5);
  SetColour(cr, theme.Seam, 0.5);
  cairo_set_line_width(cr, 0.5);
  cairo_stroke(cr);
}

void DrawPlate(cairo_t* cr, const TileTheme& theme, TileState state, bool freeMark) {
  Rgb light = theme.FaceLight, dark = theme.FaceDark;
  const Rgb* tint = TintOf(theme, state);
  if (tint) {
    light = Mix(light, *tint, 0.55);
    dark = Mix(dark, *tint, 0.6);
  }
  cairo_save(cr);
  SetLinearGradient(cr, 0, 0, light, kFaceW * 0.7, kFaceH, dark);
  cairo_rectangle(cr, 0, 0, kFaceW, kFaceH);
  cairo_fill(cr);
  if (theme.PrintedFrame) DrawPrintedFrame(cr, theme);
  if (tint) DrawStateMark(cr, state, *tint);
  if (freeMark) {
    // A folded-down top right corner: no face looks like it (a frame would pass for the white
    // dragon, a ring for a pip).
    constexpr double kFold = 20;
    cairo_new_path(cr);
    cairo_move_to(cr, kFaceW - kFold, 0);
    cairo_line_to(cr, kFaceW, 0);
    cairo_line_to(cr, kFaceW, kFold);
    cairo_close_path(cr);
    SetColour(cr, theme.Gold, 0.9);
    cairo_fill(cr);
  } else if (!tint) {
    // Every hidden tile framed, so that the plates of a stack stand apart layer by layer.
    cairo_rectangle(cr, 1.5, 1.5, kFaceW - 3, kFaceH - 3);
    SetColour(cr, theme.Seam, 0.55);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  DrawEdges(cr, theme);
  cairo_restore(cr);
}

void AddTexture(Canvas& canvas, const TileTheme& theme) {
  if (theme.Veins > 0) {
    cairo_surface_flush(canvas.Surface());
    unsigned char* data = cairo_image_surface_get_data(canvas.Surface());
    const int stride = cairo_image_surface_get_stride(canvas.Surface());
    for (int y = 0; y < canvas.Height(); ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
      for (int x = 0; x < canvas.Width(); ++x) {
        const double v = 1 - theme.Veins * Marble(x, y, theme.Seed);
        auto channel = [&](int shift) {
          return static_cast<std::uint32_t>(std::lround(((row[x] >> shift) & 0xFF) * v)) << shift;
        };
        row[x] = (row[x] & 0xFF000000u) | channel(16) | channel(8) | channel(0);
      }
    }
    cairo_surface_mark_dirty(canvas.Surface());
  }
  AddGrain(canvas, theme.Grain, 1.5, theme.Seed);
}

TBitmap32 FrameColour(const TileTheme& theme, TileState state) {
  TBitmap32 frame(kFrameW, kFrameH);
  frame.Clear(Pixel(theme.Outline));
  const WallColours& walls = WallsOf(theme, state);
  for (int y = 0; y < kFrameH; ++y) {
    for (int x = 0; x < kFrameW; ++x) {
      const Spot spot =
          Locate(x + 0.5, y + 0.5, kFrameLeft, kFrameTop, kFaceW, kFaceH, kWall, true);
      if (spot.Where == Region::Face) frame.SetPixel(x, y, Pixel(theme.FaceLight));
      if (spot.Where != Region::LeftWall && spot.Where != Region::BottomWall) continue;
      const double along = spot.Where == Region::LeftWall
                               ? (y - kFrameTop) / double(kFaceH)
                               : (x - kFrameLeft + kWall) / double(kFaceW + kWall);
      frame.SetPixel(x, y, Pixel(WallColour(walls, spot.Where, spot.Depth, along, kWall)));
    }
  }
  return frame;
}

TBitmap32 FrameAlpha(const TileTheme& theme, TileStyle style, bool body) {
  Canvas canvas(kFrameW, kFrameH);
  cairo_t* cr = canvas.Cr();
  if (body) DrawShadow(canvas, style);
  // Square tiles have a heavy outline, rounded ones a faint one.
  const double outline = style == TileStyle::Square ? 1.5 : 1,
               strength = style == TileStyle::Rounded ? 0.45 : 0.9;
  SilhouettePath(cr, style, 0, 0);
  cairo_set_source_rgba(cr, 1, 1, 1, strength);
  cairo_set_line_width(cr, 2 * outline * theme.OutlineWidth);
  cairo_stroke_preserve(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
  return canvas.ToBitmap();
}

TBitmap32 CornerColour(const TileTheme& theme, TileState state) {
  TBitmap32 corner(kCornerW, kCornerH);
  corner.Clear(KeyColour);
  const WallColours& walls = WallsOf(theme, state);
  for (int y = 0; y < kCornerH; ++y) {
    for (int x = 0; x + y + 1 < kCornerW; ++x) {
      const double along = (kCornerW + x + kWall) / double(kFaceW + kWall);
      corner.SetPixel(x, y, Pixel(WallColour(walls, Region::BottomWall, y + 0.5, along, kWall)));
    }
  }
  return corner;
}

TBitmap32 HoverCells(const TileTheme& theme) {
  Canvas canvas(2 * kFaceW, kFaceH);
  cairo_t* cr = canvas.Cr();
  const Rgb glow = Mix(theme.Gold, {1, 1, 1}, 0.45);
  cairo_rectangle(cr, 0, 0, kFaceW, kFaceH);
  SetColour(cr, {1, 1, 1}, 0.12);
  cairo_fill(cr);
  for (int i = 0; i < 4; ++i) {
    RoundedRect(cr, 1.5 + i, 1.5 + i, kFaceW - 3 - 2 * i, kFaceH - 3 - 2 * i, 4);
    SetColour(cr, glow, 0.85 - 0.2 * i);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
  cairo_rectangle(cr, kFaceW, 0, kFaceW, kFaceH);
  SetColour(cr, Mix(theme.Outline, theme.Blue, 0.3), 0.3);
  cairo_fill(cr);
  RoundedRect(cr, kFaceW + 1.5, 1.5, kFaceW - 3, kFaceH - 3, 4);
  SetColour(cr, Mix(theme.Outline, {0.6, 0.6, 0.65}, 0.6), 0.65);
  cairo_set_line_width(cr, 1.6);
  const double dashes[] = {2.5, 2.5};
  cairo_set_dash(cr, dashes, 2, 0);
  cairo_stroke(cr);
  return canvas.ToBitmap();
}

TBitmap32 MiniTile(const TileTheme& theme) {
  TBitmap32 mini(kMiniW, kMiniH);
  mini.Clear(KeyColour);
  const int faceW = kMiniW - kMiniWall, faceH = kMiniH - kMiniWall;
  for (int y = 0; y < kMiniH; ++y) {
    for (int x = 0; x < kMiniW; ++x) {
      const Spot spot = Locate(x + 0.5, y + 0.5, kMiniWall, 0, faceW, faceH, kMiniWall, false);
      if (spot.Where == Region::Face) {
        const bool edge = x == kMiniW - 1 || y == 0;
        const Rgb face = Mix(theme.FaceLight, theme.FaceDark, (x + y) / double(kMiniW + kMiniH));
        mini.SetPixel(x, y, Pixel(edge ? Mix(face, theme.Seam, 0.5) : face));
      } else if (spot.Where != Region::Outside) {
        mini.SetPixel(x, y, Pixel(WallColour(theme.Wall, spot.Where, spot.Depth * 2, 0.5, kWall)));
      }
    }
  }
  return mini;
}

TBitmap32 Dimmed(const TBitmap32& faces, double brightness) {
  TBitmap32 dim(faces.Width(), faces.Height());
  const std::size_t count =
      static_cast<std::size_t>(faces.Width()) * static_cast<std::size_t>(faces.Height());
  for (std::size_t i = 0; i < count; ++i) {
    const TColor32 c = faces.Bits()[i];
    const double grey = (0.3 * RedOf(c) + 0.59 * GreenOf(c) + 0.11 * BlueOf(c)) / 255;
    const Rgb colour{RedOf(c) / 255.0, GreenOf(c) / 255.0, BlueOf(c) / 255.0};
    const Rgb muted = Mix(colour, {grey, grey, grey}, 0.4);
    dim.Bits()[i] = Pixel({muted.R * brightness, muted.G * brightness, muted.B * brightness});
  }
  return dim;
}

}  // namespace art
