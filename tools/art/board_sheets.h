// The pictures and the screen-layout file of one board in one language: glyph sheet, language
// panel, button sheet, and the places of every glyph that the layout file names.
#pragma once

#include <array>
#include <string>

#include "tools/art/board_parts.h"

namespace boardart {

// Where each glyph lies in the glyph sheet.
struct GlyphPlaces {
  std::array<Box, 12> Digits;  // 0-9, separator, colon
  Box Speed, First, Paused, Solved, Lost, PauseLine, ContinueLine, NewRecord, TimeUp, NoPairLeft;
  int Width = 0, Height = 0;
};
GlyphPlaces PlanGlyphs(const Words& words);

// The cells of the button sheet, as the layout file gives them.
struct ButtonSheetPlaces {
  Box Buttons{0, 0, 104, 28};  // left, top and one cell's size
  Box FirstIndicator{318, 2, 30, 22};
  Spot TimeBar{0, 146};
  int Width = 348, Height = 218;
};
const ButtonSheetPlaces& ButtonSheetLayout();

struct LanguageArt {
  GlyphPlaces Glyphs;
  TBitmap32 GlyphSheet, Panel, ButtonSheet;
};
// background: the board's scene background (PaintBackground) that the panel and buttons sit on.
LanguageArt DrawLanguageArt(const art::Canvas& background, const Theme& theme, int language);

// The text of the screen-layout file for these glyph places.
std::string ScreenLayoutText(const std::string& boardName, int language, const GlyphPlaces& g);

}  // namespace boardart
