// Printing: the manual rendered to PDF with its text, umlauts, fonts and pages; paragraphs kept
// whole and in order across page breaks; the print dialog over a recording print service with
// no service, no printer and two printers, its jobs and its PDF file with the replace check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/print_dialog.h"
#include "platform/print_pdf.h"
#include "platform/print_service.h"
#include "platform/rich_text.h"
#include "tests/support/test_folder.h"

#ifndef TESSALINE_SOURCE_DIR
#error "TESSALINE_SOURCE_DIR must name the source tree"
#endif

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TRichDocument Manual(const std::string& file) {
  const std::string rtf =
      ReadBytes(fs::path(TESSALINE_SOURCE_DIR) / "data" / "files" / "Info" / file);
  EXPECT_FALSE(rtf.empty()) << file;
  return ReadRichText(rtf, TRichCharFormat{});
}

class PrintFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder = FreshTestFolder("tessaline-printtest");
  }
  void TearDown() override { fs::remove_all(Folder); }

  // The text pdftotext reads from the PDF (UTF-8, blanks and line ends folded to one blank), or
  // nullopt when the tool is missing.
  std::optional<std::string> PdfText(const std::string& bytes) const {
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) return std::nullopt;
    const fs::path pdf = Folder / "text.pdf", txt = Folder / "text.txt";
    std::ofstream(pdf, std::ios::binary) << bytes;
    const std::string command =
        "pdftotext -enc UTF-8 '" + pdf.string() + "' '" + txt.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::string folded;
    for (const char c : ReadBytes(txt)) {
      const bool blank = c == ' ' || c == '\n' || c == '\f' || c == '\r';
      if (!blank) {
        folded += c;
      } else if (!folded.empty() && folded.back() != ' ') {
        folded += ' ';
      }
    }
    return folded;
  }

  fs::path Folder;
};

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

class PrintDialogTest : public PrintFolderTest {
 protected:
  void SetUp() override {
    PrintFolderTest::SetUp();
    if (const char* home = std::getenv("HOME")) SavedHome = home;
    ::setenv("HOME", Folder.c_str(), 1);
    SetPrintService(&Service);
    Blocked = &Form.Create<TbsSkinButton>("Behind", nullptr);
  }
  void TearDown() override {
    Dialog.reset();
    SetPrintService(nullptr);
    if (SavedHome) {
      ::setenv("HOME", SavedHome->c_str(), 1);
    } else {
      ::unsetenv("HOME");
    }
    PrintFolderTest::TearDown();
  }

  // The one dialog of the form, shown again as often as asked.
  void Open() {
    if (!Dialog) Dialog.emplace(Form, "PrintDialog1");
    Dialog->Execute(Manual("manual.rtf"), "Tessaline", "Arial");
  }

  TSkinForm Form;
  TRecordingPrintService Service;
  std::optional<TbsSkinSmallPrintDialog> Dialog;
  TControl* Blocked = nullptr;
  std::optional<std::string> SavedHome;
};

