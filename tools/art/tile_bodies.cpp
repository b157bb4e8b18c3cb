// The tile bodies: plates, the walls of the frames and corner fillers, the style masks with their
// shadows, the hover cells, the mini tile and the dimming of faces.
#include <algorithm>
#include <cmath>
#include <vector>

#include "render/pictures.h"
#include "tools/art/tile_art.h"

namespace art {

namespace {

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
// face's bottom-left corner and end obliquely at the top of the left wall and the right end of
// the bottom wall, where every style's walls end.
enum class Region { Face, LeftWall, BottomWall, Outside };
// How far from the face's bottom left corner a cut corner may open onto the walls.
constexpr int kCornerOpening = 9;
struct Spot {
  Region Where = Region::Outside;
  double Depth = 0;
};

Spot Locate(double x, double y, double fx, double fy, double w, double h, double t) {
  const double a = fx - x, b = y - (fy + h);
  if (a < 0 && b < 0) return {x < fx + w && y >= fy ? Region::Face : Region::Outside, 0};
  if (a > t || b > t || x >= fx + w || y < fy) return {};
  if (a >= 0 && b <= a) return {y - fy >= a ? Region::LeftWall : Region::Outside, a};
  if (b >= 0) return {fx + w - x >= b ? Region::BottomWall : Region::Outside, b};
  return {};
}

// Where a pixel of a frame picture lies on its tile.
Spot FrameSpot(int x, int y) {
  return Locate(x + 0.5, y + 0.5, kFrameLeft, kFrameTop, kFaceW, kFaceH, kWall);
}

// Whether a frame picture holds the outline colour at a pixel: around the tile and under its
// face, but for the face's bottom left corner, which a cut shape opens onto the walls.
bool ShowsOutline(int x, int y) {
  const Spot spot = FrameSpot(x, y);
  if (spot.Where == Region::Face)
    return x - kFrameLeft >= kCornerOpening || kFrameTop + kFaceH - y >= kCornerOpening;
  return spot.Where == Region::Outside;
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

// The alpha of every pixel of a frame, row by row.
using AlphaPlane = std::vector<double>;

// Whether a point of a frame lies on a tile of the shape whose face has its top left at
// (ox, oy): on the face or on the walls that the face sweeps down and to the left.
bool InSilhouette(const TTileShape& shape, double x, double y, double ox, double oy) {
  const double fx = x - ox, fy = y - oy;
  if (fx < -shape.Wall || fx > kFaceW || fy < 0 || fy > kFaceH + shape.Wall) return false;
  for (double d = 0; d <= shape.Wall; d += 0.25)
    if (InsideFace(shape, fx + d, fy - d, kFaceW, kFaceH)) return true;
  return false;
}

// The share of each pixel that lies within `grow` pixels of the silhouette.
AlphaPlane Silhouette(const TTileShape& shape, double ox, double oy, double grow) {
  static constexpr double kD = 0.7071;
  static constexpr double kDirections[][2] = {{0, 0},   {1, 0},    {-1, 0},   {0, 1},    {0, -1},
                                              {kD, kD}, {kD, -kD}, {-kD, kD}, {-kD, -kD}};
  constexpr int kSamples = 4;
  const int directions = grow > 0 ? 9 : 1;
  AlphaPlane plane(static_cast<std::size_t>(kFrameW * kFrameH));
  for (int y = 0; y < kFrameH; ++y) {
    for (int x = 0; x < kFrameW; ++x) {
      int inside = 0;
      for (int j = 0; j < kSamples; ++j) {
        for (int i = 0; i < kSamples; ++i) {
          const double px = x + (i + 0.5) / kSamples, py = y + (j + 0.5) / kSamples;
          for (int k = 0; k < directions; ++k) {
            if (InSilhouette(shape, px + grow * kDirections[k][0], py + grow * kDirections[k][1],
                             ox, oy)) {
              ++inside;
              break;
            }
          }
        }
      }
      plane[static_cast<std::size_t>(y * kFrameW + x)] = inside / double(kSamples * kSamples);
    }
  }
  return plane;
}

// Paints src at a strength over dst, as a layer of white over white.
void Over(AlphaPlane& dst, const AlphaPlane& src, double strength) {
  for (std::size_t i = 0; i < dst.size(); ++i) {
    const double a = src[i] * strength;
    dst[i] = a + dst[i] * (1 - a);
  }
}

void BlurPlane(AlphaPlane& plane, int radius) {
  Canvas canvas(kFrameW, kFrameH);
  auto* pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(canvas.Surface()));
  const int stride = cairo_image_surface_get_stride(canvas.Surface()) / 4;
  auto at = [&](std::size_t i) -> std::uint32_t& {
    return pixels[static_cast<std::ptrdiff_t>(i) / kFrameW * stride +
                  static_cast<std::ptrdiff_t>(i) % kFrameW];
  };
  cairo_surface_flush(canvas.Surface());
  for (std::size_t i = 0; i < plane.size(); ++i) {
    const auto a = static_cast<std::uint32_t>(std::lround(plane[i] * 255));
    at(i) = a << 24 | a << 16 | a << 8 | a;
  }
  cairo_surface_mark_dirty(canvas.Surface());
  Blur(canvas, radius);
  cairo_surface_flush(canvas.Surface());
  for (std::size_t i = 0; i < plane.size(); ++i) plane[i] = (at(i) >> 24) / 255.0;
}

// The shadow each style casts down and to the left of its silhouette: hard, soft or stepped.
AlphaPlane Shadow(TileStyle style, const TTileShape& shape, double ox, double oy) {
  AlphaPlane shadow(static_cast<std::size_t>(kFrameW * kFrameH), 0.0);
  switch (style) {
    case TileStyle::Square:
      Over(shadow, Silhouette(shape, ox - kShadow, oy + kShadow, 0), 0.5);
      break;
    case TileStyle::Rounded:
      Over(shadow, Silhouette(shape, ox - kShadow, oy + kShadow, 0), 0.75);
      BlurPlane(shadow, 2);
      break;
    case TileStyle::Bevelled:
      for (int step = kShadow; step > 0; --step)
        Over(shadow, Silhouette(shape, ox - step, oy + step, 0), 0.24);
      break;
  }
  return shadow;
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
      const Spot spot = FrameSpot(x, y);
      if (spot.Where == Region::Face && !ShowsOutline(x, y))
        frame.SetPixel(x, y, Pixel(WallColour(walls, Region::LeftWall, 0, 1, kWall)));
      if (spot.Where != Region::LeftWall && spot.Where != Region::BottomWall) continue;
      const double along = spot.Where == Region::LeftWall
                               ? (y - kFrameTop) / double(kFaceH)
                               : (x - kFrameLeft + kWall) / double(kFaceW + kWall);
      frame.SetPixel(x, y, Pixel(WallColour(walls, spot.Where, spot.Depth, along, kWall)));
    }
  }
  return frame;
}

