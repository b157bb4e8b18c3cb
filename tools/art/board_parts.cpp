// The drawing pieces of the boards: backgrounds with their textures, the panel with its trays,
// buttons in three states, indicator cells, time-bar segments and text placed by its baseline.
#include "tools/art/board_parts.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace boardart {
namespace {

using art::Rgb;
using art::SetColour;
using art::Shade;

constexpr double kPi = 3.14159265358979323846;

struct LayoutDeleter {
  void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, LayoutDeleter>;

// Unhinted outlines, so that a glyph looks the same wherever it is placed in a sheet.
LayoutPtr MakeLayout(cairo_t* cr, const Line& line) {
  // MakeLayout does all the font setup for both Measure and LinePath, so the numbers one returns
  // match the outlines the other draws. A setting changed in a single caller instead would make
  // centred or fitted text drift from its measured place.
  LayoutPtr layout(pango_cairo_create_layout(cr));
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  // With metric hinting off, advances are not rounded to whole pixels and grow in proportion to
  // the size. Fitted relies on this when it scales a line by a plain ratio.
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  // Pango keeps its own copy of the options, so they can be destroyed straight afterwards.
  pango_cairo_context_set_font_options(pango_layout_get_context(layout.get()), options);
  cairo_font_options_destroy(options);
  // The layout was created before its context got these options. Pango has to be told of such a
  // change, or the layout may go on using what it cached under the old ones.
  pango_layout_context_changed(layout.get());
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, line.Style.Family.c_str());
  // An absolute size is in pixels rather than points, counted in Pango units: 12 pixels are passed
  // as 12 x 1024 = 12288.
  pango_font_description_set_absolute_size(font, line.Style.Size * PANGO_SCALE);
  pango_font_description_set_weight(font,
                                    line.Style.Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_layout_set_font_description(layout.get(), font);
  pango_font_description_free(font);
  pango_layout_set_text(layout.get(), line.Text.c_str(), -1);
  return layout;
}

// Multiplies the colour of every pixel of the area by factor(x, y), alpha kept.
void Modulate(art::Canvas& canvas, const Box& area, const std::function<double(int, int)>& factor) {
  // Pixels are changed directly in memory here, so cairo must first finish pending drawing, and
  // the mark_dirty at the end tells it to drop anything it cached. The area is not clipped: it
  // must lie within the canvas, or the loops write outside the pixel data.
  cairo_surface_flush(canvas.Surface());
  unsigned char* data = cairo_image_surface_get_data(canvas.Surface());
  const int stride = cairo_image_surface_get_stride(canvas.Surface());
  for (int y = area.T; y < area.B(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = area.L; x < area.R(); ++x) {
      // A cairo ARGB32 pixel is one 32-bit word with alpha in the top byte and the colours already
      // multiplied by it.
      const std::uint32_t p = row[x], a = p >> 24;
      const double f = factor(x, y);
      auto channel = [&](int shift) {
        const double v = std::lround(((p >> shift) & 0xFF) * f);
        // A premultiplied channel may not exceed its alpha, so that is the upper limit rather than
        // 255. With alpha 128, a channel of 120 and a factor of 1.1, the product 132 is cut to
        // 128. The lower limit catches negative factors.
        return static_cast<std::uint32_t>(std::clamp(v, 0.0, static_cast<double>(a))) << shift;
      };
      row[x] = (a << 24) | channel(16) | channel(8) | channel(0);
    }
  }
  cairo_surface_mark_dirty(canvas.Surface());
}

// Shifts the noise from 0..1 to -0.5..0.5, so that a texture brightens as much as it darkens. A
// weight of 0.11 therefore changes the brightness by at most 0.055 either way.
double Noise(double x, double y, std::uint32_t seed, int octaves) {
  return art::FractalNoise(x, y, seed, octaves) - 0.5;
}

// Brightness of the background texture at (x, y): near 1, never busy.
std::function<double(int, int)> TextureOf(const Theme& theme) {
  // The seed is copied into the returned functions, so they stay valid after the theme is gone.
  // The offsets added to it below, such as s + 7, give the second noise layer a pattern unrelated
  // to the first.
  const std::uint32_t s = theme.Seed;
  switch (theme.Kind) {
    case Texture::Silk:  // fine slanted fibres
      return [s](int x, int y) {
        // The divisors are the size of the noise features in pixels along each axis. 160 against 7
        // stretches them into long thin fibres, and mixing x into y tilts these: a fibre follows y
        // - 0.3x = constant, so it drops 3 pixels for every 10 to the right.
        return 1 + 0.05 * Noise((x + 0.6 * y) / 160.0, (y - 0.3 * x) / 7.0, s, 3) +
               0.03 * Noise(x / 90.0, y / 90.0, s + 7, 3);
      };
    case Texture::Leaves:  // soft dappled shade
      return [s](int x, int y) {
        return 1 + 0.11 * Noise(x / 85.0, y / 85.0, s, 4) +
               0.03 * Noise(x / 6.0, y / 6.0, s + 3, 2);
      };
    case Texture::Stars:  // a faint night haze; the stars are drawn on top
      return [s](int x, int y) { return 1 + 0.08 * Noise(x / 140.0, y / 110.0, s, 4); };
    case Texture::Grain:  // wood with a long horizontal grain
      return [s](int x, int y) {
        // The sine gives bands 11 pixels apart. The noise moves their phase by up to 1.1 periods
        // either way, so they bend and bunch instead of running as ruled lines.
        const double ring = std::sin(2 * kPi * (y / 11.0 + 2.2 * Noise(x / 300.0, y / 45.0, s, 3)));
        return 1 + 0.045 * ring + 0.05 * Noise(x / 400.0, y / 3.0, s + 5, 3);
      };
    case Texture::Stone:  // cleft stone with fine speckle
      return [s](int x, int y) {
        return 1 + 0.09 * Noise(x / 70.0, y / 70.0, s, 5) +
               0.05 * Noise(x / 2.5, y / 2.5, s + 9, 1);
      };
    case Texture::Ripples:  // wind ripples in sand
      return [s](int x, int y) {
        const double ripple =
            std::sin(2 * kPi * (y / 16.0 + 1.6 * Noise(x / 230.0, y / 140.0, s, 3)));
        return 1 + 0.035 * ripple + 0.04 * Noise(x / 3.0, y / 3.0, s + 2, 2);
      };
  }
  // Reached when Kind is none of the listed textures; a factor of 1 leaves the picture as it was.
  return [](int, int) { return 1.0; };
}

// Sparse, faint stars of a few sizes, placed by a seeded hash.
void PaintStars(cairo_t* cr, const Theme& theme) {
  // The multiplication wraps at 32 bits and spreads neighbouring seeds far apart. The seed must
  // not be 0, because the shifts and xors below can't leave a zero state. The multiplier is odd,
  // so any other seed starts from a non-zero state.
  std::uint32_t h = theme.Seed * 2654435761u;
  auto next = [&h]() {
    h ^= h << 13;
    h ^= h >> 17;
    h ^= h << 5;
    // The low 24 bits divided by 2^24 give a value from 0 up to, but not including, 1.
    return (h & 0xFFFFFF) / 16777216.0;
  };
  for (int i = 0; i < 140; ++i) {
    // A star uses five draws in a row: x, y, two for the size and one for the glow. Adding or
    // removing a draw changes the stars that follow, and with them the artwork of every theme that
    // has stars. The x range starts at the panel's edge, as the panel would hide anything further
    // left.
    const double x = kPanelW + next() * (kSceneW - kPanelW), y = next() * kSceneH;
    // The product of two draws leans towards 0, so small stars outnumber large ones; radii run
    // from 0.5 to 1.6 pixels.
    const double size = 0.5 + 1.1 * next() * next(), glow = 0.18 + 0.4 * next();
    SetColour(cr, Shade(theme.Accent, 0.6), glow);
    cairo_arc(cr, x, y, size, 0, 2 * kPi);
    cairo_fill(cr);
  }
}

// Paints the whole canvas, not just the circle: beyond r cairo continues the last stop, so `outer`
// must be 0 if the effect is to end there.
void PaintRadial(cairo_t* cr, double cx, double cy, double r, const Rgb& c, double inner,
                 double outer) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(p, 0, c.R, c.G, c.B, inner);
  cairo_pattern_add_color_stop_rgba(p, 1, c.R, c.G, c.B, outer);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  // The context holds its own reference to the pattern, so ours can be dropped while it is still
  // the source.
  cairo_pattern_destroy(p);
}

void PaintPlayField(art::Canvas& canvas, const Theme& theme) {
  cairo_t* cr = canvas.Cr();
  // The gradient fills the full scene, the panel's strip included, which is why PaintBackground
  // paints the panel afterwards.
  art::SetLinearGradient(cr, 0, 0, theme.Top, 0, kSceneH, theme.Bottom);
  cairo_paint(cr);
  const Box play = Places().PlayArea;
  // Light and vignette share this centre, the middle of the play area rather than of the scene:
  // 126 + 674 / 2 = 463 across and 600 x 0.45 = 270 down.
  const double cx = play.L + play.W / 2.0, cy = kSceneH * 0.45;
  PaintRadial(cr, cx, cy, 520, {1, 1, 1}, 0.10, 0.0);
  // The texture multiplies what is already on the canvas, so it has to follow the gradient and the
  // light. The stars come after it to keep their brightness even, and before the vignette so that
  // it dims them towards the edges.
  Modulate(canvas, {0, 0, kSceneW, kSceneH}, TextureOf(theme));
  if (theme.Kind == Texture::Stars) PaintStars(cr, theme);
  // The vignette keeps the eye on the tiles.
  cairo_pattern_t* v = cairo_pattern_create_radial(cx, cy, 250, cx, cy, 620);
  // Fully clear up to 250 pixels from the centre, then darker up to 620. The bottom right corner
  // is about 472 pixels away, so it gets (472 - 250) / 370 x 0.38, or about 0.23 of black.
  cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0, 0.38);
  cairo_set_source(cr, v);
  cairo_paint(cr);
  cairo_pattern_destroy(v);
}

