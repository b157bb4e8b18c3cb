// Shared by the tests of the rich text and of the rich edit: documents read from RTF, the
// shipped manuals as bytes, and the rows a drawing inked.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "controls/rich_text.h"
#include "platform/bitmap32.h"

#ifndef TESSALINE_SOURCE_DIR
#error "TESSALINE_SOURCE_DIR must name the source tree"
#endif

namespace {

const TRichCharFormat kPlain{};

inline TRichDocument Read(std::string_view rtf) { return ReadRichText(rtf, kPlain); }

inline std::string Manual(const std::string& name) {
  std::ifstream file(std::string(TESSALINE_SOURCE_DIR) + "/data/files/Info/" + name,
                     std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline TRichDocument Document(std::string_view body) {
  return Read("{\\rtf1{\\fonttbl{\\f0 Arial;}}" + std::string(body) + "}");
}

inline int InkedRows(const TBitmap32& bitmap, TColor32 background) {
  int rows = 0;
  for (int y = 0; y < bitmap.Height(); ++y) {
    bool inked = false;
    for (int x = 0; x < bitmap.Width() && !inked; ++x) inked = bitmap.Pixel(x, y) != background;
    rows += inked;
  }
  return rows;
}

}  // namespace
