// Fonts for the controls and the rich text: family names resolved through fontconfig, opened
// faces cached, Windows-1252 text measured and drawn anti-aliased into a TBitmap32.
#pragma once

#include <string>
#include <string_view>

#include "platform/bitmap32.h"

// A font as the controls describe it. Height is the character (em) height in pixels; Size is the
// same height in points at 96 pixels per inch, as the menu scripts write it.
struct TFont {
  std::string Name = "Arial";
  int Height = 13;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  TColor32 Color = clBlack32;

  int Size() const;
  void SetSize(int points);

  friend bool operator==(const TFont&, const TFont&) = default;
};

// The font file fontconfig chooses for a family and style: a metric-compatible face for the
// Windows families ("Arial" gives Liberation Sans), the closest sans face for an unknown name.
// EPlatformError when fontconfig finds no usable font at all.
std::string FontFileFor(std::string_view family, bool bold, bool italic);

// Measures of a font; all in pixels. Text is Windows-1252 bytes; line breaks are not interpreted.
int TextWidth(const TFont& font, std::string_view text);
// The distance from one line's top to the next one's.
int LineHeight(const TFont& font);
// From a line's top to its baseline.
int FontAscent(const TFont& font);

// src over dst, each with its own straight alpha: the layer of the controls may be transparent
// where it is drawn on, unlike the opaque destinations of BlendPixel.
TColor32 BlendOver(TColor32 src, TColor32 dst);

// Draws one line of text in font.Color (its alpha scales the ink) with the line's top left at
// (x, y), blended over what the bitmap holds; pixels outside `clip` or the bitmap are untouched.
void DrawText(TBitmap32& target, int x, int y, const TFont& font, std::string_view text,
              const TRect& clip);