// A recessed tray: flat inside, so that opaque cells placed 3 pixels in sit on its exact colour.
void PaintTray(cairo_t* cr, const Theme& theme, const Box& b) {
  RoundedBox(cr, b.L, b.T, b.W, b.H, 5);
  SetColour(cr, theme.Tray);
  cairo_fill(cr);
  cairo_set_line_width(cr, 1);
  RoundedBox(cr, b.L + 0.5, b.T + 0.5, b.W - 1, b.H - 1, 4.5);
  SetColour(cr, {0, 0, 0}, 0.45);
  cairo_stroke(cr);
  // A light line in the row just below the tray, short of the rounded corners, makes it look sunk.
  cairo_move_to(cr, b.L + 5, b.B() + 0.5);
  cairo_line_to(cr, b.R() - 5, b.B() + 0.5);
  SetColour(cr, {1, 1, 1}, 0.12);
  cairo_stroke(cr);
}

void PaintPanel(art::Canvas& canvas, const Theme& theme) {
  cairo_t* cr = canvas.Cr();
  // The panel's shadow falls on the board side.
  cairo_pattern_t* shadow = cairo_pattern_create_linear(kPanelW, 0, kPanelW + 14, 0);
  cairo_pattern_add_color_stop_rgba(shadow, 0, 0, 0, 0, 0.40);
  cairo_pattern_add_color_stop_rgba(shadow, 1, 0, 0, 0, 0);
  cairo_set_source(cr, shadow);
  cairo_rectangle(cr, kPanelW, 0, 14, kSceneH);
  cairo_fill(cr);
  cairo_pattern_destroy(shadow);
  // The opaque panel replaces the play field's pixels in its strip; the shadow lies outside that
  // strip and stays.
  art::SetLinearGradient(cr, 0, 0, Shade(theme.Panel, 0.06), 0, kSceneH, Shade(theme.Panel, -0.08));
  cairo_rectangle(cr, 0, 0, kPanelW, kSceneH);
  cairo_fill(cr);
  // A different seed keeps the panel's grain from repeating the board's texture.
  const std::uint32_t s = theme.Seed + 101;
  // The grain must come before the trays. Applied later it would speckle them, and the indicator
  // cells, which are filled with the plain tray colour, would show as rectangles.
  Modulate(canvas, {0, 0, kPanelW, kSceneH},
           [s](int x, int y) { return 1 + 0.05 * Noise(x / 3.0, y / 3.0, s, 2); });
  cairo_set_line_width(cr, 1);
  // A light line in column 122 and a dark one in column 123 form the panel's bevelled right edge.
  cairo_move_to(cr, kPanelW - 1.5, 0);
  cairo_line_to(cr, kPanelW - 1.5, kSceneH);
  SetColour(cr, {1, 1, 1}, 0.16);
  cairo_stroke(cr);
  cairo_move_to(cr, kPanelW - 0.5, 0);
  cairo_line_to(cr, kPanelW - 0.5, kSceneH);
  SetColour(cr, {0, 0, 0}, 0.5);
  cairo_stroke(cr);
  const PanelPlaces& p = Places();
  for (const Box& b : {p.ScoreTray, p.MovesTray, p.TilesTray, p.TimeTray, p.ShuffleTray, p.HintTray,
                       p.LevelTray, p.SlotWell}) {
    PaintTray(cr, theme, b);
  }
  SetColour(cr, theme.Label, 0.55);
  const Line brand{"Tessaline", {"Linux Libertine O", 19, false}};
  // Measure works on a canvas of its own, so the colour set above is still cr's source at the fill
  // below.
  const LineMetrics m = Measure(brand);
  cairo_new_path(cr);
  LinePath(cr, brand, (kPanelW - m.Advance) / 2, p.BrandY + 6);
  cairo_fill(cr);
}

