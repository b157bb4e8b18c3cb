// The print dialog over a recording print service with no service, no printer and two printers,
// its jobs and its PDF file with the replace check.
#include "controls/print_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "controls/button.h"
#include "controls/rich_text.h"
#include "controls/skin_canvas.h"
#include "controls/skin_form.h"
#include "platform/print_service.h"
#include "tests/support/print_fixture.h"

namespace {

namespace fs = std::filesystem;

class PrintDialogTest : public PrintFolderTest {
 protected:
  void SetUp() override {
    PrintFolderTest::SetUp();
    // An unset HOME leaves SavedHome without a value, so TearDown can unset the variable again
    // instead of leaving it empty.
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
    // Built only if it is not there yet, so a test can create the dialog itself and change its
    // Texts before the first showing.
    if (!Dialog) Dialog.emplace(Form, "PrintDialog1");
    Dialog->Execute(Manual("manual.rtf"), "Tessaline", "Arial");
  }

  // Declared before Dialog, which is built on it: members are destroyed in reverse order, so the
  // form outlives the dialog.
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
    // No value means that there is no print service, an empty vector a service without printers;
    // the dialog has a message for each.
    std::optional<std::vector<TPrinter>> offered;
    std::vector<std::string> items;
    // The default printer is chosen if there is one, otherwise the PDF line, which comes last:
    // index 2 after two printers without a default.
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
    // Printer names come from the service as UTF-8 and are listed in Windows-1252, so the two
    // bytes of ü become the single byte FC.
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
  // Created here and not by Open, because the texts must be in place before Execute shows them.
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
    // Undoes the gamma curve of one channel after scaling it to 0..1, since luminance adds up only
    // in linear light.
    const auto linear = [](std::uint8_t v) {
      const double s = v / 255.0;
      return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(RedOf(c)) + 0.7152 * linear(GreenOf(c)) + 0.0722 * linear(BlueOf(c));
  };
  const double la = luminance(a), lb = luminance(b);
  // Putting the lighter colour on top makes the order of the arguments irrelevant. Black and white
  // give 1.05 / 0.05 = 21, two equal colours 1.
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
  // Shown again with the holder's font in place, so the colours checked are those after a fresh
  // Execute.
  Open();
  const TColor32 face = ColorToColor32(-0x7FFFFFF1);  // the system's button face
  for (TControl* text : texts) {
    SCOPED_TRACE(text->Name());
    const TFont drawn = text->DrawFont();
    EXPECT_EQ(drawn.Name, holder.Name);
    EXPECT_EQ(drawn.Height, holder.Height);
    EXPECT_TRUE(drawn.Bold);
    // 4.5 is the WCAG level AA minimum for text of normal size.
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
      // Layout gives the lines after wrapping, so their number times the line height is the room
      // the message needs.
      EXPECT_LE(static_cast<int>(lines.size()) * LineHeight(Dialog->Message.DrawFont()),
                Dialog->Message.Height())
          << text;
    }
  }
}

TEST_F(PrintDialogTest, PrintsOneJobTitledWithTheCaption) {
  Service.Offered = std::vector<TPrinter>{{"Office", false}, {"Kitchen_Laser", true}};
  Open();
  // Picks Office over the preselected default, so the job proves that the chosen line decides.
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
  // A leading tilde and a bare name both lead to HOME, blanks around the name are dropped, and an
  // absolute path stays as it is.
  EXPECT_EQ(PdfFilePath("~/Tessaline.pdf"), Folder / "Tessaline.pdf");
  EXPECT_EQ(PdfFilePath("  manual.pdf "), Folder / "manual.pdf");
  EXPECT_EQ(PdfFilePath("/tmp/x.pdf"), fs::path("/tmp/x.pdf"));

  // Each refusal leaves the dialog open, so the next entry can be typed in the same showing.
  // Blanks alone count as no name, and a lone tilde is the home folder itself.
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

  // The same ä in two encodings: C3 A4 in the file's name on disk, the single byte E4 in the edit
  // field. The dialog must convert it to find the existing file.
  const fs::path target = Folder / "Guide \xC3\xA4.pdf";
  // The temporary stream closes at the end of the statement, so the text is in the file before the
  // dialog looks.
  std::ofstream(target) << "the player's own file";
  Dialog->FileName.SetText("~/Guide \xE4.pdf");
  // The first Confirm only asks and leaves the file as it was; the second, with the name
  // unchanged, replaces it.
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
