// The play-screen panel: glyph runs for counters and clock, the time bar, button and indicator
// cells of ButtonSheet, and the tile-view slots.
#include "render/panel.h"

#include <algorithm>

#include "game/game.h"
#include "platform/checked.h"
#include "render/assets.h"
#include "render/board_drawing.h"
#include "render/sheet_cells.h"

namespace {

constexpr int kSeparatorGlyph = 10, kColonGlyph = 11;
constexpr int kUnlimited = 4;  // an allowance of 4 means no limit
constexpr int kIndicatorsPerRow = 3;

// Copies a rectangle of the board picture to the same place of the scene.
void RestoreFromBoard(const TRect& r) {
  DrawCell(SceneBitmap, {r.Left, r.Top}, *BoardImage, r, 255, dmOpaque);
}

// Draws a glyph of GlyphSheet and answers its width.
int DrawGlyph(int glyph, int x, int y) {
  const TRect& r = DigitRects[static_cast<std::size_t>(glyph)];
  DrawCell(SceneBitmap, {x, y}, *GlyphSheet, r);
  return r.Width();
}

// Draws digits from (x, y) on, with the mark glyph (separator or colon) and its gaps on both
// sides before digit number `markBefore` (none when it is past the end).
void DrawDigitRun(const int* digits, int count, int x, int y, int markBefore, int markGlyph,
                  int markGap) {
  for (int n = 0; n < count; ++n) {
    if (n == markBefore) x += DrawGlyph(markGlyph, x + markGap, y) + 2 * markGap;
    x += DrawGlyph(digits[n], x, y) + DigitGap;
  }
}

TRect IndicatorRect(int k) {
  const TRect& c = IndicatorCell;
  // The first cell's top is also the gap between cells.
  const int top = c.Top + k * (c.Top + c.Height());
  return {c.Left, top, c.Left + c.Width(), top + c.Height()};
}

void DrawIndicator(int k, TPoint at) { DrawCell(SceneBitmap, at, *ButtonSheet, IndicatorRect(k)); }

// Lit and spent cells for a limited allowance; no limit is one infinity sign in the middle cell
// between empty ones, not an infinity per cell.
void DrawAllowanceRow(std::uint8_t allowed, std::uint8_t left, int firstPos) {
  constexpr int kMiddle = 2;
  for (int i = 1; i <= kIndicatorsPerRow; ++i) {
    const TPoint at = IndicatorPos[static_cast<std::size_t>(firstPos + i - 1)];
    if (allowed == kUnlimited && i != kMiddle) {
      RestoreFromBoard({at.X, at.Y, at.X + IndicatorCell.Width(), at.Y + IndicatorCell.Height()});
      continue;
    }
    DrawIndicator(allowed == kUnlimited ? 2 : i <= left ? 0 : 1, at);
  }
}

void DrawButtonCell(int button, int column) {
  const TCellStrip& s = ButtonStrip;
  const TRect cell{s.Left + column * s.W, s.Top + (button - 1) * s.H, s.Left + (column + 1) * s.W,
                   s.Top + button * s.H};
  const TRect& place = ButtonRects[static_cast<std::size_t>(button)];
  DrawCell(SceneBitmap, {place.Left, place.Top}, *ButtonSheet, cell, 255, dmOpaque);
}

// A face cell, or the plain plate for no tile, in a tile-view slot.
void ShowInSlot(TPoint slot, int tile) {
  const TPoint plate = tile != 0 ? FaceCell(Game.Tiles[tile].Face) : kPlainPlate;
  DrawFaceCell(SceneBitmap, slot, *FaceSheet, PlateRect(plate), 255, dmOpaque);
}

void DrawHiddenFaceViews() {
  ShowInSlot(ViewSlotA, Game.Selection.First);
  Panel.SlotShownA = static_cast<std::int16_t>(Game.HoverTile);
  Panel.SlotShownB = 0;
}

void DrawSlotA() {
  const std::uint16_t selected = Game.Selection.First, hover = Game.HoverTile;
  const std::uint16_t want = selected != 0 ? selected : hover;
  if (want == Panel.SlotShownA) return;
  const bool hoverShown = hover != 0 && Game.Tiles[hover].Visible;
  ShowInSlot(ViewSlotA, selected != 0 ? selected : hoverShown ? hover : 0);
  Panel.SlotShownA = static_cast<std::int16_t>(want);
}

void DrawSlotB() {
  const std::uint16_t selected = Game.Selection.First, hover = Game.HoverTile;
  if (selected == 0) {
    if (Panel.SlotShownB != 0) ShowInSlot(ViewSlotB, 0);
    Panel.SlotShownB = 0;
    return;
  }
  if (hover != Panel.SlotShownB) {
    ShowInSlot(ViewSlotB, hover != selected ? hover : 0);
    Panel.SlotShownB = static_cast<std::int16_t>(hover);
  }
  if (Panel.SlotShownA == Panel.SlotShownB) Panel.SlotShownB = 0;
}

}  // namespace