// The line at its own size, or smaller so that it takes no more than `room`.
Line Fitted(Line line, double room) {
  const double advance = Measure(line).Advance;
  if (advance > room) line.Style.Size *= room / advance;
  return line;
}

Line CaptionLine(const std::string& text) { return {text, {"Linux Biolinum O", 11, true}}; }

// y is roughly the middle of the capitals, not the baseline, which lies 4 pixels lower; x is the
// left end of the text.
void PaintCaption(cairo_t* cr, const Theme& theme, const Line& line, double x, double y) {
  cairo_new_path(cr);
  LinePath(cr, line, x, y + 4);
  SetColour(cr, {0, 0, 0}, 0.35);
  cairo_save(cr);
  cairo_translate(cr, 0, 1);
  cairo_fill_preserve(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
  LinePath(cr, line, x, y + 4);
  SetColour(cr, theme.Label);
  cairo_fill(cr);
}

// The small pictures at the left of the button captions.
void PaintIcon(cairo_t* cr, int button, double cx, double cy) {
  // Icons are drawn in the current source, so the caller sets the colour first. Width, cap and
  // join stay set on cr after the return, so code that strokes later has to choose its own.
  cairo_set_line_width(cr, 1.8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  switch (button) {
    case 1:  // two arrows chasing round: reshuffle
      // The arcs start half a turn apart and span 0.72 pi each, which leaves gaps of 0.28 pi for
      // the arrowheads. Angles grow clockwise on screen because y points down.
      for (const double start : {0.15 * kPi, 1.15 * kPi}) {
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, 5.5, start, start + 0.72 * kPi);
        cairo_stroke(cr);
        // The angle where the arc ends. The tip sits there and both barbs are turned relative to
        // it, so the same code serves both arrows.
        const double a = start + 0.72 * kPi;
        const double tx = cx + 5.5 * std::cos(a), ty = cy + 5.5 * std::sin(a);
        cairo_move_to(cr, tx + 3.2 * std::cos(a - 0.3 * kPi), ty + 3.2 * std::sin(a - 0.3 * kPi));
        cairo_line_to(cr, tx, ty);
        cairo_line_to(cr, tx + 3.2 * std::cos(a - 1.1 * kPi), ty + 3.2 * std::sin(a - 1.1 * kPi));
        cairo_stroke(cr);
      }
      break;
    case 2: {  // a lamp: hint
      cairo_new_path(cr);
      // Runs from the lower left over the top to the lower right, leaving the bottom open. The
      // next line_to continues from the arc's end to form the neck.
      cairo_arc(cr, cx, cy - 1.5, 4.6, 0.8 * kPi, 2.2 * kPi);
      cairo_line_to(cr, cx + 2.2, cy + 4);
      cairo_line_to(cr, cx - 2.2, cy + 4);
      cairo_close_path(cr);
      cairo_stroke(cr);
      cairo_move_to(cr, cx - 2, cy + 6.6);
      cairo_line_to(cr, cx + 2, cy + 6.6);
      cairo_stroke(cr);
      break;
    }
    case 3:  // a hooked arrow back: undo
      cairo_new_path(cr);
      // The negative arc runs anticlockwise on screen: from the bottom by way of the right side
      // and the top to just short of the left, where the arrowhead's tip meets it.
      cairo_arc_negative(cr, cx + 0.5, cy + 1, 5, 0.5 * kPi, -0.9 * kPi);
      cairo_stroke(cr);
      cairo_move_to(cr, cx - 7.5, cy - 4.2);
      cairo_line_to(cr, cx - 4.6, cy - 1.2);
      cairo_line_to(cr, cx - 1.2, cy - 3.6);
      cairo_stroke(cr);
      break;
    case 4:  // two bars: pause
      for (const double dx : {-2.8, 2.8}) {
        RoundedBox(cr, cx + dx - 1.4, cy - 5.5, 2.8, 11, 1);
        cairo_fill(cr);
      }
      break;
    // Button 5 lands here, as does any number outside 1 to 4.
    default:  // three lines: menu
      for (const double dy : {-4.0, 0.0, 4.0}) {
        cairo_move_to(cr, cx - 5.5, cy + dy);
        cairo_line_to(cr, cx + 5.5, cy + dy);
        cairo_stroke(cr);
      }
      break;
  }
}

}  // namespace

