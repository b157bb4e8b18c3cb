// The start pictures with the game's name over a fan of drawn tiles, the parchment backgrounds
// of the menu pages, the preview background and the board previews.
#include "tools/art/board_pictures.h"

#include <cmath>
#include <tuple>

namespace boardart {
namespace {

using art::Hex;
using art::Rgb;
using art::SetColour;
using art::Shade;

constexpr double kPi = 3.14159265358979323846;

// PaintFace draws these, and its switch has no default case: a value added here without a case
// there leaves the tile's face blank.
enum class Face { Dots5, Bamboo3, Flower, Dot1, Dots2 };

// Paints three discs over one another, so each later one leaves a band of the one before: with r =
// 10 the ring colour shows from 10 in to 6.2, cream from 6.2 to 3.2, and ring colour again in the
// middle.
void Dot(cairo_t* cr, double cx, double cy, double r, const Rgb& ring) {
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  SetColour(cr, ring);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r * 0.62, 0, 2 * kPi);
  SetColour(cr, Hex(0xf7f1e1));
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r * 0.32, 0, 2 * kPi);
  SetColour(cr, ring);
  cairo_fill(cr);
}

void Stick(cairo_t* cr, double cx, double top, double bottom, double w) {
  // A corner radius of half the width makes both ends fully round. The gradient runs across the
  // stick, which gives it a lit left side.
  RoundedBox(cr, cx - w / 2, top, w, bottom - top, w / 2);
  art::SetLinearGradient(cr, cx - w / 2, 0, Hex(0x2f8a4c), cx + w / 2, 0, Hex(0x155c2e));
  cairo_fill(cr);
  // Each t is a fraction of the stick's length; 0.5 puts one dark band at the middle, half a pixel
  // wider than the stick on both sides.
  for (const double t : {0.5}) {
    cairo_rectangle(cr, cx - w / 2 - 0.5, top + (bottom - top) * t - 1, w + 1, 2);
    SetColour(cr, Hex(0x0f4322));
    cairo_fill(cr);
  }
}

// A face in the unit square scaled to (x, y, s).
void PaintFace(cairo_t* cr, Face face, double x, double y, double w, double h) {
  // Radii are taken from the shorter side u, so circles stay round in a box that is not square,
  // while positions use w and h and spread over the whole box.
  const double cx = x + w / 2, cy = y + h / 2, u = std::min(w, h);
  const Rgb red = Hex(0xb52a2a), blue = Hex(0x1f4f9c), green = Hex(0x23824a);
  switch (face) {
    case Face::Dots5:
      // Offsets are fractions of the box from its centre. Only the first entry spells out
      // std::tuple; it fixes the element type that the other braces are converted to.
      for (const auto& [dx, dy, c] : {std::tuple{-0.25, -0.25, blue},
                                      {0.25, -0.25, green},
                                      {0.0, 0.0, red},
                                      {-0.25, 0.25, green},
                                      {0.25, 0.25, blue}}) {
        Dot(cr, cx + dx * w, cy + dy * h, u * 0.14, c);
      }
      break;
    case Face::Dots2:
      Dot(cr, cx, cy - 0.22 * h, u * 0.18, green);
      Dot(cr, cx, cy + 0.22 * h, u * 0.18, blue);
      break;
    case Face::Dot1: {
      Dot(cr, cx, cy, u * 0.36, blue);
      // Eight red beads, 45 degrees apart, sit at 0.24 u. The cream disc of the big dot ends at
      // 0.36 * 0.62 = 0.223 u, so the beads straddle the inner edge of its blue ring.
      for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4;
        cairo_arc(cr, cx + std::cos(a) * u * 0.24, cy + std::sin(a) * u * 0.24, u * 0.035, 0,
                  2 * kPi);
        SetColour(cr, red);
        cairo_fill(cr);
      }
      break;
    }
    case Face::Bamboo3:
      Stick(cr, cx, y + 0.14 * h, y + 0.46 * h, u * 0.13);
      Stick(cr, cx - 0.2 * w, y + 0.54 * h, y + 0.86 * h, u * 0.13);
      Stick(cr, cx + 0.2 * w, y + 0.54 * h, y + 0.86 * h, u * 0.13);
      break;
    case Face::Flower:
      for (int i = 0; i < 5; ++i) {
        // The first petal points straight up, since y grows downwards, and the others follow at
        // steps of 72 degrees.
        const double a = -kPi / 2 + i * 2 * kPi / 5;
        cairo_save(cr);
        cairo_translate(cr, cx + std::cos(a) * u * 0.17, cy - 0.05 * h + std::sin(a) * u * 0.17);
        cairo_rotate(cr, a);
        // The squeeze acts across the turned x axis, so each petal is an ellipse with its long
        // side along its spoke. The path outlives cairo_restore, which brings back only the matrix
        // and the other drawing state, so it can be filled afterwards.
        cairo_scale(cr, 1.0, 0.62);
        cairo_arc(cr, 0, 0, u * 0.17, 0, 2 * kPi);
        cairo_restore(cr);
        SetColour(cr, Hex(0xd9577a));
        cairo_fill(cr);
      }
      cairo_arc(cr, cx, cy - 0.05 * h, u * 0.08, 0, 2 * kPi);
      SetColour(cr, Hex(0xe8b83c));
      cairo_fill(cr);
      cairo_move_to(cr, cx, cy + 0.12 * h);
      cairo_curve_to(cr, cx - 0.05 * w, cy + 0.25 * h, cx + 0.08 * w, cy + 0.32 * h, cx,
                     cy + 0.42 * h);
      cairo_set_line_width(cr, u * 0.04);
      SetColour(cr, green);
      cairo_stroke(cr);
      break;
  }
}

