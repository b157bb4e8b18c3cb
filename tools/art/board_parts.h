// The boards' common screen layout (the panel beside the board, the play area) and the drawing
// pieces every board is made of: backgrounds, trays, buttons, indicator cells and glyph text.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/art/art_canvas.h"

namespace boardart {

// A rectangle as left, top, width, height.
struct Box {
  int L = 0, T = 0, W = 0, H = 0;
  int R() const { return L + W; }
  int B() const { return T + H; }
};
struct Spot {
  int X = 0, Y = 0;
};

constexpr int kSceneW = 800, kSceneH = 600;
// The panel beside the board. The language panel covers its captions, down to the level row;
// it is painted after the tile-view slots, so it must end above them.
constexpr int kPanelW = 124, kLanguagePanelH = 314;

// Places on the panel, shared by every board so that the default sheets fit any of them. They
// are planned for the tile sets' 40 x 52 face and 50 x 62 frame (9 pixels left of the face, 1
// above) and layer shift (4, -4); the tests check them against every shipped tile set.
struct PanelPlaces {
  Box ScoreTray{10, 22, 104, 30}, MovesTray{10, 74, 50, 30}, TilesTray{64, 74, 50, 30};
  Box TimeTray{10, 126, 104, 30}, ShuffleTray{10, 178, 104, 28}, HintTray{10, 228, 104, 28};
  Box LevelTray{76, 266, 38, 28}, SlotWell{6, 310, 112, 76};
  int ScoreLabelY = 14, PairLabelY = 66, TimeLabelY = 118, ShuffleLabelY = 170, HintLabelY = 220,
      LevelLabelY = 280, TileViewLabelY = 302;
  std::array<Box, 4> CounterBack{
      {{13, 23, 98, 28}, {12, 75, 46, 28}, {66, 75, 46, 28}, {13, 127, 98, 28}}};
  std::array<Spot, 4> CounterPos{{{16, 24}, {15, 76}, {69, 76}, {18, 128}}};
  Spot TimeBar{16, 135};
  int TimeBarW = 92, TimeBarH = 12;
  int CellW = 30, CellH = 22;
  std::array<Spot, 6> Indicators{
      {{13, 181}, {47, 181}, {81, 181}, {13, 231}, {47, 231}, {81, 231}}};
  Spot Level{80, 269};
  Spot SlotA{19, 319}, SlotB{71, 319};
  int ButtonL = 10, ButtonW = 104, ButtonH = 28, FirstButtonT = 396, ButtonStep = 32;
  int BrandY = 572;
  Box PlayArea{kPanelW + 2, 0, kSceneW - kPanelW - 2, kSceneH};
  Spot BoardOrigin{144, 69};

  Box Button(int i) const {  // i = 1 to 5
    return {ButtonL, FirstButtonT + (i - 1) * ButtonStep, ButtonW, ButtonH};
  }
};
const PanelPlaces& Places();

// The look of one board.
enum class Texture { Silk, Leaves, Stars, Grain, Stone, Ripples };
struct Theme {
  std::string Name;
  std::uint32_t Seed = 1;
  Texture Kind = Texture::Silk;
  art::Rgb Top, Bottom;                   // the background's gradient
  art::Rgb Panel, Tray;                   // the panel beside the board and its recessed trays
  art::Rgb Label, Digit;                  // panel captions and counter digits
  art::Rgb Accent;                        // lit indicators, hover rims, the time bar
  art::Rgb Button, Ink;                   // button face and caption
  art::Rgb WordTop, WordBottom, Outline;  // the big words of the pause and end screens
};

// Texts of one language drawn on the panel and in the glyph sheet.
struct Words {
  std::string Score, Moves, Tiles, Time, Shuffles, Hints, Level, TileView;
  std::array<std::string, 5> Buttons;  // reshuffle, hint, undo, pause, menu
  std::string Separator, Speed, First, Paused, Solved, Lost, PauseLine, ContinueLine, NewRecord;
  std::string TimeUp, NoPairLeft;  // why a game was lost
};
const Words& WordsOf(int language);

// Text on one line placed by its logical box (advance width and the font's line height).
struct Line {
  std::string Text;
  art::TextStyle Style;
};
struct LineMetrics {
  double Advance = 0, Ascent = 0, Height = 0;
};
LineMetrics Measure(const Line& line);
// Adds the outline of the line to the path with its baseline starting at (x, baseline).
void LinePath(cairo_t* cr, const Line& line, double x, double baseline);

void RoundedBox(cairo_t* cr, double x, double y, double w, double h, double r);
// Copies the area of src at (x, y) into a new canvas of w x h.
void CopyArea(const art::Canvas& src, art::Canvas& dst, int x, int y);

// The whole scene background of a board: the play area and the bare panel with its trays.
void PaintBackground(art::Canvas& canvas, const Theme& theme);
// The panel's captions in one language.
void PaintCaptions(art::Canvas& canvas, const Theme& theme, const Words& words);

// Button cells: the area behind button i as the panel shows it, with the button on top.
enum class ButtonState { Normal, Hover, Pressed };
void PaintButton(art::Canvas& canvas, const Theme& theme, int button, const std::string& caption,
                 ButtonState state, double x, double y);
// Indicator cell k (0 to 8) on the tray colour with its top left at (x, y).
void PaintIndicator(cairo_t* cr, const Theme& theme, int k, double x, double y);
// Time-bar segment 0 (filled), 1 (warning) or 2 (empty) at (x, y).
void PaintTimeBarSegment(cairo_t* cr, const Theme& theme, int segment, double x, double y);

}  // namespace boardart