const PanelPlaces& Places() {
  // Built on the first call and shared by all callers from then on, so the reference stays valid.
  static const PanelPlaces places;
  return places;
}

// The texts are matched to the members of Words by position alone. A member added or moved there
// needs the same change in both lists, or texts end up in the wrong places without a compile
// error. Any language number other than 1 gives English, and the leading spaces in some entries
// are part of the text.
const Words& WordsOf(int language) {
  static const Words english{"SCORE",
                             "MOVES OPEN",
                             "TILES",
                             "TIME",
                             "SHUFFLES",
                             "HINTS",
                             "LEVEL",
                             "TILE VIEW",
                             {"Shuffle", "Hint", "Undo", "Pause", "Menu"},
                             ",",
                             "Speed!",
                             "Game",
                             " paused",
                             " won!",
                             " over",
                             "Press P or click Pause to play on",
                             "Click the board to open the menu",
                             "A new record!",
                             "The time ran out",
                             "No pair was left to take"};
  static const Words german{"PUNKTE",
                            "ZÜGE OFFEN",
                            "STEINE",
                            "ZEIT",
                            "MISCHEN",
                            "TIPPS",
                            "STUFE",
                            "STEINANSICHT",
                            {"Mischen", "Tipp", "Rückgängig", "Pause", "Menü"},
                            ".",
                            "Tempo!",
                            "Spiel",
                            " pausiert",
                            " gewonnen!",
                            " verloren",
                            "Weiter mit P oder einem Klick auf „Pause“",
                            "Ein Klick aufs Spielfeld öffnet das Menü",
                            "Neuer Rekord!",
                            "Die Zeit ist abgelaufen",
                            "Kein Paar war mehr zu nehmen"};
  return language == 1 ? german : english;
}