// A tile standing on the table: a soft shadow, its jade body seen at the left and bottom, the
// ivory face with a rim.
void PaintTile(cairo_t* cr, double x, double y, double w, double h, Face face) {
  // (x, y, w, h) is the ivory face alone: the body sticks out by d to the left and below, and the
  // shadow further still, so callers must leave room there.
  const double d = w * 0.13, r = w * 0.12;
  // Three faint boxes of growing size make the soft edge: where all three overlap the black adds
  // up to 1 - 0.9³ = 0.27, and at the rim only one of them counts.
  for (int i = 3; i >= 1; --i) {
    RoundedBox(cr, x - d - i * 1.5, y + d + i * 1.5, w + i, h + i, r + i);
    SetColour(cr, {0, 0, 0}, 0.10);
    cairo_fill(cr);
  }
  RoundedBox(cr, x - d, y + d, w, h, r);
  art::SetLinearGradient(cr, x - d, 0, Hex(0x1f6b55), x, 0, Hex(0x2e8c6f));
  cairo_fill(cr);
  // An ivory layer at 0.45 of the depth hides part of the jade, so the tile shows a band of ivory
  // above a band of jade.
  RoundedBox(cr, x - d * 0.45, y + d * 0.45, w, h, r);
  SetColour(cr, Hex(0xe9dfc4));
  cairo_fill(cr);
  RoundedBox(cr, x, y, w, h, r);
  art::SetLinearGradient(cr, x, y, Hex(0xfffaf0), x + w, y + h, Hex(0xeee3c8));
  // The path is kept so that the rim is stroked along the very edge that was filled.
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  SetColour(cr, Hex(0x9c8d6c), 0.8);
  cairo_stroke(cr);
  PaintFace(cr, face, x + w * 0.1, y + h * 0.08, w * 0.8, h * 0.84);
}

void PaintVignette(cairo_t* cr, double w, double h, double strength) {
  cairo_pattern_t* v = cairo_pattern_create_radial(w / 2, h / 2, std::min(w, h) * 0.3, w / 2, h / 2,
                                                   std::hypot(w, h) * 0.6);
  cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0, strength);
  cairo_set_source(cr, v);
  cairo_paint(cr);
  cairo_pattern_destroy(v);
}

// Only lays the path, after dropping any left over; the caller sets the colour and strokes or
// fills it. The same text can thus serve as shadow, rim and fill.
void PaintCentredLine(cairo_t* cr, const Line& line, double cx, double baseline) {
  cairo_new_path(cr);
  LinePath(cr, line, cx - Measure(line).Advance / 2, baseline);
}

