// The rich text document behind the manual: an RTF reader for the subset real files use, a
// word-wrapping layout measured with the program's fonts, and the drawing of a window of it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bitmap32.h"
#include "platform/fonts.h"

// Character formatting of one run. An empty family and an absent colour stand for the showing
// control's font and font colour (RTF's "auto" colour and text without a font table).
struct TRichCharFormat {
  std::string FontFamily;
  int SizeHalfPoints = 24;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  std::optional<TColor32> Color;
  friend bool operator==(const TRichCharFormat&, const TRichCharFormat&) = default;
};

enum class TRichAlignment : unsigned char { Left, Centre, Right, Justify };

// Paragraph formatting; every distance is in twips (1/1440 inch), as RTF writes them.
struct TRichParaFormat {
  TRichAlignment Alignment = TRichAlignment::Left;
  int LeftIndent = 0;
  int RightIndent = 0;
  int FirstIndent = 0;  // relative to LeftIndent, negative for a hanging first line
  int SpaceBefore = 0;
  int SpaceAfter = 0;
  bool KeepWithNext = false;
  std::vector<int> TabStops;  // ascending positions from the left edge of the text area
  friend bool operator==(const TRichParaFormat&, const TRichParaFormat&) = default;
};

// Text is UTF-8, so characters given as \uN that Windows-1252 lacks survive; a tab is '\t', a
// line break inside the paragraph is '\n'.
struct TRichRun {
  TRichCharFormat Format;
  std::string Text;
};

struct TRichParagraph {
  TRichParaFormat Format;
  std::vector<TRichRun> Runs;
  // The format at the paragraph's end: it gives an empty paragraph its height.
  TRichCharFormat MarkFormat;
  std::string PlainText() const;
};

struct TRichDocument {
  std::vector<TRichParagraph> Paragraphs;
};

// Limits that keep hostile files harmless, each with what happens when it is reached: deeper
// groups share the state of the deepest kept one, longer parameters saturate, more tab stops per
// paragraph are dropped, font names are cut, further font-table entries are ignored, and the
// document ends (as a truncated file would) at the last paragraph or run it may hold. Memory then
// stays in proportion to the input, with a ceiling.
constexpr int kRtfMaxGroupDepth = 256;
constexpr int kRtfMaxTabStops = 64;
constexpr int kRtfMinHalfPoints = 2;
constexpr int kRtfMaxHalfPoints = 1000;
constexpr std::size_t kRtfMaxFontNameBytes = 64;
constexpr std::size_t kRtfMaxFonts = 64;
constexpr std::size_t kRtfMaxParagraphs = 20000;
constexpr std::size_t kRtfMaxRuns = 50000;  // in the whole document
// The layout measures with at most this many distinct fonts; runs in further fonts are set in
// the showing control's font.
constexpr std::size_t kRichMaxLayoutFonts = 16;

// Bytes beginning with "{\rtf" are read as RTF: whatever could be read from a damaged file is
// kept, bytes after the closing brace are ignored. Other bytes are plain Windows-1252 text, one
// paragraph per line, in plainFormat.
TRichDocument ReadRichText(std::string_view bytes, const TRichCharFormat& plainFormat);

// Appends one paragraph of Windows-1252 text (no line breaks in it).
void AppendPlainParagraph(TRichDocument& document, std::string_view cp1252Text,
                          const TRichCharFormat& format, const TRichParaFormat& paraFormat);

// 96 dots per inch on screen.
constexpr int TwipsToPixels(int twips) { return twips / 15; }
// The pixel height of the em of a font of halfPoints / 2 points, and back, rounded.
constexpr int HalfPointsToPixels(int halfPoints) { return (halfPoints * 2 + 1) / 3; }
constexpr int PixelsToHalfPoints(int pixels) { return (pixels * 3 + 1) / 2; }

// Windows-1252 for the fonts: characters the code page lacks become "?", one each.
std::string ToCp1252Lossy(std::string_view utf8);

// ---- Layout and drawing on screen, in pixels.

// Text of one font placed on a line; Windows-1252, as the fonts draw it (characters outside the
// code page show as "?").
struct TRichPiece {
  int X = 0;  // from the left edge of the text area
  int Width = 0;
  TFont Font;
  std::string Text;
};

struct TRichLine {
  int Top = 0;  // from the top of the text
  int Height = 0;
  int Ascent = 0;  // from Top to the baseline
  std::size_t Paragraph = 0;
  std::vector<TRichPiece> Pieces;
};

struct TRichLayout {
  int Width = 0;   // laid out for
  int Height = 0;  // of the whole text, paragraph spacing included
  std::vector<TRichLine> Lines;
};

// Wraps every paragraph at blanks to the width (a word wider than its line is broken between
// characters), puts tabs on the paragraph's tab stops (then every half inch) and stacks the
// lines with their paragraph spacing. Family and colour left open by the document come from
// defaultFont; sizes are those of the document.
TRichLayout LayoutRichText(const TRichDocument& document, int width, const TFont& defaultFont);

// Draws the lines that meet the window starting scrollY pixels into the text, with the text's
// left edge at origin.X and the window's top at origin.Y; only pixels inside clip change.
void DrawRichText(TBitmap32& target, TPoint origin, const TRect& clip, const TRichLayout& layout,
                  int scrollY);