LineMetrics Measure(const Line& line) {
  // A layout needs a cairo context even if nothing is drawn; one pixel is enough, since text is
  // not limited by the surface when it is measured.
  art::Canvas scratch(1, 1);
  LayoutPtr layout = MakeLayout(scratch.Cr(), line);
  PangoRectangle ink, logical;
  pango_layout_get_extents(layout.get(), &ink, &logical);
  const double scale = PANGO_SCALE;
  // The logical box is used, not the ink, so advance and ascent do not depend on how far the
  // particular glyphs reach. Pango counts in units of 1/1024 pixel.
  return {logical.width / scale, pango_layout_get_baseline(layout.get()) / scale,
          logical.height / scale};
}

void LinePath(cairo_t* cr, const Line& line, double x, double baseline) {
  LayoutPtr layout = MakeLayout(cr, line);
  // Pango places a layout by its top left corner, so the ascent is taken off: a baseline at 20
  // with an ascent of 15 puts the top at 5. The outline is added to the current path, so callers
  // clear that first to avoid filling leftovers with it.
  cairo_move_to(cr, x, baseline - pango_layout_get_baseline(layout.get()) / double(PANGO_SCALE));
  pango_cairo_layout_path(cr, layout.get());
}

void RoundedBox(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Without a new sub-path, the first arc would be joined by a line to wherever the path stood
  // before. The arcs then go clockwise from the top right, and cairo draws the straight sides
  // between them. r should be at most half of the shorter side, or the corners overlap.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
  cairo_close_path(cr);
}