// Language 1 gives the German captions, every other number the English ones. The layers go on from
// back to front: ground, glow, grain, tiles, title, captions, vignette, frame.
TBitmap32 StartPicture(const Theme& theme, int language) {
  constexpr int w = 480, h = 320;
  art::Canvas canvas(w, h);
  cairo_t* cr = canvas.Cr();
  art::SetLinearGradient(cr, 0, 0, Shade(theme.Top, 0.08), 0, h, theme.Bottom);
  cairo_paint(cr);
  cairo_pattern_t* glow = cairo_pattern_create_radial(w / 2.0, 118, 10, w / 2.0, 118, 230);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.9, 0.7, 0.22);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.9, 0.7, 0);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
  art::AddGrain(canvas, 0.05, 3, theme.Seed);
  // A fan of four tiles.
  const Face faces[4] = {Face::Bamboo3, Face::Dots5, Face::Flower, Face::Dot1};
  for (int i = 0; i < 4; ++i) {
    const double angle = (i - 1.5) * 0.16;
    cairo_save(cr);
    // Counted from the middle of the fan the tiles stand at -1.5, -0.5, 0.5 and 1.5: the first is
    // 93 to the left, 13.5 lower and turned by -0.24 radians, so the outer tiles sink and lean
    // outwards.
    cairo_translate(cr, w / 2.0 + (i - 1.5) * 62, 128 + std::abs(i - 1.5) * 9);
    cairo_rotate(cr, angle);
    // The origin is the middle of the tile's lower edge (half of 52 across, all of 70 up), so each
    // tile turns about its foot.
    PaintTile(cr, -26, -70, 52, 70, faces[i]);
    cairo_restore(cr);
  }
  const Line title{"Tessaline", {"Linux Libertine O", 66, true}};
  PaintCentredLine(cr, title, w / 2.0 + 2, 222 + 3);
  cairo_set_line_width(cr, 8);
  SetColour(cr, {0, 0, 0}, 0.25);
  cairo_stroke(cr);
  PaintCentredLine(cr, title, w / 2.0, 222);
  cairo_set_line_width(cr, 3);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColour(cr, theme.Outline);
  // The fill that follows covers the inner half of this 3-pixel stroke and leaves a rim of 1.5
  // pixels outside the letters.
  cairo_stroke_preserve(cr);
  art::SetLinearGradient(cr, 0, 176, theme.WordTop, 0, 224, theme.WordBottom);
  cairo_fill(cr);
  const bool german = language == 1;
  SetColour(cr, theme.Label);
  PaintCentredLine(
      cr, {german ? "Mahjong-Solitär" : "Mahjong Solitaire", {"Linux Biolinum O", 19, false}},
      w / 2.0, 256);
  cairo_fill(cr);
  SetColour(cr, theme.Label, 0.7);
  PaintCentredLine(cr, {german ? "Wird geladen …" : "Loading …", {"Linux Biolinum O", 13, false}},
                   w / 2.0, 298);
  cairo_fill(cr);
  PaintVignette(cr, w, h, 0.45);
  // The half-pixel inset centres the 1-pixel line on whole pixels, which keeps it sharp. Coming
  // after the vignette, the frame is not darkened by it.
  cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
  cairo_set_line_width(cr, 1);
  SetColour(cr, theme.WordBottom, 0.5);
  cairo_stroke(cr);
  return canvas.ToBitmap();
}

// Deep jade under the skin's light captions, a gold hairline frame and a faint tile in one
// corner: quiet enough for any controls placed on it.
TBitmap32 MenuBackground(const MenuPicture& page, std::uint32_t seed, Face ornament) {
  art::Canvas canvas(page.Width, page.Height);
  cairo_t* cr = canvas.Cr();
  const double w = page.Width, h = page.Height;
  art::SetLinearGradient(cr, 0, 0, Hex(0x2a5a51), w * 0.25, h, Hex(0x12302b));
  cairo_paint(cr);
  cairo_pattern_t* glow = cairo_pattern_create_radial(w * 0.35, h * 0.2, 10, w * 0.35, h * 0.2, w);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 0.9, 0.07);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 0.9, 0);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
  art::AddGrain(canvas, 0.06, 2.5, seed);
  art::AddGrain(canvas, 0.08, 70, seed + 1);
  cairo_save(cr);
  // The tile is built at full strength in a group and then laid down as one picture at 10 percent.
  // Fading each layer by itself would let the shadow and body show through the face.
  cairo_push_group(cr);
  const double tw = 54, th = 72;
  cairo_translate(cr, w - tw - 24, h - th - 20);
  cairo_rotate(cr, 0.12);
  PaintTile(cr, 0, 0, tw, th, ornament);
  // Popping the group also undoes the translation and rotation made since the push, so the
  // finished tile is painted in page coordinates.
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, 0.10);
  cairo_restore(cr);
  PaintVignette(cr, w, h, 0.30);
  cairo_set_line_width(cr, 1);
  RoundedBox(cr, 5.5, 5.5, w - 11, h - 11, 6);
  SetColour(cr, Hex(0xd4ae5c), 0.55);
  cairo_stroke(cr);
  RoundedBox(cr, 8.5, 8.5, w - 17, h - 17, 4);
  SetColour(cr, Hex(0xd4ae5c), 0.22);
  cairo_stroke(cr);
  return canvas.ToBitmap();
}

