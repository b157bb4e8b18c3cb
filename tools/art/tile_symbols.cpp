// The 42 tile symbols: dots, bamboo and characters of nine numbers, winds, dragons, flowers and
// seasons, drawn with cairo into one face cell.
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/art/tile_art.h"

namespace art {

namespace {

// Draws one tile symbol per call on a caller's cairo context, in the coordinates of a single face
// cell. DrawSymbol takes a face number from 1 to 42, puts the corner index and marker down at full
// size, then shrinks the coordinate system where needed and lets DrawArt choose the motif. The
// motifs build paths with Circle, Ellipse and Leaf and paint them with Fill or Stroke, which use
// up the current path, so later shapes cover earlier ones. Colours come from the theme, and its
// mode switches fonts, outlines and palette. RequireCjkFonts should run before any drawing, since
// the drawing calls do not check the fonts.
constexpr double kPi = std::numbers::pi;
constexpr double kCentreX = kFaceW / 2.0, kCentreY = kFaceH / 2.0;

const char* const kCjkSerif = "Noto Serif CJK SC";
const char* const kCjkSans = "Noto Sans CJK SC";

struct Point {
  double X, Y;
};

// Paints whatever path is pending and clears it, so several shapes added before one Fill share a
// colour, and nothing may be left over from an earlier shape.
void Fill(cairo_t* cr, const Rgb& c, double alpha = 1) {
  SetColour(cr, c, alpha);
  cairo_fill(cr);
}

// The new sub-path keeps cairo from drawing a line from the current point to the start of the arc;
// that lets callers gather several circles in one path.
void Circle(cairo_t* cr, double x, double y, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
}

// Adds a unit circle under a scaled and rotated matrix. Cairo's restore brings back the matrix but
// keeps the path, so the caller fills or strokes the ellipse afterwards with an undistorted pen.
// The angle turns the rx axis, clockwise on screen because y grows downwards.
void Ellipse(cairo_t* cr, double x, double y, double rx, double ry, double angle) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  cairo_scale(cr, rx, ry);
  Circle(cr, 0, 0, 1);
  cairo_restore(cr);
}

// Clears the path like Fill. The round cap and join stay set on the context afterwards, so code
// that wants other ends must set them itself.
void Stroke(cairo_t* cr, const Rgb& c, double width) {
  SetColour(cr, c);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// The honours carry a corner index in every set, the dragons one sign for the whole family.
bool HasIndex(const TileTheme& theme, int face) {
  // Faces 1 to 27 are the three suits of nine, so 28 is the first face beyond them; winds,
  // dragons, flowers and seasons all pass this test.
  return theme.Mode != SymbolMode::Traditional || face >= 28;
}

// Faces with a corner index draw their art smaller and lower, clear of the index; the heavy
// index of the bold sets needs more room.
void MakeRoomForIndex(cairo_t* cr, const TileTheme& theme) {
  const bool bold = theme.Mode == SymbolMode::Bold;
  // Points go through these calls from last to first: the face centre moves to the origin, the art
  // is scaled there, then it is set down at its new centre. Outside the bold sets a point 10 units
  // below the centre ends at 30.5 + 10 * 0.8 = 38.5.
  cairo_translate(cr, kCentreX + (bold ? 2 : 0), bold ? 31.5 : 30.5);
  cairo_scale(cr, bold ? 0.74 : 0.8, bold ? 0.74 : 0.8);
  cairo_translate(cr, -kCentreX, -kCentreY);
}

// ---- Dots ----

void Dot(cairo_t* cr, const TileTheme& theme, double x, double y, double r, const Rgb& c) {
  // The rings are full discs painted from the largest to the smallest, each covering the middle of
  // the one before, so the order of the fills makes the picture.
  const Rgb paper = theme.FaceLight;
  if (theme.Mode == SymbolMode::Bold) {
    Circle(cr, x, y, r);
    Fill(cr, theme.Ink);
    Circle(cr, x, y, r * 0.52);
    Fill(cr, paper);
    Circle(cr, x, y, r * 0.26);
    Fill(cr, theme.Ink);
    return;
  }
  Circle(cr, x, y, r);
  Fill(cr, Shade(c, -0.25));
  Circle(cr, x, y, r * 0.86);
  Fill(cr, c);
  Circle(cr, x, y, r * 0.6);
  Fill(cr, paper);
  Circle(cr, x, y, r * 0.44);
  Fill(cr, theme.Mode == SymbolMode::ClearSuits ? c : Shade(c, -0.1));
  Circle(cr, x, y, r * 0.16);
  Fill(cr, paper);
  // A glint on the upper left of the ring.
  cairo_new_path(cr);
  // The radius 0.73 is the middle of the coloured ring, which runs from 0.6 to 0.86. The width has
  // a floor of 0.8: a dot of radius 5.2 would get only 0.62, while one of radius 9 gets 1.08.
  cairo_arc(cr, x, y, r * 0.73, kPi * 1.05, kPi * 1.45);
  Stroke(cr, Shade(c, 0.55), std::max(0.8, r * 0.12));
}

struct DotPlace {
  double X, Y;
  int Colour;  // 0 blue, 1 green, 2 red
};

// The single dot is built from the outside in. Petals sit 7.6 from the centre and are 3.6 long
// each way, so they span 4 to 11.2: inside the paper disc of radius 12.5, with their inner ends
// hidden under the central Dot of radius 5.2.
void BigDot(cairo_t* cr, const TileTheme& theme) {
  const double r = 14.5;
  const Rgb outer = theme.Mode == SymbolMode::Bold ? theme.Ink : theme.Blue;
  Circle(cr, kCentreX, kCentreY, r);
  Fill(cr, outer);
  Circle(cr, kCentreX, kCentreY, r - 2);
  Fill(cr, theme.FaceLight);
  // A ring of petals around a red heart.
  const Rgb petal = theme.Mode == SymbolMode::Bold ? theme.Ink : theme.Green;
  for (int i = 0; i < 8; ++i) {
    const double a = i * kPi / 4;
    // Passing the same angle for place and rotation points the long axis of each petal outwards.
    Ellipse(cr, kCentreX + std::cos(a) * 7.6, kCentreY + std::sin(a) * 7.6, 3.6, 2, a);
    Fill(cr, petal);
  }
  Dot(cr, theme, kCentreX, kCentreY, 5.2, theme.Mode == SymbolMode::Bold ? theme.Ink : theme.Red);
}

void DrawDots(cairo_t* cr, int n, const TileTheme& theme) {
  // Indexed directly by the number on the tile; slots 0 and 1 stay empty because one dot goes to
  // BigDot. The table is built once and shared by all themes, so it stores a colour index and not
  // a colour.
  static const std::vector<DotPlace> kPlaces[10] = {
      {},
      {},
      {{20, 14.5, 1}, {20, 37.5, 0}},
      {{10.5, 11, 0}, {20, 26, 2}, {29.5, 41, 1}},
      {{12.5, 15, 0}, {27.5, 15, 1}, {12.5, 37, 1}, {27.5, 37, 0}},
      {{11.5, 13, 0}, {28.5, 13, 1}, {20, 26, 2}, {11.5, 39, 1}, {28.5, 39, 0}},
      {{13, 11, 1}, {27, 11, 1}, {13, 26, 2}, {27, 26, 2}, {13, 41, 2}, {27, 41, 2}},
      {{10, 8.5, 1},
       {20, 13, 1},
       {30, 17.5, 1},
       {13.5, 30, 2},
       {26.5, 30, 2},
       {13.5, 42, 2},
       {26.5, 42, 2}},
      {{13, 9, 0},
       {27, 9, 0},
       {13, 20.3, 0},
       {27, 20.3, 0},
       {13, 31.7, 0},
       {27, 31.7, 0},
       {13, 43, 0},
       {27, 43, 0}},
      {{10, 11, 0},
       {20, 11, 0},
       {30, 11, 0},
       {10, 26, 2},
       {20, 26, 2},
       {30, 26, 2},
       {10, 41, 1},
       {20, 41, 1},
       {30, 41, 1}},
  };
  // Radius for each number, in step with kPlaces: a change to the spacing there usually needs a
  // change here too.
  static constexpr double kRadius[10] = {0, 0, 9, 7.4, 7.2, 6.4, 6.6, 5.4, 5.2, 5.2};
  if (n == 1) {
    BigDot(cr, theme);
    return;
  }
  // The order must match the Colour codes in DotPlace.
  const Rgb colours[3] = {theme.Blue, theme.Green, theme.Red};
  for (const DotPlace& p : kPlaces[n]) {
    // The clear set draws every dot of these numbers in blue, so the suit does not depend on
    // telling the three colours apart.
    const Rgb c = theme.Mode == SymbolMode::ClearSuits ? theme.Blue : colours[p.Colour];
    Dot(cr, theme, p.X, p.Y, kRadius[n], c);
  }
}

// ---- Bamboo ----

void Stick(cairo_t* cr, const TileTheme& theme, double x, double y, double length, double angle,
           const Rgb& c) {
  // The limit of 16 separates the two lengths DrawBamboo uses: sticks of 19 are 5.4 wide and those
  // of 13.4 are 4.6, each 1.2 wider in the bold sets.
  const double w = (length > 16 ? 5.4 : 4.6) + (theme.Mode == SymbolMode::Bold ? 1.2 : 0);
  cairo_save(cr);
  // From here the stick is upright around its own middle, with y running from top to -top; the
  // rotation tilts its shading, stripes and nodes along with it.
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  const double top = -length / 2;
  RoundedRect(cr, -w / 2, top, w, length, w / 2.2);
  if (theme.Mode == SymbolMode::Bold) {
    Fill(cr, theme.Ink);
  } else {
    // The gradient runs across the width, with the light stop a little left of the middle, which
    // makes the stick look round.
    cairo_pattern_t* body = cairo_pattern_create_linear(-w / 2, 0, w / 2, 0);
    const Rgb edge = Shade(c, -0.35), mid = Shade(c, 0.25);
    cairo_pattern_add_color_stop_rgb(body, 0, edge.R, edge.G, edge.B);
    cairo_pattern_add_color_stop_rgb(body, 0.4, mid.R, mid.G, mid.B);
    cairo_pattern_add_color_stop_rgb(body, 1, edge.R, edge.G, edge.B);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this only gives up ours; without it
    // each stick would leak one.
    cairo_pattern_destroy(body);
  }
  if (theme.Mode == SymbolMode::ClearSuits) {
    // Diagonal stripes: bamboo reads as striped even without its green.
    cairo_save(cr);
    RoundedRect(cr, -w / 2, top, w, length, w / 2.2);
    cairo_clip(cr);
    // Starting one width above the top lets the slanted lines reach the upper right corner too.
    // For a stick of 19, w is 5.4 and s runs from -14.9 in steps of 4.2 to 6.1, six stripes in
    // all; the clip cuts off their ends.
    for (double s = top - w; s < -top; s += 4.2) {
      cairo_move_to(cr, -w, s);
      cairo_line_to(cr, w, s + w * 1.2);
    }
    Stroke(cr, theme.FaceLight, 0.8);
    // The clip has to go before the outline, or the outer half of that line would be cut away.
    cairo_restore(cr);
    // An ink outline keeps the stick's shape where its green turns grey to the eye.
    RoundedRect(cr, -w / 2, top, w, length, w / 2.2);
    Stroke(cr, theme.Ink, 0.7);
  }
  // Nodes at the ends and the middle.
  const Rgb node = theme.Mode == SymbolMode::Bold ? theme.FaceLight : Shade(c, -0.5);
  // The outer nodes sit 1.6 inside the ends: at -7.9 and 7.9 for a stick of 19. All three go into
  // one path and are stroked together.
  for (double t : {top + 1.6, 0.0, -top - 1.6}) {
    cairo_move_to(cr, -w / 2 + 0.6, t);
    cairo_line_to(cr, w / 2 - 0.6, t);
  }
  SetColour(cr, node);
  cairo_set_line_width(cr, 1.1);
  // Flat ends keep the nodes 0.6 short of each side; round caps would carry them almost to the
  // edge.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// The bird that stands for one bamboo is painted from back to front: tail, body, breast, wing,
// head, legs. In the bold sets its main parts are ink, so breast, eye spots and wing lines switch
// to the paper colour to stay visible.
void Bird(cairo_t* cr, const TileTheme& theme) {
  const bool bold = theme.Mode == SymbolMode::Bold;
  const Rgb body = bold ? theme.Ink : theme.Green, accent = bold ? theme.Ink : theme.Red;
  const Rgb tail = bold ? theme.Ink : theme.Blue;
  // Tail feathers fanning down to the left, with eye spots.
  for (int i = 0; i < 4; ++i) {
    // The four angles run from 0.55 to 0.94 pi, from almost straight down to almost straight left.
    const double a = kPi * (0.55 + 0.13 * i);
    const double x = 16 + std::cos(a) * 8, y = 34 + std::sin(a) * 8;
    // The long axis here is ry, which points along y before rotation, hence the quarter turn taken
    // off to lay the feather along a.
    Ellipse(cr, x, y, 2.6, 8.5, a - kPi / 2);
    Fill(cr, i % 2 ? body : tail);
    Circle(cr, 16 + std::cos(a) * 13, 34 + std::sin(a) * 13, 1.5);
    Fill(cr, bold ? theme.FaceLight : theme.Gold);
  }
  // Body, breast and wing.
  Ellipse(cr, 22, 27, 8.5, 11.5, -0.45);
  Fill(cr, body);
  Ellipse(cr, 25, 25, 4.2, 8.5, -0.45);
  Fill(cr, bold ? theme.FaceLight : Shade(theme.Gold, 0.2));
  Ellipse(cr, 20, 29, 4.5, 8.5, -0.25);
  Fill(cr, Shade(body, -0.3));
  for (int i = 0; i < 3; ++i) {
    cairo_move_to(cr, 17 + i * 1.5, 25 + i * 2.5);
    cairo_line_to(cr, 21 + i * 1.5, 35 + i * 1.5);
  }
  Stroke(cr, bold ? theme.FaceLight : Shade(body, 0.35), 0.8);
  // Head with crest, eye and beak.
  Circle(cr, 27, 13, 5);
  Fill(cr, body);
  cairo_move_to(cr, 31.2, 11.2);
  cairo_line_to(cr, 36.5, 13.4);
  cairo_line_to(cr, 31.2, 15.2);
  cairo_close_path(cr);
  Fill(cr, accent);
  for (int i = 0; i < 3; ++i) {
    cairo_move_to(cr, 25 + i * 1.6, 9);
    cairo_line_to(cr, 23 + i * 2.2, 4.5 - i * 0.4);
  }
  Stroke(cr, accent, 1.2);
  Circle(cr, 28.3, 12.2, 1.6);
  Fill(cr, theme.FaceLight);
  Circle(cr, 28.6, 12.2, 0.8);
  Fill(cr, theme.Ink);
  // Legs on a perch.
  cairo_move_to(cr, 21, 37);
  cairo_line_to(cr, 20, 44.5);
  cairo_move_to(cr, 24.5, 36);
  cairo_line_to(cr, 25, 44.5);
  Stroke(cr, accent, 1.3);
  cairo_move_to(cr, 11, 45.5);
  cairo_line_to(cr, 33, 45.5);
  Stroke(cr, bold ? theme.Ink : Shade(theme.Gold, -0.45), 1.8);
}

struct StickPlace {
  double X, Y, Length, Angle;
  bool Accent;
};

void DrawBamboo(cairo_t* cr, int n, const TileTheme& theme) {
  // Long stick, short stick and tilt in radians. Two rows 23 apart have room for length 19; the
  // rows of seven and nine are only about 15.5 apart and need the short one.
  constexpr double L = 19, S = 13.4, T = 0.38;
  // Like the dots, indexed by the tile's number with the first two slots unused. In eight, the
  // tilts make the upper row an M and the lower one a W: with -T the top of a stick moves left by
  // 9.5 * sin(0.38), about 3.5, and its foot as far right.
  static const std::vector<StickPlace> kPlaces[10] = {
      {},
      {},
      {{20, 14.5, L, 0, false}, {20, 37.5, L, 0, false}},
      {{20, 14.5, L, 0, false}, {13, 37.5, L, 0, false}, {27, 37.5, L, 0, false}},
      {{13, 14.5, L, 0, false},
       {27, 14.5, L, 0, false},
       {13, 37.5, L, 0, false},
       {27, 37.5, L, 0, false}},
      {{10.5, 14.5, L, 0, false},
       {29.5, 14.5, L, 0, false},
       {20, 26, L, 0, true},
       {10.5, 37.5, L, 0, false},
       {29.5, 37.5, L, 0, false}},
      {{10, 14.5, L, 0, false},
       {20, 14.5, L, 0, false},
       {30, 14.5, L, 0, false},
       {10, 37.5, L, 0, false},
       {20, 37.5, L, 0, false},
       {30, 37.5, L, 0, false}},
      {{20, 10, S, 0, true},
       {10, 26, S, 0, false},
       {20, 26, S, 0, false},
       {30, 26, S, 0, false},
       {10, 41.5, S, 0, false},
       {20, 41.5, S, 0, false},
       {30, 41.5, S, 0, false}},
      {{7.5, 14.5, L, 0, false},
       {16, 14.5, L, -T, false},
       {24, 14.5, L, T, false},
       {32.5, 14.5, L, 0, false},
       {7.5, 37.5, L, 0, false},
       {16, 37.5, L, T, false},
       {24, 37.5, L, -T, false},
       {32.5, 37.5, L, 0, false}},
      {{10, 10.5, S, 0, false},
       {20, 10.5, S, 0, true},
       {30, 10.5, S, 0, false},
       {10, 26, S, 0, false},
       {20, 26, S, 0, true},
       {30, 26, S, 0, false},
       {10, 41.5, S, 0, false},
       {20, 41.5, S, 0, true},
       {30, 41.5, S, 0, false}},
  };
  if (n == 1) {
    Bird(cr, theme);
    return;
  }
  for (const StickPlace& p : kPlaces[n]) {
    // The red sticks belong to the traditional set; the other modes draw them green like the rest,
    // and Stick then turns them to ink in the bold sets.
    const bool accent = p.Accent && theme.Mode == SymbolMode::Traditional;
    Stick(cr, theme, p.X, p.Y, p.Length, p.Angle, accent ? theme.Red : theme.Green);
  }
}

// ---- Characters, winds and dragons ----

TextStyle Cjk(const TileTheme& theme, double size) {
  // Both families are tested by RequireCjkFonts, so another font here needs a test there.
  return {theme.Mode == SymbolMode::Bold ? kCjkSans : kCjkSerif, size, true};
}

void Glyph(cairo_t* cr, const std::string& text, const TextStyle& style, double x, double y,
           const Rgb& c) {
  SetColour(cr, c);
  ShowTextCentred(cr, text, style, x, y);
}

void DrawCharacter(cairo_t* cr, int n, const TileTheme& theme) {
  // The slot at 0 only lets n, which runs from 1 to 9, serve as the index.
  static const char* const kNumerals[] = {"", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
  const bool bold = theme.Mode == SymbolMode::Bold;
  if (theme.Mode == SymbolMode::ClearSuits) {
    // The frame marks the suit in the clear set. It is drawn in the shrunken coordinates, so it
    // scales with the signs inside it.
    RoundedRect(cr, 6.5, 4.5, 27, 43, 2.5);
    Stroke(cr, theme.Ink, 1.6);
  }
  const Rgb numeral = bold ? theme.Ink : theme.Blue;
  Glyph(cr, kNumerals[n], Cjk(theme, 17), kCentreX, 15, numeral);
  // One to three are bare horizontal strokes: traced once more, so that they read as firmly as
  // the busier numerals.
  if (n <= 3) {
    cairo_new_path(cr);
    // Same text, style and position as the glyph above, so the stroke falls exactly on its edges
    // and thickens it by about half the line width on each side.
    TextPathCentred(cr, kNumerals[n], Cjk(theme, 17), kCentreX, 15);
    Stroke(cr, numeral, 1.1);
  }
  Glyph(cr, "萬", Cjk(theme, 21), kCentreX, 36.5, bold ? theme.Ink : theme.Red);
}

void DrawWind(cairo_t* cr, int n, const TileTheme& theme) {
  // East, south, west, north: the same order as the letters in IndexText, both counted from face
  // 28. Change one and the index no longer fits the sign.
  static const char* const kWinds[] = {"東", "南", "西", "北"};
  Glyph(cr, kWinds[n], Cjk(theme, 31), kCentreX, kCentreY, theme.Ink);
}

void DrawDragon(cairo_t* cr, int n, const TileTheme& theme) {
  const bool bold = theme.Mode == SymbolMode::Bold;
  // n is the face number less 32: 0 for the red dragon, 1 for the green and 2 for the white.
  if (n == 0) {
    Glyph(cr, "中", Cjk(theme, 33), kCentreX, kCentreY, bold ? theme.Ink : theme.Red);
  } else if (n == 1) {
    Glyph(cr, "發", Cjk(theme, 30), kCentreX, kCentreY, bold ? theme.Ink : theme.Green);
    if (theme.Mode == SymbolMode::ClearSuits) {  // an ink edge, for eyes that see its green as grey
      cairo_new_path(cr);
      TextPathCentred(cr, "發", Cjk(theme, 30), kCentreX, kCentreY);
      Stroke(cr, theme.Ink, 0.5);
    }
  } else {
    // The white dragon: an empty frame with a double border.
    const Rgb c = bold ? theme.Ink : theme.Blue;
    RoundedRect(cr, 7, 6, 26, 40, 3);
    Stroke(cr, c, 2.6);
    RoundedRect(cr, 11.5, 10.5, 17, 31, 1.5);
    Stroke(cr, c, 1.2);
    // These short gold bars lie on the top and bottom edges of the inner frame, at 10.5 and 10.5 +
    // 31 = 41.5, and cover the middle of each, so they must come after it.
    for (double y : {10.5, 41.5}) {
      cairo_move_to(cr, 15, y);
      cairo_line_to(cr, 25, y);
    }
    Stroke(cr, theme.Gold, 1.2);
  }
}

// ---- Flowers and seasons ----

void Blossom(cairo_t* cr, const TileTheme& theme, double x, double y, double r, const Rgb& petal) {
  // Five circles in one path, the first pointing straight up. They run the same way round, so
  // cairo's default winding rule fills their overlaps as well. With r = 11 they sit 6.05 out with
  // radius 5.5, which leaves a small gap in the middle that the gold heart of 3.3 covers.
  for (int i = 0; i < 5; ++i) {
    const double a = -kPi / 2 + i * 2 * kPi / 5;
    Circle(cr, x + std::cos(a) * r * 0.55, y + std::sin(a) * r * 0.55, r * 0.5);
  }
  Fill(cr, petal);
  Circle(cr, x, y, r * 0.3);
  Fill(cr, theme.Gold);
}

// x and y are the base of the leaf and the angle points to its tip; negative angles point upwards.
// The curves reach only three quarters of the way to their control points, so a width of 3.5 gives
// a leaf about 5.25 across at its widest.
void Leaf(cairo_t* cr, double x, double y, double length, double width, double angle,
          const Rgb& c) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  cairo_move_to(cr, 0, 0);
  cairo_curve_to(cr, length * 0.3, -width, length * 0.7, -width, length, 0);
  cairo_curve_to(cr, length * 0.7, width, length * 0.3, width, 0, 0);
  cairo_restore(cr);
  Fill(cr, c);
}

Rgb Branch(const TileTheme& theme) { return Mix(theme.Ink, theme.Gold, 0.3); }

void Plum(cairo_t* cr, const TileTheme& theme) {
  // Branch and twig share one stroke; the blossoms come later and cover parts of the wood.
  cairo_move_to(cr, 8, 47);
  cairo_curve_to(cr, 14, 36, 18, 30, 31, 12);
  cairo_move_to(cr, 17, 32);
  cairo_curve_to(cr, 22, 34, 26, 38, 29, 42);
  Stroke(cr, Branch(theme), 2.2);
  Blossom(cr, theme, 14, 33, 11, theme.Petal);
  Blossom(cr, theme, 27, 19, 11, theme.Petal);
  Blossom(cr, theme, 28, 40, 8, Shade(theme.Petal, 0.3));
}

void Orchid(cairo_t* cr, const TileTheme& theme) {
  cairo_move_to(cr, 20, 47);
  cairo_curve_to(cr, 16, 36, 8, 28, 5, 18);
  cairo_move_to(cr, 21, 47);
  cairo_curve_to(cr, 24, 36, 33, 30, 36, 24);
  cairo_move_to(cr, 20, 47);
  cairo_curve_to(cr, 19, 38, 21, 30, 18, 22);
  Stroke(cr, theme.Green, 1.8);
  const Rgb bloom = Mix(theme.Petal, theme.Blue, 0.45);
  for (const Point& c : {Point{13, 15}, Point{27, 12}}) {
    // Steps of 2.1 radians are close to a third of a turn, and -1.6 points the first petal almost
    // straight up. The three petals are filled together, then the heart goes on top.
    for (int i = 0; i < 3; ++i)
      Ellipse(cr, c.X + std::cos(i * 2.1 - 1.6) * 3.4, c.Y + std::sin(i * 2.1 - 1.6) * 3.4, 3.8,
              2.2, i * 2.1 - 1.6);
    Fill(cr, bloom);
    Circle(cr, c.X, c.Y, 1.5);
    Fill(cr, theme.Gold);
  }
}

void Chrysanthemum(cairo_t* cr, const TileTheme& theme) {
  // The stem starts at 35, just under the outer petals, which reach 22 + 8 + 5.2 = 35.2, so the
  // flower covers the join.
  cairo_move_to(cr, 20, 35);
  cairo_line_to(cr, 20, 47);
  Stroke(cr, theme.Green, 1.8);
  Leaf(cr, 20, 44, 11, 3.5, -2.6, theme.Green);
  Leaf(cr, 20, 42, 11, 3.5, -0.5, theme.Green);
  for (int i = 0; i < 18; ++i) {
    const double a = i * kPi / 9;
    Ellipse(cr, 20 + std::cos(a) * 8, 22 + std::sin(a) * 8, 5.2, 1.6, a);
  }
  Fill(cr, theme.Gold);
  for (int i = 0; i < 12; ++i) {
    // The offset of 0.2 keeps the inner petals from lining up with the outer ones.
    const double a = i * kPi / 6 + 0.2;
    Ellipse(cr, 20 + std::cos(a) * 4.5, 22 + std::sin(a) * 4.5, 3.2, 1.3, a);
  }
  Fill(cr, Shade(theme.Gold, -0.25));
  Circle(cr, 20, 22, 2.2);
  Fill(cr, theme.Red);
}

void BambooPlant(cairo_t* cr, const TileTheme& theme) {
  for (const Point& p : {Point{14, 6}, Point{25, 14}}) {
    cairo_move_to(cr, p.X, p.Y);
    cairo_line_to(cr, p.X, 47);
    Stroke(cr, theme.Green, 3.2);
    // Joints every 10 units from 9 below the top: at 15, 25, 35 and 45 on the left stalk and 23,
    // 33 and 43 on the right. The leaves below are placed by hand at or near these heights, so
    // moving a stalk means moving its leaves.
    for (double y = p.Y + 9; y < 46; y += 10) {
      cairo_move_to(cr, p.X - 1.8, y);
      cairo_line_to(cr, p.X + 1.8, y);
    }
    Stroke(cr, Shade(theme.Green, -0.45), 1);
  }
  const Rgb leaf = Shade(theme.Green, -0.15);
  Leaf(cr, 14, 15, 12, 2.4, -2.6, leaf);
  Leaf(cr, 14, 25, 11, 2.4, -2.9, leaf);
  Leaf(cr, 25, 22, 12, 2.4, -0.4, leaf);
  Leaf(cr, 25, 32, 11, 2.4, -0.15, leaf);
  Leaf(cr, 14, 35, 10, 2.2, -0.2, leaf);
}

void Sprout(cairo_t* cr, const TileTheme& theme) {
  cairo_move_to(cr, 6, 46);
  cairo_curve_to(cr, 14, 43, 26, 43, 34, 46);
  Stroke(cr, Branch(theme), 1.6);
  cairo_move_to(cr, 20, 45);
  cairo_curve_to(cr, 19, 36, 22, 28, 20, 18);
  Stroke(cr, theme.Green, 2);
  Leaf(cr, 20, 35, 13, 4.5, -2.7, theme.Green);
  Leaf(cr, 20, 28, 13, 4.5, -0.4, Shade(theme.Green, 0.15));
  Ellipse(cr, 20, 14, 4, 5.5, 0);
  Fill(cr, theme.Petal);
  // The last two leaves start at the foot of the bud and are drawn over it, so that they seem to
  // hold it.
  Leaf(cr, 20, 18, 6, 2.5, -2.1, theme.Green);
  Leaf(cr, 20, 18, 6, 2.5, -1.0, theme.Green);
}

void Sun(cairo_t* cr, const TileTheme& theme) {
  for (int i = 0; i < 12; ++i) {
    const double a = i * kPi / 6;
    // Each ray is a triangle with its base 9 from the centre, which leaves a thin gap around the
    // disc of radius 8.
    cairo_move_to(cr, 20 + std::cos(a - 0.14) * 9, 21 + std::sin(a - 0.14) * 9);
    cairo_line_to(cr, 20 + std::cos(a) * 15, 21 + std::sin(a) * 15);
    cairo_line_to(cr, 20 + std::cos(a + 0.14) * 9, 21 + std::sin(a + 0.14) * 9);
    cairo_close_path(cr);
  }
  Fill(cr, theme.Gold);
  Circle(cr, 20, 21, 8);
  Fill(cr, theme.Red);
  Circle(cr, 18, 19, 3);
  Fill(cr, Shade(theme.Red, 0.35));
  for (int row = 0; row < 2; ++row) {
    const double y = 40 + row * 5;
    cairo_move_to(cr, 5, y);
    // Each curve is one full wave, 10 wide, bending up and then down. It ends at 15 + i * 10,
    // where the next begins, so the line runs unbroken from 5 to 35.
    for (int i = 0; i < 3; ++i)
      cairo_curve_to(cr, 7.5 + i * 10, y - 3.5, 12.5 + i * 10, y + 3.5, 15 + i * 10, y);
  }
  Stroke(cr, theme.Blue, 1.8);
}

void MapleLeaf(cairo_t* cr, const TileTheme& theme) {
  // Seven lobes around the stem, radii alternating between tips and notches.
  static constexpr double kTips[] = {15, 6, 12, 5.5, 9, 4.5, 6, 2};
  const double cx = 20, cy = 27;
  cairo_new_path(cr);
  for (int i = 0; i <= 14; ++i) {
    const double a = -kPi / 2 + (i - 7) * kPi / 8;
    // The distance from the middle point mirrors the leaf: i = 7 is the top tip with radius 15,
    // and i = 6 and i = 8 both take the notch of 6. Even k gives tips, odd k notches. The points
    // stop 22.5 degrees short of straight down on either side, and the closing line joins them
    // where the stem leaves.
    const int k = std::abs(7 - i);
    const double r = kTips[k];
    const double x = cx + std::cos(a) * r, y = cy + std::sin(a) * r;
    i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
  SetColour(cr, Mix(theme.Red, theme.Gold, 0.3));
  // Keeps the path, so that the outline below can use it again.
  cairo_fill_preserve(cr);
  Stroke(cr, Shade(theme.Red, -0.2), 1.2);
  // The veins point at the lobes with k of 0, 2 and 4; 0.78 and 1.57 are close to an eighth and a
  // quarter of a turn.
  for (double a : {-kPi / 2, -kPi / 2 - 0.78, -kPi / 2 + 0.78, -kPi / 2 - 1.57, -kPi / 2 + 1.57}) {
    cairo_move_to(cr, cx, cy + 2);
    cairo_line_to(cr, cx + std::cos(a) * 11, cy + 2 + std::sin(a) * 11);
  }
  cairo_move_to(cr, cx, cy + 2);
  cairo_line_to(cr, cx + 1, cy + 19);
  Stroke(cr, Shade(theme.Gold, -0.3), 1);
}

void Snowflake(cairo_t* cr, const TileTheme& theme) {
  const double cx = 20, cy = 26;
  for (int i = 0; i < 6; ++i) {
    const double a = i * kPi / 3 - kPi / 2;
    const double dx = std::cos(a), dy = std::sin(a);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + dx * 15, cy + dy * 15);
    // Two pairs of side twigs on each arm, the outer pair shorter, leaning 0.9 radians either way
    // from the arm's direction. The whole flake is one path with one stroke.
    for (double t : {6.5, 11.0}) {
      const double bx = cx + dx * t, by = cy + dy * t, len = t > 8 ? 3.5 : 4.5;
      for (double s : {-1.0, 1.0}) {
        cairo_move_to(cr, bx, by);
        cairo_line_to(cr, bx + std::cos(a + s * 0.9) * len, by + std::sin(a + s * 0.9) * len);
      }
    }
  }
  Stroke(cr, theme.Blue, 1.9);
  Circle(cr, cx, cy, 2.4);
  Fill(cr, theme.Blue);
}

using Motif = void (*)(cairo_t*, const TileTheme&);
// The position in these tables is the face number, less 35 for flowers and 39 for seasons, so
// reordering them changes which tile gets which picture.
constexpr Motif kFlowers[] = {Plum, Orchid, Chrysanthemum, BambooPlant};
constexpr Motif kSeasons[] = {Sprout, Sun, MapleLeaf, Snowflake};

// ---- Corner index and suit markers ----

bool IsDragon(int face) { return face >= 32 && face <= 34; }

// Faces count through each group: 14 gives 13 % 9 + 1 = 5, and 41 gives 6 % 4 + 1 = 3. Flowers and
// seasons both use 1 to 4; IndexColour gives each group its own theme colour.
std::string IndexText(int face) {
  static const char* const kWindLetters[] = {"E", "S", "W", "N"};
  if (face <= 27) return std::to_string((face - 1) % 9 + 1);
  if (face <= 31) return kWindLetters[face - 28];
  if (IsDragon(face)) return "龍";
  return std::to_string((face - 35) % 4 + 1);
}

Rgb IndexColour(int face, const TileTheme& theme) {
  // Tested from the highest faces down, so a lower bound is enough each time; by the last test, 28
  // and above can only mean a wind.
  if (face >= 39) return theme.SeasonInk;
  if (face >= 35) return theme.FlowerInk;
  if (IsDragon(face)) return theme.DragonInk;
  if (face >= 28 && theme.Mode != SymbolMode::Bold) return theme.Red;
  return theme.Ink;
}

void DrawIndex(cairo_t* cr, int face, const TileTheme& theme) {
  const bool bold = theme.Mode == SymbolMode::Bold;
  SetColour(cr, IndexColour(face, theme));
  if (IsDragon(face)) {
    // The dragon sign is Chinese and needs the CJK font; digits and wind letters use the Latin one
    // below.
    ShowTextCentred(cr, IndexText(face), Cjk(theme, bold ? 12 : 11), 8.5, 8.5);
    return;
  }
  ShowTextCentred(cr, IndexText(face), {"DejaVu Sans", bold ? 12 : 10.5, true}, bold ? 7 : 8,
                  bold ? 7.5 : 8.5);
}

void DrawMarkerShape(cairo_t* cr, int face, const TileTheme& theme, double x, double y) {
  // Kinds 0 to 2 are the suits (face 9 gives 8 / 9 = 0, face 10 gives 1), then winds, dragons,
  // flowers and seasons.
  const int kind = face <= 27   ? (face - 1) / 9
                   : face <= 31 ? 3
                   : face <= 34 ? 4
                   : face <= 38 ? 5
                                : 6;
  cairo_new_path(cr);
  // Cases that break share the solid fill at the end; circle and wind diamond stroke themselves
  // and return. Winds and dragons have the same diamond, told apart only by outline against solid.
  switch (kind) {
    case 0:
      Circle(cr, x, y, 3.6);
      Stroke(cr, theme.Ink, 1.5);
      return;
    case 1:
      cairo_move_to(cr, x, y - 4.2);
      cairo_line_to(cr, x + 4.2, y + 3.4);
      cairo_line_to(cr, x - 4.2, y + 3.4);
      cairo_close_path(cr);
      break;
    case 2: cairo_rectangle(cr, x - 3.5, y - 3.5, 7, 7); break;
    case 3:
      cairo_move_to(cr, x, y - 4.5);
      cairo_line_to(cr, x + 4.5, y);
      cairo_line_to(cr, x, y + 4.5);
      cairo_line_to(cr, x - 4.5, y);
      cairo_close_path(cr);
      Stroke(cr, theme.Ink, 1.4);
      return;
    case 4:
      cairo_move_to(cr, x, y - 4.5);
      cairo_line_to(cr, x + 4.5, y);
      cairo_line_to(cr, x, y + 4.5);
      cairo_line_to(cr, x - 4.5, y);
      cairo_close_path(cr);
      break;
    case 5:
      // 1.2566 is a fifth of a turn, giving five overlapping petals.
      for (int i = 0; i < 5; ++i)
        Circle(cr, x + std::cos(i * 1.2566) * 2.2, y + std::sin(i * 1.2566) * 2.2, 1.9);
      break;
    default:
      for (int i = 0; i < 10; ++i) {
        // Ten points alternate between the radii 4.6 and 1.9, starting at the top: a five-pointed
        // star.
        const double a = -kPi / 2 + i * kPi / 5, r = i % 2 ? 1.9 : 4.6;
        i == 0 ? cairo_move_to(cr, x + std::cos(a) * r, y + std::sin(a) * r)
               : cairo_line_to(cr, x + std::cos(a) * r, y + std::sin(a) * r);
      }
      cairo_close_path(cr);
  }
  Fill(cr, theme.Ink);
}

// Each kind of face has its own marker shape in the top right corner, large enough to tell
// at the game's size.
void DrawMarker(cairo_t* cr, int face, const TileTheme& theme) {
  constexpr double kScale = 1.3;
  const double x = 32, y = 8.5;
  cairo_save(cr);
  // Scales about the marker's own centre, so it grows in place. Line widths grow with it: the
  // circle's 1.5 comes out as 1.95.
  cairo_translate(cr, x, y);
  cairo_scale(cr, kScale, kScale);
  cairo_translate(cr, -x, -y);
  DrawMarkerShape(cr, face, theme, x, y);
  cairo_restore(cr);
}

void DrawArt(cairo_t* cr, int face, const TileTheme& theme) {
  // The place within a suit, from 1 to 9; only the three suits use it.
  const int number = (face - 1) % 9 + 1;
  // Each test relies on the ones above having failed. The tables at the end are indexed without a
  // check, so face must already lie between 1 and 42, as DrawSymbol makes sure.
  if (face <= 9) return DrawDots(cr, number, theme);
  if (face <= 18) return DrawBamboo(cr, number, theme);
  if (face <= 27) return DrawCharacter(cr, number, theme);
  if (face <= 31) return DrawWind(cr, face - 28, theme);
  if (face <= 34) return DrawDragon(cr, face - 32, theme);
  if (face <= 38) return kFlowers[face - 35](cr, theme);
  kSeasons[face - 39](cr, theme);
}

}  // namespace

void RequireCjkFonts() {
  // Holds each Chinese sign that this code draws; a new sign has to be added here as well, or a
  // font without it would go unnoticed. Both families must have them all, because the bold sets
  // use the sans one and the others the serif.
  const std::string sample = "一二三四五六七八九萬東南西北中發龍";
  if (!FontHasText(kCjkSerif, sample) || !FontHasText(kCjkSans, sample))
    throw std::runtime_error(
        "the CJK fonts are missing: run scripts/install-deps.sh (fonts-noto-cjk)");
}

void DrawSymbol(cairo_t* cr, int face, const TileTheme& theme) {
  // Thrown before the context is touched, so the caller's state is unchanged after a bad face
  // number.
  if (face < 1 || face > 42) throw std::out_of_range("no face " + std::to_string(face));
  cairo_save(cr);
  // Index and marker are placed in full face coordinates, so they must come before
  // MakeRoomForIndex; after it they would be shrunk and shifted with the art. Suit tiles of the
  // traditional set have neither and keep their art at full size.
  if (HasIndex(theme, face)) DrawIndex(cr, face, theme);
  if (theme.Mode == SymbolMode::ClearSuits) DrawMarker(cr, face, theme);
  if (HasIndex(theme, face) || theme.Mode == SymbolMode::ClearSuits) MakeRoomForIndex(cr, theme);
  DrawArt(cr, face, theme);
  // Undoes the shrinking, so the next symbol starts from the caller's coordinates.
  cairo_restore(cr);
}

}  // namespace art
