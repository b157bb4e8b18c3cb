// Glyph sheets, language panels, button sheets and screen-layout files of the boards.
#include "tools/art/board_sheets.h"

#include <cmath>
#include <stdexcept>
#include <vector>

namespace boardart {
namespace {

using art::Rgb;
using art::SetColour;
using art::Shade;

// Chooses the look in PaintGlyph: a Digit gets a small drop shadow and no rim, while Word and Line
// get a soft shadow and a dark rim, wider for Word.
enum class GlyphKind { Digit, Word, Line };

const art::TextStyle kDigitStyle{"Linux Biolinum O", 23, true};
const art::TextStyle kWordStyle{"Linux Libertine O", 54, true};
const art::TextStyle kLineStyle{"Linux Biolinum O", 20, true};
const art::TextStyle kSpeedStyle{"Linux Biolinum O", 24, true};

// One glyph of the sheet: its text, look, cell height and side padding.
struct Glyph {
  std::string Text;
  art::TextStyle Style;
  GlyphKind Kind;
  int Height, PadLeft, PadRight;
  int MinWidth = 0;  // digits share one width so that the clock does not jitter
};

// The advance is rounded up so that no fraction of a pixel is lost: 12.3 with a padding of 1 on
// both sides gives 13 + 2 = 15. A larger MinWidth wins, and PaintGlyph centres the text in the
// extra room.
int CellWidth(const Glyph& g) {
  const int ink = static_cast<int>(std::ceil(Measure({g.Text, g.Style}).Advance));
  return std::max(g.MinWidth, ink + g.PadLeft + g.PadRight);
}

// The glyphs in sheet order, row by row: the speed label must stay at (0, 0), because the game
// centres it by its right edge.
std::vector<std::vector<Glyph>> SheetRows(const Words& w) {
  // Two passes over the digits: the first, with MinWidth still 0, finds the widest cell with its
  // padding, and the second gives that width to all ten.
  int digitW = 0;
  for (char d = '0'; d <= '9'; ++d) {
    digitW =
        std::max(digitW, CellWidth({std::string(1, d), kDigitStyle, GlyphKind::Digit, 26, 1, 1}));
  }
  std::vector<Glyph> top{{w.Speed, kSpeedStyle, GlyphKind::Line, 36, 5, 5}};
  for (char d = '0'; d <= '9'; ++d) {
    top.push_back({std::string(1, d), kDigitStyle, GlyphKind::Digit, 26, 1, 1, digitW});
  }
  top.push_back({w.Separator, kDigitStyle, GlyphKind::Digit, 26, 0, 0});
  top.push_back({":", kDigitStyle, GlyphKind::Digit, 26, 0, 0});
  // The second words begin with a space, which leaves room for the first word's outline.
  const std::vector<Glyph> words{{w.First, kWordStyle, GlyphKind::Word, 74, 6, 3},
                                 {w.Paused, kWordStyle, GlyphKind::Word, 74, 0, 6},
                                 {w.Solved, kWordStyle, GlyphKind::Word, 74, 0, 6},
                                 {w.Lost, kWordStyle, GlyphKind::Word, 74, 0, 6}};
  // The continue line is taller: it is placed five of its heights below the centre, clear of
  // the new-record line.
  const std::vector<Glyph> lines{{w.PauseLine, kLineStyle, GlyphKind::Line, 32, 5, 5},
                                 {w.NewRecord, kLineStyle, GlyphKind::Line, 32, 5, 5},
                                 {w.TimeUp, kLineStyle, GlyphKind::Line, 32, 5, 5},
                                 {w.NoPairLeft, kLineStyle, GlyphKind::Line, 32, 5, 5}};
  const std::vector<Glyph> last{{w.ContinueLine, kLineStyle, GlyphKind::Line, 38, 5, 5}};
  // PlanGlyphs finds glyphs by their position in this order: 13 in the top row (0-12), four words
  // (13-16), four lines (17-20) and the last line (21). Adding, removing or moving one means
  // changing the indices there.
  return {top, words, lines, last};
}

struct PlacedGlyph {
  Glyph G;
  Box Cell;
};

// Sets the rows below one another without gaps and returns the sheet's size through width and
// height, whose old values are discarded. The current row heights add up to 36 + 74 + 32 + 38 =
// 180.
std::vector<PlacedGlyph> PlaceGlyphs(const Words& words, int& width, int& height) {
  std::vector<PlacedGlyph> placed;
  width = 0;
  height = 0;
  for (const std::vector<Glyph>& row : SheetRows(words)) {
    int x = 0, rowH = 0;
    for (const Glyph& g : row) {
      const int w = CellWidth(g);
      // height still holds the sum of the rows above, because it grows only after the row is done;
      // it is therefore the top of every cell in this row, and lower cells hang from that top.
      placed.push_back({g, {x, height, w, g.Height}});
      x += w;
      rowH = std::max(rowH, g.Height);
    }
    width = std::max(width, x);
    height += rowH;
  }
  return placed;
}

// The baseline of a glyph in its cell: the text's logical box centred in the cell.
double Baseline(const PlacedGlyph& p) {
  const LineMetrics m = Measure({p.G.Text, p.G.Style});
  // With a cell 74 high, a text box of 60 and an ascent of 45, the baseline lies 7 + 45 = 52 below
  // the cell's top.
  return p.Cell.T + (p.Cell.H - m.Height) / 2 + m.Ascent;
}

void PaintGlyph(cairo_t* cr, const Theme& theme, const PlacedGlyph& p) {
  const Line line{p.G.Text, p.G.Style};
  const double advance = Measure(line).Advance;
  // Centres the text in what the padding leaves. In a cell 15 wide with padding 1 and 1, an
  // advance of 10 starts at 1 + 1.5 = 2.5 from the left.
  const double x = p.Cell.L + p.G.PadLeft + (p.Cell.W - p.G.PadLeft - p.G.PadRight - advance) / 2;
  const double base = Baseline(p);
  cairo_save(cr);
  cairo_rectangle(cr, p.Cell.L, p.Cell.T, p.Cell.W, p.Cell.H);
  // Shadows and rims reach beyond the letters; the clip keeps them out of the neighbouring cells,
  // which touch without a gap. The restore at the end lifts it for the next glyph.
  cairo_clip(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (p.G.Kind == GlyphKind::Digit) {
    cairo_new_path(cr);
    LinePath(cr, line, x, base + 1.2);
    SetColour(cr, {0, 0, 0}, 0.55);
    cairo_fill(cr);
    cairo_new_path(cr);
    LinePath(cr, line, x, base);
    art::SetLinearGradient(cr, 0, base - 17, Shade(theme.Digit, 0.3), 0, base, theme.Digit);
    cairo_fill(cr);
  } else {
    const bool big = p.G.Kind == GlyphKind::Word;
    // A soft shadow of widening strokes, then a dark rim that holds on light tiles as well.
    cairo_new_path(cr);
    LinePath(cr, line, x + 1.5, base + (big ? 3 : 2));
    // The wide stroke alone tints the outer edge by 0.16; nearer the letters the narrow one adds
    // to it, up to 1 - 0.84² = 0.29. Keeping the path lets both follow the same outline.
    for (const double width : {big ? 9.0 : 7.0, big ? 6.0 : 4.5}) {
      cairo_set_line_width(cr, width);
      SetColour(cr, {0, 0, 0}, 0.16);
      cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
    LinePath(cr, line, x, base);
    cairo_set_line_width(cr, big ? 4.0 : 3.2);
    SetColour(cr, theme.Outline);
    // The fill below covers the inner half of this stroke, so a Word keeps a rim of 2 pixels and a
    // Line one of 1.6.
    cairo_stroke_preserve(cr);
    const double top = base - p.G.Style.Size * 0.72;
    // The gradient spans 0.72 of the font size above the baseline, about 39 pixels for a Word of
    // size 54. A Line has the same colour at both ends and so comes out flat.
    art::SetLinearGradient(cr, 0, top, theme.WordTop, 0, base,
                           big ? theme.WordBottom : theme.WordTop);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// The places are worked out first because they decide the size of the canvas.
TBitmap32 DrawGlyphSheet(const Theme& theme, const Words& words) {
  int width = 0, height = 0;
  const std::vector<PlacedGlyph> placed = PlaceGlyphs(words, width, height);
  art::Canvas canvas(width, height);
  for (const PlacedGlyph& p : placed) PaintGlyph(canvas.Cr(), theme, p);
  return canvas.ToBitmap();
}

// Draws into the caller's panel, whose size decides how much of the background's top left corner
// is taken, and returns a bitmap of it.
TBitmap32 DrawPanel(const art::Canvas& background, const Theme& theme, const Words& words,
                    art::Canvas& panel) {
  CopyArea(background, panel, 0, 0);
  PaintCaptions(panel, theme, words);
  return panel.ToBitmap();
}

// The buttons lie below the language panel, on the bare background.
TBitmap32 DrawButtonSheet(const art::Canvas& background, const Theme& theme, const Words& words) {
  const ButtonSheetPlaces& s = ButtonSheetLayout();
  const PanelPlaces& p = Places();
  art::Canvas sheet(s.Width, s.Height);
  cairo_t* cr = sheet.Cr();
  SetColour(cr, theme.Tray);
  cairo_paint(cr);
  // Rows are buttons and columns are states: button 3 in state 2 lands at 2 * 104 = 208, 2 * 28 =
  // 56. Buttons count from 1 as in Places, but their words from 0.
  for (int i = 1; i <= 5; ++i) {
    const Box place = p.Button(i);
    for (int state = 0; state < 3; ++state) {
      // Each cell holds the background as it lies behind button i: the opaque cell fits seamlessly.
      art::Canvas cell(s.Buttons.W, s.Buttons.H);
      CopyArea(background, cell, place.L, place.T);
      PaintButton(cell, theme, i, words.Buttons[static_cast<std::size_t>(i - 1)],
                  static_cast<ButtonState>(state), 0, 0);
      cairo_set_source_surface(cr, cell.Surface(), s.Buttons.L + state * s.Buttons.W,
                               s.Buttons.T + (i - 1) * s.Buttons.H);
      // Outside its own surface the source is transparent, so painting without a clip touches only
      // this cell and leaves those already drawn.
      cairo_paint(cr);
    }
  }
  const Box& c = s.FirstIndicator;
  // The first cell's top serves as the gap as well: with top 2 and height 22 the cells step by 24,
  // and the ninth runs from 194 to 216 on a sheet 218 high.
  for (int k = 0; k < 9; ++k) PaintIndicator(cr, theme, k, c.L, c.T + k * (c.T + c.H));
  for (int segment = 0; segment < 3; ++segment) {
    PaintTimeBarSegment(cr, theme, segment, s.TimeBar.X + segment * p.TimeBarW, s.TimeBar.Y);
  }
  return sheet.ToBitmap();
}

// The lines of a screen-layout file; every line not given a value carries a note.
class LayoutLines {
 public:
  // Lines count from 0, so 195 is the last, and an empty string means not set yet. Writing past
  // the end throws from at(); writing a line twice silently keeps the later text.
  LayoutLines() : FLines(196) {}
  void Note(int line, const std::string& text) {
    FLines.at(static_cast<std::size_t>(line)) = "# " + text;
  }
  void Put(int line, int value) {
    FLines.at(static_cast<std::size_t>(line)) = std::to_string(value);
  }
  // Takes two lines, so the next free one is line + 2; the box forms below take four.
  void Put(int line, Spot s) {
    Put(line, s.X);
    Put(line + 1, s.Y);
  }
  void Sized(int line, const Box& b) {  // left, top, width, height
    Put(line, b.L), Put(line + 1, b.T), Put(line + 2, b.W), Put(line + 3, b.H);
  }
  void Corners(int line, const Box& b) {  // left, top, right, bottom
    Put(line, b.L), Put(line + 1, b.T), Put(line + 2, b.R()), Put(line + 3, b.B());
  }
  std::string Text() const {
    std::string text;
    for (std::size_t i = 0; i < FLines.size(); ++i) {
      // A hole in the numbering stops the tool with the number of the line, instead of leaving a
      // blank line in the file.
      if (FLines[i].empty()) throw std::logic_error("layout line " + std::to_string(i) + " unset");
      text += FLines[i] + "\n";
    }
    return text;
  }

 private:
  std::vector<std::string> FLines;
};

}  // namespace

// Hands out the cells by their index in the order of SheetRows; nothing checks that a name here
// and a glyph there belong together.
GlyphPlaces PlanGlyphs(const Words& words) {
  GlyphPlaces g;
  const std::vector<PlacedGlyph> placed = PlaceGlyphs(words, g.Width, g.Height);
  g.Speed = placed[0].Cell;
  // Cells 1 to 12 follow the speed label: the ten digits, then the separator at index 10 and the
  // colon at 11.
  for (std::size_t k = 0; k < 12; ++k) g.Digits[k] = placed[1 + k].Cell;
  g.First = placed[13].Cell;
  g.Paused = placed[14].Cell;
  g.Solved = placed[15].Cell;
  g.Lost = placed[16].Cell;
  g.PauseLine = placed[17].Cell;
  g.NewRecord = placed[18].Cell;
  g.TimeUp = placed[19].Cell;
  g.NoPairLeft = placed[20].Cell;
  g.ContinueLine = placed[21].Cell;
  return g;
}

// DrawButtonSheet and ScreenLayoutText both read this one object, so the cells as drawn and the
// numbers in the layout file come from the same values.
const ButtonSheetPlaces& ButtonSheetLayout() {
  static const ButtonSheetPlaces places;
  return places;
}

LanguageArt DrawLanguageArt(const art::Canvas& background, const Theme& theme, int language) {
  const Words& words = WordsOf(language);
  art::Canvas panel(kPanelW, kLanguagePanelH);
  // PlanGlyphs and DrawGlyphSheet each run PlaceGlyphs on the same words, which is what makes the
  // stated places fit the picture. Panel and ButtonSheet start empty and are filled in below.
  LanguageArt result{PlanGlyphs(words), DrawGlyphSheet(theme, words), {}, {}};
  result.Panel = DrawPanel(background, theme, words, panel);
  result.ButtonSheet = DrawButtonSheet(background, theme, words);
  return result;
}

std::string ScreenLayoutText(const std::string& boardName, int language, const GlyphPlaces& g) {
  const PanelPlaces& p = Places();
  const ButtonSheetPlaces& s = ButtonSheetLayout();
  // Every line number is a fixed place in the file: a Spot fills two lines, a box four, and the
  // notes take the lines between. A value that needs more room moves all later numbers and the
  // count of 196 in LayoutLines. The language changes only the title line; the other differences
  // come in through g.
  LayoutLines f;
  f.Note(0, "Tessaline board '" + boardName + "', " + (language == 1 ? "German" : "English") +
                " screen layout. Rectangles: left, top, width, height unless noted.");
  f.Put(1, p.SlotA);
  f.Put(3, p.SlotB);
  f.Note(5, "lines 1-4: the two tile-view slots (face positions)");
  f.Note(6, "lines 8-9: face position of grid cell (0, 0) on layer 0");
  f.Note(7, "the panel beside the board is " + std::to_string(kPanelW) + " pixels wide");
  f.Put(8, p.BoardOrigin);
  f.Note(10, "speed label in the glyph sheet: left, top, right, bottom; play area likewise");
  f.Corners(11, g.Speed);
  f.Corners(15, p.PlayArea);
  f.Note(19, "scene area (left, top, right, bottom) and the menu's dimming opacity");
  f.Corners(20, p.PlayArea);
  f.Put(24, 170);
  f.Note(25, "glyphs 0-9, thousands separator, colon");
  // Four lines for each glyph: the digit 0 starts at 26 and the colon, k = 11, fills 70 to 73,
  // right up to the note at 74.
  for (int k = 0; k < 12; ++k) f.Sized(26 + 4 * k, g.Digits[static_cast<std::size_t>(k)]);
  f.Note(74, "end-screen words: solved, lost; the new-record line");
  f.Sized(75, g.Solved);
  f.Sized(79, g.Lost);
  f.Sized(83, g.NewRecord);
  f.Note(87, "positions of score, moves, tiles, clock");
  for (int k = 0; k < 4; ++k) f.Put(88 + 2 * k, p.CounterPos[static_cast<std::size_t>(k)]);
  f.Note(96, "backgrounds restored under score, moves, tiles, clock");
  for (int k = 0; k < 4; ++k) f.Sized(97 + 4 * k, p.CounterBack[static_cast<std::size_t>(k)]);
  f.Note(113, "buttons reshuffle, hint, undo, pause, menu: left, top, right, bottom");
  // Button 1 starts at 114 and button 5 at 130, ending at 133; the six indicators follow directly
  // with two lines each, 134 to 145, with no note between.
  for (int i = 1; i <= 5; ++i) f.Corners(114 + 4 * (i - 1), p.Button(i));
  for (int i = 0; i < 6; ++i) f.Put(134 + 2 * i, p.Indicators[static_cast<std::size_t>(i)]);
  f.Note(146, "level indicator");
  f.Put(147, p.Level);
  f.Note(149, "button cells, first indicator cell (its top is also the gap between cells)");
  f.Sized(150, s.Buttons);
  f.Sized(154, s.FirstIndicator);
  f.Note(158, "time bar position");
  f.Put(159, p.TimeBar);
  f.Note(161, "time-bar segments: left, top, then width and height less lines 154 and 155");
  f.Put(162, s.TimeBar);
  f.Put(164, p.TimeBarW - s.FirstIndicator.L);
  f.Put(165, p.TimeBarH - s.FirstIndicator.T);
  f.Note(166, "first word, pause word, pause line, continue line");
  f.Sized(167, g.First);
  f.Sized(171, g.Paused);
  f.Sized(175, g.PauseLine);
  f.Sized(179, g.ContinueLine);
  f.Note(183, "gaps after a digit, around the separator, around the colon");
  // A gap of zero still has to be written, since Text() refuses a line that was left unset.
  f.Put(184, 0);
  f.Put(185, 0);
  f.Put(186, 0);
  f.Note(187, "why a lost game was lost: the time ran out; no pair was left");
  f.Sized(188, g.TimeUp);
  // Fills 192 to 195, the last lines of the file.
  f.Sized(192, g.NoPairLeft);
  return f.Text();
}

}  // namespace boardart