TEST_F(PrintDialogTest, ListsWhatTheServiceOffers) {
  const TPrintDialogTexts texts;
  const struct {
    const char* name;
    std::optional<std::vector<TPrinter>> offered;
    std::vector<std::string> items;
    int chosen;
    std::string message;
  } cases[] = {
      {"no print service", std::nullopt, {"PDF file"}, 0, texts.NoService},
      {"no printer", std::vector<TPrinter>{}, {"PDF file"}, 0, texts.NoPrinter},
      {"two printers",
       std::vector<TPrinter>{{"Office", false}, {"Kitchen_Laser", true}},
       {"Office", "Kitchen_Laser (default)", "PDF file"},
       1,
       ""},
      {"no default printer",
       std::vector<TPrinter>{{"Office", false}, {"B\u00fcro", false}},
       {"Office", "B\xFCro", "PDF file"},
       2,
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Service.Offered = c.offered;
    Open();
    EXPECT_TRUE(Dialog->Showing());
    EXPECT_EQ(Dialog->Panel.Caption(), "Print setup");
    EXPECT_EQ(Dialog->Printers.Items.Lines(), c.items);
    EXPECT_EQ(Dialog->Printers.ItemIndex(), c.chosen);
    EXPECT_EQ(Dialog->Message.Caption(), c.message);
    // The file name counts only for the PDF file.
    EXPECT_EQ(Dialog->FileName.Enabled(), c.chosen + 1 == static_cast<int>(c.items.size()));
    // What stood behind waits for the dialog.
    EXPECT_FALSE(Blocked->Enabled());
    Dialog->Close();
    EXPECT_TRUE(Blocked->Enabled());
    EXPECT_FALSE(Dialog->Showing());
  }
}

TEST_F(PrintDialogTest, SpeaksTheLanguageOfItsTexts) {
  Dialog.emplace(Form, "PrintDialog1");
  Dialog->Texts = GermanPrintDialogTexts();
  Service.Offered = std::nullopt;
  Open();
  const TPrintDialogTexts& texts = Dialog->Texts;
  EXPECT_EQ(Dialog->Panel.Caption(), "Druckeinrichtung");
  EXPECT_EQ(Dialog->PrinterLabel.Caption(), texts.Printer);
  EXPECT_EQ(Dialog->FileLabel.Caption(), texts.FileName);
  EXPECT_EQ(Dialog->PrintButton.Caption(), "Drucken");
  EXPECT_EQ(Dialog->CancelButton.Caption(), "Abbrechen");
  EXPECT_EQ(Dialog->Printers.Items.Lines(), std::vector<std::string>{"PDF-Datei"});
  EXPECT_EQ(Dialog->Message.Caption(), texts.NoService);
}

// WCAG's contrast ratio of two opaque colours.
double ContrastRatio(TColor32 a, TColor32 b) {
  const auto luminance = [](TColor32 c) {
    const auto linear = [](std::uint8_t v) {
      const double s = v / 255.0;
      return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(RedOf(c)) + 0.7152 * linear(GreenOf(c)) + 0.0722 * linear(BlueOf(c));
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The window gives every label and list the holder's font, black as a desktop's window text;
// the dialog's texts keep its face and size yet stand out on the skin's dark face.
TEST_F(PrintDialogTest, TextsInTheHoldersFontStayReadable) {
  Service.Offered = std::vector<TPrinter>{{"Office", true}, {"Kitchen", false}};
  Open();
  TFont holder;
  holder.Bold = true;
  holder.Height = 13;
  const std::initializer_list<TControl*> texts = {&Dialog->PrinterLabel, &Dialog->Printers,
                                                  &Dialog->FileLabel, &Dialog->Message};
  for (TControl* text : texts) {
    text->SetUseSkinFont(false);
    text->SetFont(holder);
  }
  Open();
  const TColor32 face = ColorToColor32(-0x7FFFFFF1);  // the system's button face
  for (TControl* text : texts) {
    SCOPED_TRACE(text->Name());
    const TFont drawn = text->DrawFont();
    EXPECT_EQ(drawn.Name, holder.Name);
    EXPECT_EQ(drawn.Height, holder.Height);
    EXPECT_TRUE(drawn.Bold);
    EXPECT_GE(ContrastRatio(drawn.Color, face), 4.5);
  }
}

// Every message of either language stands in the message line's two rows, in the holder's font
// that the window gives the dialog.
TEST_F(PrintDialogTest, MessagesFitTheirLine) {
  Open();
  TFont holder;
  holder.Bold = true;
  holder.Height = 13;
  Dialog->Message.SetUseSkinFont(false);
  Dialog->Message.SetFont(holder);
  for (const TPrintDialogTexts& texts : {TPrintDialogTexts{}, GermanPrintDialogTexts()}) {
    for (const std::string& text :
         {texts.NoService, texts.NoPrinter, texts.NoName, texts.IsFolder, texts.Replace}) {
      Dialog->Message.SetCaption(text);
      const auto lines = Dialog->Message.Layout();
      EXPECT_LE(static_cast<int>(lines.size()) * LineHeight(Dialog->Message.DrawFont()),
                Dialog->Message.Height())
          << text;
    }
  }
}

TEST_F(PrintDialogTest, PrintsOneJobTitledWithTheCaption) {
  Service.Offered = std::vector<TPrinter>{{"Office", false}, {"Kitchen_Laser", true}};
  Open();
  Dialog->Printers.SetItemIndex(0);
  Dialog->Confirm();
  ASSERT_EQ(Service.Jobs.size(), 1u);
  EXPECT_EQ(Service.Jobs[0].Printer, "Office");
  EXPECT_EQ(Service.Jobs[0].Title, "Tessaline");
  EXPECT_TRUE(Service.Jobs[0].Bytes.starts_with("%PDF-"));
  EXPECT_FALSE(Dialog->Showing());
  EXPECT_TRUE(Blocked->Enabled());
  // The job's file goes once the service has it.
  EXPECT_FALSE(fs::exists(Service.Jobs[0].File));
}

TEST_F(PrintDialogTest, WritesThePdfFileAndAsksBeforeReplacing) {
  const TPrintDialogTexts texts;
  Service.Offered = std::nullopt;
  Open();
  EXPECT_EQ(Dialog->FileName.Text(), "~/Tessaline.pdf");
  EXPECT_EQ(PdfFilePath("~/Tessaline.pdf"), Folder / "Tessaline.pdf");
  EXPECT_EQ(PdfFilePath("  manual.pdf "), Folder / "manual.pdf");
  EXPECT_EQ(PdfFilePath("/tmp/x.pdf"), fs::path("/tmp/x.pdf"));

  const struct {
    const char* typed;
    std::string message;
  } refused[] = {{"", texts.NoName}, {"   ", texts.NoName}, {"~", texts.IsFolder}};
  for (const auto& r : refused) {
    SCOPED_TRACE(r.typed);
    Dialog->FileName.SetText(r.typed);
    Dialog->Confirm();
    EXPECT_TRUE(Dialog->Showing());
    EXPECT_EQ(Dialog->Message.Caption(), r.message);
  }

  const fs::path target = Folder / "Guide \xC3\xA4.pdf";
  std::ofstream(target) << "the player's own file";
  Dialog->FileName.SetText("~/Guide \xE4.pdf");
  Dialog->Confirm();
  EXPECT_EQ(Dialog->Message.Caption(), texts.Replace);
  EXPECT_EQ(ReadBytes(target), "the player's own file");
  Dialog->Confirm();
  EXPECT_FALSE(Dialog->Showing());
  EXPECT_TRUE(ReadBytes(target).starts_with("%PDF-"));
  EXPECT_TRUE(Service.Jobs.empty());

  // A name not seen before is written at once.
  Open();
  Dialog->FileName.SetText("fresh.pdf");
  Dialog->Confirm();
  EXPECT_FALSE(Dialog->Showing());
  EXPECT_TRUE(ReadBytes(Folder / "fresh.pdf").starts_with("%PDF-"));
}

}  // namespace