void CopyArea(const art::Canvas& src, art::Canvas& dst, int x, int y) {
  cairo_t* cr = dst.Cr();
  cairo_save(cr);
  // SOURCE replaces the destination's pixels, alpha included, instead of blending over them. The
  // size of dst decides how much is copied, and any part that lies outside src becomes
  // transparent.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  // The shift by (-x, -y) brings the source's pixel (x, y) to the destination's (0, 0).
  cairo_set_source_surface(cr, src.Surface(), -x, -y);
  cairo_paint(cr);
  cairo_restore(cr);
}

void PaintBackground(art::Canvas& canvas, const Theme& theme) {
  // The order matters: the play field fills the whole canvas and would wipe out a panel painted
  // before it.
  PaintPlayField(canvas, theme);
  PaintPanel(canvas, theme);
}

void PaintCaptions(art::Canvas& canvas, const Theme& theme, const Words& words) {
  cairo_t* cr = canvas.Cr();
  const PanelPlaces& p = Places();
  PaintCaption(cr, theme, CaptionLine(words.Score), p.ScoreTray.L + 2, p.ScoreLabelY);
  // The tiles' caption ends at its tray's right edge, which leaves the longer moves' caption
  // the room up to it.
  const Line tiles = CaptionLine(words.Tiles);
  const double tilesLeft = p.TilesTray.R() - 2 - Measure(tiles).Advance;
  PaintCaption(cr, theme, tiles, tilesLeft, p.PairLabelY);
  const double movesLeft = p.MovesTray.L + 2;
  // Keeps 5 pixels free before the tiles' caption. If that is 30 wide, it starts at 112 - 30 = 82,
  // and the moves' caption, starting at 12, may take 82 - 5 - 12 = 65.
  PaintCaption(cr, theme, Fitted(CaptionLine(words.Moves), tilesLeft - 5 - movesLeft), movesLeft,
               p.PairLabelY);
  PaintCaption(cr, theme, CaptionLine(words.Time), p.TimeTray.L + 2, p.TimeLabelY);
  PaintCaption(cr, theme, CaptionLine(words.Shuffles), p.ShuffleTray.L + 2, p.ShuffleLabelY);
  PaintCaption(cr, theme, CaptionLine(words.Hints), p.HintTray.L + 2, p.HintLabelY);
  // This caption stands left of its tray, not above it, so it takes its left edge from the shuffle
  // tray and its height from the middle of the level tray: 266 + 28 / 2 = 280.
  PaintCaption(cr, theme, CaptionLine(words.Level), p.ShuffleTray.L + 2, p.LevelLabelY);
  // The room is 118 - 10 = 108 from a start at 12, so the caption ends at 120 at the latest,
  // inside the panel's 124.
  PaintCaption(cr, theme, Fitted(CaptionLine(words.TileView), p.SlotWell.R() - p.ScoreTray.L),
               p.ScoreTray.L + 2, p.TileViewLabelY);
}