TBitmap32 TileAlpha(const TileTheme& theme, TileStyle style, bool body, int inset) {
  const TTileShape shape = TileShapeOf(static_cast<int>(style));
  const double ox = kFrameLeft - inset, oy = kFrameTop + inset;
  AlphaPlane alpha = body ? Shadow(style, shape, ox, oy)
                          : AlphaPlane(static_cast<std::size_t>(kFrameW * kFrameH), 0.0);
  // Square tiles have a heavy outline, rounded ones a faint one.
  const double outline = style == TileStyle::Square ? 1.5 : 1,
               strength = style == TileStyle::Rounded ? 0.45 : 0.9;
  // The outline only where the picture has its colour: around a cut corner that lies over the
  // walls of the deeper styles, the face's edge meets the board directly.
  AlphaPlane ring = Silhouette(shape, ox, oy, outline * theme.OutlineWidth);
  for (int y = 0; y < kFrameH; ++y)
    for (int x = 0; x < kFrameW; ++x)
      if (!ShowsOutline(x, y)) ring[static_cast<std::size_t>(y * kFrameW + x)] = 0;
  Over(alpha, ring, strength);
  Over(alpha, Silhouette(shape, ox, oy, 0), 1);
  TBitmap32 bitmap(kFrameW, kFrameH);
  for (std::size_t i = 0; i < alpha.size(); ++i)
    bitmap.Bits()[i] =
        Color32(255, 255, 255, static_cast<std::uint8_t>(std::lround(alpha[i] * 255)));
  return bitmap;
}

TBitmap32 FrameAlpha(const TileTheme& theme, TileStyle style, bool body) {
  return TileAlpha(theme, style, body, kWall - TileShapeOf(static_cast<int>(style)).Wall);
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
      const Spot spot = Locate(x + 0.5, y + 0.5, kMiniWall, 0, faceW, faceH, kMiniWall);
      if (spot.Where == Region::Face) {
        const bool edge = x == kMiniW - 1 || y == 0;
        const Rgb face = Mix(theme.FaceLight, theme.FaceDark, (x + y) / double(kMiniW + kMiniH));
        mini.SetPixel(x, y, Pixel(edge ? Mix(face, theme.Seam, 0.5) : face));
      } else if (spot.Where != Region::Outside) {
        mini.SetPixel(
            x, y,
            Pixel(WallColour(theme.Wall, spot.Where, spot.Depth * kWall / kMiniWall, 0.5, kWall)));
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