void DrawNumber(int value, int x, int y) {
  CheckedRange<int>(value, 0, 99999, "counter value");
  int digits[5];
  int shown = 1;
  for (int n = 4, rest = value; n >= 0; --n, rest /= 10) digits[n] = rest % 10;
  for (int n = 0; n < 4; ++n) {
    if (digits[n] != 0) {
      shown = 5 - n;
      break;
    }
  }
  // With four or more digits the separator stands before the hundreds.
  const int markBefore = shown >= 4 ? shown - 3 : shown;
  DrawDigitRun(digits + 5 - shown, shown, x, y, markBefore, kSeparatorGlyph, SeparatorGap);
}

void DrawClock(unsigned seconds, int x, int y) {
  unsigned m = seconds / 60, r = seconds - 60 * m;
  if (m >= 100) m = 99, r = 59;
  const int digits[4] = {static_cast<int>(m / 10 % 10), static_cast<int>(m % 10),
                         static_cast<int>(r / 10), static_cast<int>(r % 10)};
  DrawDigitRun(digits, 4, x, y, 2, kColonGlyph, ColonGap);
}

void DrawTimeBar(int p, int x, int y) {
  const TCellStrip& src = TimeBarSrc;
  const int s = src.W, f = p * s / 100;
  const int filledFrom = src.Left + (p <= 15 ? s : 0);
  DrawCell(SceneBitmap, {x, y}, *ButtonSheet,
           {filledFrom, src.Top, filledFrom + f, src.Top + src.H}, 255, dmOpaque);
  DrawCell(SceneBitmap, {x + f, y}, *ButtonSheet,
           {src.Left + 2 * s + f, src.Top, src.Left + 3 * s, src.Top + src.H}, 255, dmOpaque);
}

void ShowElapsed(std::uint16_t seconds) {
  RestoreFromBoard(CounterBack[3]);
  DrawClock(seconds, CounterPos[3].X, CounterPos[3].Y);
}

void ShowTimeBar(std::uint8_t p) { DrawTimeBar(p, TimeBarPos.X, TimeBarPos.Y); }

void DrawCounters() {
  const std::int32_t values[3] = {Game.DisplayedScore, Game.MovesAvailable, Game.TilesLeft};
  std::int32_t* caches[3] = {&Panel.ShownScore, &Panel.ShownMoves, &Panel.ShownTiles};
  for (std::size_t k = 0; k < 3; ++k) {
    if (values[k] == *caches[k]) continue;
    RestoreFromBoard(CounterBack[k]);
    DrawNumber(values[k], CounterPos[k].X, CounterPos[k].Y);
    *caches[k] = values[k];
  }
  // The rules' tick draws the clock or the time bar through ShowElapsed / ShowTimeBar, and
  // stands still once the game is over.
  SecondTick();
}

void DrawButtons() {
  const int hovered = HoveredButton;
  if (hovered != 0) DrawButtonCell(hovered, ButtonPressed ? 2 : 1);
  for (int j = 1; j <= 5; ++j) {
    if (j == hovered || !Panel.ButtonMarked[static_cast<std::size_t>(j)]) continue;
    DrawButtonCell(j, 0);
    Panel.ButtonMarked[static_cast<std::size_t>(j)] = false;
  }
}

void DrawShuffleIndicators() {
  DrawAllowanceRow(Game.ShufflesAllowed, Game.ShufflesLeft, 1);
  Panel.ShownShuffles = Game.ShufflesLeft;
}

void DrawHintIndicators() {
  DrawAllowanceRow(Game.HintsAllowed, Game.HintsLeft, 4);
  Panel.ShownHints = Game.HintsLeft;
}

void DrawLevelIndicator() { DrawIndicator((Game.SumTen ? 6 : 3) + Game.Level, LevelPos); }

void DrawTileViews() {
  if (Game.HiddenFaces) {
    DrawHiddenFaceViews();
    return;
  }
  DrawSlotA();
  DrawSlotB();
}

void ForceCounterRedraw() {
  Panel.ShownScore = Game.DisplayedScore + 1;
  Panel.ShownMoves = Game.MovesAvailable + 1;
  Panel.ShownTiles = Game.TilesLeft + 1;
  Game.ShownSecond = 60000;
  Game.ShownPercent = 255;
}

void MarkAllowancesForRedraw() { Panel.ShownShuffles = Panel.ShownHints = 255; }