void PaintButton(art::Canvas& canvas, const Theme& theme, int button, const std::string& caption,
                 ButtonState state, double x, double y) {
  cairo_t* cr = canvas.Cr();
  const PanelPlaces& p = Places();
  const double w = p.ButtonW, h = p.ButtonH;
  const bool hover = state == ButtonState::Hover, pressed = state == ButtonState::Pressed;
  const Rgb face = hover     ? Shade(theme.Button, 0.16)
                   : pressed ? Shade(theme.Button, -0.38)
                             : theme.Button;
  // Drop shadow, then the body: raised when up, sunk when pressed.
  if (!pressed) {
    // The shadow is see-through and the corners are left open, so the canvas must already hold the
    // panel at this place. The shadow reaches 1.5 pixels below the body.
    RoundedBox(cr, x + 0.5, y + 1.5, w - 1, h - 1, 6);
    SetColour(cr, {0, 0, 0}, 0.35);
    cairo_fill(cr);
  }
  RoundedBox(cr, x + 0.5, y + 0.5, w - 1, h - 1.5, 6);
  // Lighter at the top and darker at the bottom looks raised; for a pressed button the two are
  // swapped.
  art::SetLinearGradient(cr, 0, y, Shade(face, pressed ? -0.12 : 0.16), 0, y + h,
                         Shade(face, pressed ? 0.06 : -0.14));
  // The path is kept, so that the rim is stroked along the very edge that was filled.
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, hover ? 1.6 : 1.0);
  SetColour(cr, hover ? Shade(theme.Accent, 0.25) : Shade(face, -0.55), hover ? 0.95 : 1.0);
  cairo_stroke(cr);
  // The light catches the top edge of a raised button.
  cairo_set_line_width(cr, 1);
  // On a pressed button the light line moves to the bottom edge, 25.5 pixels down for a height of
  // 28.
  cairo_move_to(cr, x + 6, y + (pressed ? h - 2.5 : 1.5));
  cairo_line_to(cr, x + w - 6, y + (pressed ? h - 2.5 : 1.5));
  SetColour(cr, {1, 1, 1}, pressed ? 0.08 : 0.28);
  cairo_stroke(cr);
  // Icon and caption move one pixel right and down with a pressed button.
  const double shift = pressed ? 1 : 0;
  if (pressed) {  // sunk: a shadow inside the top edge
    cairo_save(cr);
    RoundedBox(cr, x + 0.5, y + 0.5, w - 1, h - 1.5, 6);
    cairo_clip(cr);
    cairo_set_line_width(cr, 5);
    // This box is wider than the body and ends below it, so the clip removes most of the 5-pixel
    // stroke: about 2.5 pixels remain along the top, 1 at the sides and nothing at the bottom.
    RoundedBox(cr, x - 1, y + 0.5, w + 2, h + 3, 7);
    SetColour(cr, {0, 0, 0}, 0.35);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  const Rgb ink = hover ? Shade(theme.Ink, 0.35) : pressed ? Shade(theme.Accent, 0.45) : theme.Ink;
  SetColour(cr, ink);
  PaintIcon(cr, button, x + 15 + shift, y + h / 2 + shift - 0.5);
  // Right of the icon; a caption too long for it ("Rückgängig") is set smaller, never cut.
  const Line line = Fitted({caption, {"Linux Biolinum O", 14, true}}, w - 34);
  const LineMetrics m = Measure(line);
  cairo_new_path(cr);
  // The caption is centred in the 72 pixels that start 28 from the left. Fitted allows it at most
  // 104 - 34 = 70, so at least 1 pixel stays free on both sides.
  LinePath(cr, line, x + 28 + (w - 32 - m.Advance) / 2 + shift, y + h / 2 + 5 + shift);
  cairo_fill(cr);
}

