// The printout of a rich text document: every paragraph laid out with pango and drawn on A4
// pages of a PDF with cairo, the fonts embedded, lines carried over to the next page.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "controls/rich_text.h"

struct TPdfDocument {
  std::string Bytes;
  int Pages = 0;
};

// A4 with margins of 2 cm, in points.
struct TPdfPageSetup {
  double Width = 595.28;
  double Height = 841.89;
  double Margin = 56.69;
};

// Text whose family the document leaves open is set in defaultFamily; text without a colour of
// its own prints black. The title goes into the PDF's metadata (UTF-8).
TPdfDocument RenderRichTextPdf(const TRichDocument& document, std::string_view title,
                               const std::string& defaultFamily, const TPdfPageSetup& page = {});

// Replaces the file atomically (temporary file beside it, then rename); EFileCreateError naming
// the file on failure.
void WritePdfFile(const std::filesystem::path& path, const std::string& bytes);
