// The manual rendered to PDF with its text, umlauts, fonts and pages; paragraphs kept whole and
// in order across page breaks.
#include "controls/print_pdf.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "controls/rich_text.h"
#include "tests/support/print_fixture.h"

namespace {

using PrintPdf = PrintFolderTest;

TEST_F(PrintPdf, ManualKeepsItsTextUmlautsFontsAndPages) {
  const struct {
    const char* file;
    std::vector<std::string> phrases;
  } manuals[] = {
      {"manual.rtf",
       {"Tessaline", "Mahjong solitaire \u2013 the player\u2019s guide", "The goal",
        "Keys and buttons", "The menus"}},
      {"manual1.rtf",
       {"Mahjong-Solit\u00e4r \u2013 die Spielanleitung", "\u00fcbereinander",
        "Tasten und Schaltfl\u00e4chen", "Spielende und Rekorde"}},
  };
  for (const auto& m : manuals) {
    SCOPED_TRACE(m.file);
    const TPdfDocument pdf = RenderRichTextPdf(Manual(m.file), "Tessaline", "Arial");
    EXPECT_TRUE(pdf.Bytes.starts_with("%PDF-"));
    EXPECT_GE(pdf.Pages, 3);
    EXPECT_NE(pdf.Bytes.find("/Count " + std::to_string(pdf.Pages)), std::string::npos);
    // pango's fonts go into the file, so the printout looks the same on any printer.
    EXPECT_NE(pdf.Bytes.find("/FontFile"), std::string::npos);
    const std::optional<std::string> text = PdfText(pdf.Bytes);
    if (!text) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    for (const std::string& phrase : m.phrases) {
      EXPECT_NE(text->find(phrase), std::string::npos) << phrase;
    }
  }
}

TRichParagraph Paragraph(const std::string& text, const TRichParaFormat& format = {}) {
  TRichParagraph p;
  p.Format = format;
  p.Runs.push_back({TRichCharFormat{}, text});
  return p;
}

// Page breaks neither lose nor repeat a line, also inside one long paragraph, and headings
// that keep with the next paragraph never end a page.
TEST_F(PrintPdf, PageBreaksKeepEveryLineInOrder) {
  std::string longText;
  for (int i = 0; i < 900; ++i) longText += "w" + std::to_string(i) + " ";
  TRichParaFormat heading;
  heading.KeepWithNext = true;
  heading.SpaceBefore = 400;
  TRichParaFormat indented;
  indented.LeftIndent = 1440;
  indented.FirstIndent = -360;
  indented.SpaceAfter = 120;
  const struct {
    const char* name;
    std::vector<TRichParagraph> paragraphs;
    std::vector<std::string> inOrder;
    int minPages, maxPages;
  } cases[] = {
      {"empty document", {}, {}, 1, 1},
      {"one short line", {Paragraph("Only line")}, {"Only line"}, 1, 1},
      {"one long paragraph", {Paragraph(longText)}, {"w0 w1", "w450 w451", "w899"}, 2, 4},
      {"many indented paragraphs",
       [&] {
         std::vector<TRichParagraph> ps;
         for (int i = 0; i < 120; ++i) {
           if (i % 10 == 0) ps.push_back(Paragraph("Heading " + std::to_string(i), heading));
           ps.push_back(Paragraph("Item " + std::to_string(i) + " of the list", indented));
         }
         return ps;
       }(),
       {"Heading 0 Item 0 of", "Item 59 of the list", "Heading 110 Item 110", "Item 119"},
       3,
       6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TPdfDocument pdf = RenderRichTextPdf(TRichDocument{c.paragraphs}, "Test", "Arial");
    EXPECT_GE(pdf.Pages, c.minPages);
    EXPECT_LE(pdf.Pages, c.maxPages);
    const std::optional<std::string> text = PdfText(pdf.Bytes);
    if (!text) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    std::size_t at = 0;
    for (const std::string& piece : c.inOrder) {
      const std::size_t found = text->find(piece, at);
      ASSERT_NE(found, std::string::npos) << piece;
      at = found + piece.size();
      // Each piece once: a line printed on two pages would show twice.
      EXPECT_EQ(text->find(piece, at), std::string::npos) << piece;
    }
  }
}

}  // namespace