void PaintIndicator(cairo_t* cr, const Theme& theme, int k, double x, double y) {
  const PanelPlaces& p = Places();
  const double w = p.CellW, h = p.CellH, cx = x + w / 2, cy = y + h / 2;
  // The whole cell is filled with the opaque tray colour first, so it covers whatever was there
  // and blends into the flat inside of a tray.
  cairo_rectangle(cr, x, y, w, h);
  SetColour(cr, theme.Tray);
  cairo_fill(cr);
  if (k <= 1) {  // an allowance left (a lit gem) or used (an empty socket)
    cairo_arc(cr, cx, cy, 7, 0, 2 * kPi);
    if (k == 0) {
      // The inner circle sits up and to the left of the gem's centre, which places the highlight
      // as if lit from there.
      cairo_pattern_t* g = cairo_pattern_create_radial(cx - 2, cy - 2.5, 0.5, cx, cy, 7);
      const Rgb hi = Shade(theme.Accent, 0.7), lo = Shade(theme.Accent, -0.35);
      cairo_pattern_add_color_stop_rgb(g, 0, hi.R, hi.G, hi.B);
      cairo_pattern_add_color_stop_rgb(g, 1, lo.R, lo.G, lo.B);
      cairo_set_source(cr, g);
      cairo_fill_preserve(cr);
      cairo_pattern_destroy(g);
      // Sets the colour of the outline; the path kept by fill_preserve is stroked after the
      // branches join.
      SetColour(cr, {0, 0, 0}, 0.5);
    } else {
      SetColour(cr, Shade(theme.Tray, -0.35));
      cairo_fill_preserve(cr);
      SetColour(cr, Shade(theme.Tray, 0.28));
    }
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    return;
  }
  if (k == 2) {  // unlimited
    const Line line{"\u221E", {"DejaVu Sans", 21, true}};
    const LineMetrics m = Measure(line);
    cairo_new_path(cr);
    LinePath(cr, line, cx - m.Advance / 2, cy + 7);
    SetColour(cr, Shade(theme.Accent, 0.35));
    cairo_fill(cr);
    return;
  }
  // Levels: one, two or three rising bars; sum-of-ten games in gold with a small 10.
  const int level = (k - 3) % 3;
  const bool sumTen = k >= 6;
  const Rgb lit = sumTen ? art::Hex(0xF0C45A) : Shade(theme.Accent, 0.2);
  // The bars move 7 pixels right to make room for the 10; the last one then ends at 14 + 11 + 4 =
  // 29, just inside the 30-pixel cell.
  const double left = sumTen ? x + 14 : x + 7;
  for (int bar = 0; bar < 3; ++bar) {
    const double bh = 6 + 4 * bar;
    // The bars are 6, 10 and 14 high and share a foot 3 pixels above the cell's bottom edge, so y
    // is counted back from there.
    RoundedBox(cr, left + bar * 5.5, y + h - 3 - bh, 4, bh, 1);
    // Bars above the level are still drawn, a little lighter than the tray, so the full scale
    // remains visible.
    SetColour(cr, bar <= level ? lit : Shade(theme.Tray, 0.22));
    cairo_fill(cr);
  }
  if (sumTen) {
    const Line ten{"10", {"Linux Biolinum O", 11, true}};
    cairo_new_path(cr);
    LinePath(cr, ten, x + 2, y + h - 4);
    SetColour(cr, lit);
    cairo_fill(cr);
  }
}

void PaintTimeBarSegment(cairo_t* cr, const Theme& theme, int segment, double x, double y) {
  const PanelPlaces& p = Places();
  const double w = p.TimeBarW, h = p.TimeBarH;
  // Any segment other than 0 and 1 is drawn as empty.
  const Rgb fill = segment == 0   ? theme.Accent
                   : segment == 1 ? art::Hex(0xE0553A)
                                  : Shade(theme.Tray, -0.3);
  // The full area is filled dark and the inside painted over it one pixel in, which leaves a frame
  // of 1 pixel on all sides.
  cairo_rectangle(cr, x, y, w, h);
  SetColour(cr, Shade(theme.Tray, -0.5));
  cairo_fill(cr);
  cairo_rectangle(cr, x + 1, y + 1, w - 2, h - 2);
  // The empty segment gets no lighter top, so it looks like a hollow groove and not like a filled
  // bar in a dark colour.
  art::SetLinearGradient(cr, 0, y + 1, Shade(fill, segment == 2 ? 0.0 : 0.35), 0, y + h - 1,
                         Shade(fill, -0.25));
  cairo_fill(cr);
}

}  // namespace boardart