// A quiet felt for the layout and tile-set previews.
TBitmap32 PreviewBackground() {
  art::Canvas canvas(kPreviewW, kPreviewH);
  cairo_t* cr = canvas.Cr();
  art::SetLinearGradient(cr, 0, 0, Hex(0x2f5a50), 0, kPreviewH, Hex(0x173530));
  cairo_paint(cr);
  art::AddGrain(canvas, 0.06, 2, 5);
  PaintVignette(cr, kPreviewW, kPreviewH, 0.35);
  cairo_rectangle(cr, 0.5, 0.5, kPreviewW - 1, kPreviewH - 1);
  cairo_set_line_width(cr, 1);
  SetColour(cr, {0, 0, 0}, 0.5);
  cairo_stroke(cr);
  return canvas.ToBitmap();
}

}  // namespace

// Built on the first call and kept for the whole run, so the reference stays valid. The order
// counts: WritePictures derives each page's seed and ornament from its position, and an entry put
// in the middle changes the pictures after it.
const std::vector<MenuPicture>& MenuPictures() {
  static const std::vector<MenuPicture> pictures{
      {"DEFAULT.Q7G", 473, 345}, {"Main.Q7G", 473, 345}, {"NewGame.Q7G", 620, 440},
      {"Options.Q7G", 620, 440}, {"Info.Q7G", 600, 440}, {"Assist.Q7G", 400, 220},
      {"Name.Q7G", 473, 345},    {"Quit.Q7G", 400, 220}, {"Help.Q7G", 560, 400}};
  return pictures;
}

TBitmap32 BoardPreview(const art::Canvas& background) {
  const Box play = Places().PlayArea;
  const double scale = 2.5;
  art::Canvas preview(kPreviewW, kPreviewH);
  cairo_t* cr = preview.Cr();
  cairo_scale(cr, 1 / scale, 1 / scale);
  // The box shows 260 * 2.5 = 650 by 194 * 2.5 = 485 scene pixels. That window is centred across
  // the play area, but down the height of the whole scene.
  const double x = play.L + (play.W - kPreviewW * scale) / 2, y = (kSceneH - kPreviewH * scale) / 2;
  cairo_set_source_surface(cr, background.Surface(), -x, -y);
  // The filter belongs to the source pattern, so it has to be set after cairo_set_source_surface,
  // which installs a new one.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
  cairo_paint(cr);
  return preview.ToBitmap();
}

void WritePictures(const art::SourceTree& tree, const Theme& theme) {
  tree.Write("Graphics/Preview.Q7G", JpegBytes(PreviewBackground(), 92));
  tree.Write("Splash/Start.Q7G", JpegBytes(StartPicture(theme, 0), 93));
  tree.Write("Splash/Start-l1.Q7G", JpegBytes(StartPicture(theme, 1), 93));
  const Face ornaments[] = {Face::Dot1, Face::Dots5, Face::Bamboo3, Face::Flower, Face::Dots2};
  std::uint32_t seed = 300;
  for (const MenuPicture& page : MenuPictures()) {
    // Seed 300 gives the first page Dot1, 301 gives Dots5, and 305 starts the round again. The
    // face is picked in a statement of its own because the order of arguments in a call is open,
    // and seed++ stands in the next one.
    const Face face = ornaments[seed % 5];
    tree.Write("Menu/" + page.File, JpegBytes(MenuBackground(page, seed++, face), 92));
  }
}

}  // namespace boardart
