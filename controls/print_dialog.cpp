// The print dialog's controls, the choice between a printer and a PDF file, and the printout:
// the document rendered to PDF once, then written or handed to the print service.
#include "controls/print_dialog.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "controls/print_pdf.h"
#include "controls/skin_canvas.h"
#include "controls/skin_form.h"
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/print_service.h"

namespace fs = std::filesystem;

namespace {

// Builds a print dialog out of controls on a form and turns the chosen row into a print job or a
// PDF file. Execute copies the document, fills the list with the printers followed by one PDF row,
// and disables the other top-level controls; Confirm renders the stored copy and submits or writes
// it, and Close hides the panel again. FPrinterNames runs parallel to the list's rows, so a row
// past its end means the PDF file. A refused job or an unusable file name is told in the message
// label and leaves the dialog open.
constexpr int kLayerWidth = 800, kLayerHeight = 600;
constexpr int kWidth = 380, kHeight = 290;
constexpr int kCaptionBar = 21;
// The system colour "window text": the skin stands its own text colour in for it.
constexpr int kWindowText = -0x7FFFFFF8;

// Creates the control as a child of the panel, with the panel's name as prefix. r holds edges in
// panel coordinates: {14, 30, 366, 48} becomes a control of 352 by 18 at 14, 30.
template <class T>
T& Place(TSkinForm& form, TControl& panel, const std::string& name, TRect r) {
  T& control = form.Create<T>(panel.Name() + name, &panel);
  control.SetBounds(r.Left, r.Top, r.Width(), r.Height());
  return control;
}

TbsSkinExPanel& MakePanel(TSkinForm& form, const std::string& name) {
  TbsSkinExPanel& panel = form.Create<TbsSkinExPanel>(name, nullptr);
  panel.SetDefaultCaptionHeight(kCaptionBar);
  panel.SetShowCloseButton(true);
  // Centred on the layer: left (800 - 380) / 2 = 210, top (600 - 290) / 2 = 155.
  panel.SetBounds((kLayerWidth - kWidth) / 2, (kLayerHeight - kHeight) / 2, kWidth, kHeight);
  panel.SetVisible(false);
  return panel;
}

// The form hands the labels and the list the holder's font, black as on a desktop window; on the
// skin's dark face they keep its size and style but take the skin's text colour.
void ShowOnSkin(TControl& control) {
  TFont font = control.Font();
  font.Color = ColorToColor32(kWindowText);
  control.SetFont(font);
}

fs::path HomeFolder() {
  // An empty HOME counts as unset; then the user database is asked, and the root folder is the
  // last resort.
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* user = ::getpwuid(::getuid()); user != nullptr) return user->pw_dir;
  return "/";
}

// Cuts blanks from both ends and leaves inner ones. Text of nothing but blanks comes back empty,
// which PdfFilePath passes on as "no name".
std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// A temporary file for the job, removed when the service has read it.
class TJobFile {
 public:
  explicit TJobFile(const std::string& bytes)
      : FPath((fs::temp_directory_path() / "tessaline-print-XXXXXX").string()) {
    // mkstemp fills in the X's inside FPath, so the member holds the real name from here on. Only
    // the reserved name is needed: WritePdfFile writes a file of its own and renames it over this
    // one.
    const int fd = ::mkstemp(FPath.data());
    if (fd < 0) throw EFileCreateError(FPath + ": " + std::strerror(errno));
    ::close(fd);
    WritePdfFile(FPath, bytes);
  }
  ~TJobFile() { ::unlink(FPath.c_str()); }
  TJobFile(const TJobFile&) = delete;
  TJobFile& operator=(const TJobFile&) = delete;
  const std::string& Path() const { return FPath; }

 private:
  std::string FPath;
};

}  // namespace

TPrintDialogTexts GermanPrintDialogTexts() {
  TPrintDialogTexts t;
  t.Title = "Druckeinrichtung";
  t.Printer = "Drucker:";
  t.PdfFile = "PDF-Datei";
  t.Default = " (Standard)";
  t.FileName = "Dateiname der PDF-Datei:";
  t.Print = "Drucken";
  t.Cancel = "Abbrechen";
  t.NoService = "Der Druckdienst l\xE4uft nicht. Sie k\xF6nnen in eine PDF-Datei drucken.";
  t.NoPrinter = "Es ist kein Drucker eingerichtet. Sie k\xF6nnen in eine PDF-Datei drucken.";
  t.NoName = "Bitte geben Sie einen Namen f\xFCr die PDF-Datei ein.";
  t.IsFolder = "Das ist ein Ordner. Bitte geben Sie einen Namen f\xFCr die PDF-Datei ein.";
  t.Replace =
      "Die Datei gibt es schon. Mit \x84"
      "Drucken\x93"
      " ersetzen Sie sie.";
  t.Refused = "Der Auftrag wurde nicht angenommen: ";
  t.WriteFailed = "Die Datei lie\xDF sich nicht schreiben: ";
  return t;
}

// With the home folder /home/u, "a.pdf" and "~/a.pdf" both give /home/u/a.pdf, "sub/a.pdf" gives
// /home/u/sub/a.pdf, and "/tmp/a.pdf" stays as it is. An empty result means that no name was
// typed.
fs::path PdfFilePath(std::string_view typed) {
  const fs::path name = Cp1252ToUtf8(Trimmed(typed));
  if (name.empty()) return {};
  const std::string text = name.string();
  if (text == "~") return HomeFolder();
  if (text.starts_with("~/")) return HomeFolder() / text.substr(2);
  return name.is_absolute() ? name : HomeFolder() / name;
}

// Panel is declared before the other controls and so exists when they are placed on it. The
// handlers capture this, which is why the destructor takes them off controls that stay on the
// form.
TbsSkinSmallPrintDialog::TbsSkinSmallPrintDialog(TSkinForm& form, const std::string& name)
    : Panel(MakePanel(form, name)),
      PrinterLabel(Place<TbsSkinStdLabel>(form, Panel, "PrinterLabel", {14, 30, 366, 48})),
      Printers(Place<TbsSkinListBox>(form, Panel, "Printers", {14, 50, 366, 152})),
      FileLabel(Place<TbsSkinStdLabel>(form, Panel, "FileLabel", {14, 160, 366, 178})),
      FileName(Place<TbsSkinEdit>(form, Panel, "FileName", {14, 180, 366, 204})),
      Message(Place<TbsSkinStdLabel>(form, Panel, "Message", {14, 210, 366, 246})),
      PrintButton(Place<TbsSkinButton>(form, Panel, "Print", {178, 252, 268, 280})),
      CancelButton(Place<TbsSkinButton>(form, Panel, "Cancel", {276, 252, 366, 280})),
      FForm(form) {
  Message.SetWordWrap(true);
  FileName.MaxLength = 255;
  Panel.OnClose = [this](TControl&) { Close(); };
  Printers.OnListBoxClick = [this](TControl&) { ChoiceChanged(); };
  PrintButton.OnClick = [this](TControl&) { Confirm(); };
  CancelButton.OnClick = [this](TControl&) { Close(); };
}

TbsSkinSmallPrintDialog::~TbsSkinSmallPrintDialog() {
  // Comes first so that the controls Execute disabled work again even when the dialog is destroyed
  // while showing.
  Close();
  Panel.OnClose = nullptr;
  Printers.OnListBoxClick = nullptr;
  PrintButton.OnClick = nullptr;
  CancelButton.OnClick = nullptr;
}

void TbsSkinSmallPrintDialog::Execute(const TRichDocument& document, const std::string& title,
                                      const std::string& defaultFamily) {
  FDocument = document;
  FTitle = title;
  FDefaultFamily = defaultFamily;
  FReplaceConfirmed.clear();
  Panel.SetCaption(Texts.Title);
  PrinterLabel.SetCaption(Texts.Printer);
  FileLabel.SetCaption(Texts.FileName);
  PrintButton.SetCaption(Texts.Print);
  CancelButton.SetCaption(Texts.Cancel);
  const std::initializer_list<TControl*> texts = {&PrinterLabel, &Printers, &FileLabel, &Message};
  for (TControl* text : texts) ShowOnSkin(*text);
  // A name left from an earlier showing is kept; only an empty field gets the suggestion.
  if (FileName.Text().empty()) FileName.SetText("~/" + title + ".pdf");

  const std::optional<std::vector<TPrinter>> printers = PrintService().Printers();
  FPrinterNames.clear();
  Printers.Items.Clear();
  int chosen = -1;
  for (const TPrinter& p : printers.value_or(std::vector<TPrinter>{})) {
    // The printer's place in FPrinterNames is used as its row, so the list has to stay in the
    // order of adding. A sorted list would break this, PdfChosen and Confirm.
    if (p.IsDefault) chosen = static_cast<int>(FPrinterNames.size());
    FPrinterNames.push_back(p.Name);
    Printers.Items.Add(ToCp1252Lossy(p.Name) + (p.IsDefault ? Texts.Default : ""));
  }
  const int pdf = Printers.Items.Add(Texts.PdfFile);
  Printers.SetItemIndex(chosen >= 0 ? chosen : pdf);
  SetMessage(!printers ? Texts.NoService : FPrinterNames.empty() ? Texts.NoPrinter : "");
  // Brings the file name field in line with the preselected row without waiting for a click.
  ChoiceChanged();

  // The page builder hides every control of these kinds; the dialog shows its own again.
  for (TControl* c : Panel.Children()) c->SetVisible(true);
  FDisabled.clear();
  for (const auto& c : FForm.Components()) {
    // Controls that are disabled already are not recorded, so Close does not switch them on.
    if (c->Parent() == nullptr && c.get() != &Panel && c->Enabled()) {
      c->SetEnabled(false);
      FDisabled.push_back(c.get());
    }
  }
  Panel.SetEnabled(true);
  Panel.SetVisible(true);
  Panel.BringToFront();
}

void TbsSkinSmallPrintDialog::Close() {
  Panel.SetVisible(false);
  for (TControl* c : FDisabled) c->SetEnabled(true);
  FDisabled.clear();
  FDocument = {};
}

bool TbsSkinSmallPrintDialog::PdfChosen() const {
  // No selection counts as the PDF file too, which keeps Confirm from indexing FPrinterNames with
  // a negative row.
  return Printers.ItemIndex() < 0 ||
         static_cast<std::size_t>(Printers.ItemIndex()) >= FPrinterNames.size();
}

void TbsSkinSmallPrintDialog::ChoiceChanged() { FileName.SetEnabled(PdfChosen()); }

void TbsSkinSmallPrintDialog::SetMessage(const std::string& text) { Message.SetCaption(text); }

void TbsSkinSmallPrintDialog::Confirm() {
  try {
    if (PdfChosen()) {
      PrintToFile();
    } else {
      PrintToPrinter(FPrinterNames[static_cast<std::size_t>(Printers.ItemIndex())]);
    }
  } catch (const EPlatformError& e) {
    SetMessage(Texts.WriteFailed + e.what());
  }
}

void TbsSkinSmallPrintDialog::PrintToPrinter(const std::string& printer) {
  const std::string title = Cp1252ToUtf8(FTitle);
  // The job file has to live until Submit returns, as only its path is handed over. It is deleted
  // when this method ends, also after a refusal.
  const TJobFile job(RenderRichTextPdf(FDocument, title, FDefaultFamily).Bytes);
  const TPrintJob result = PrintService().Submit(printer, job.Path(), title);
  if (result.Id <= 0) {
    SetMessage(Texts.Refused + ToCp1252Lossy(result.Error));
    return;
  }
  Close();
}

void TbsSkinSmallPrintDialog::PrintToFile() {
  const fs::path path = PdfFilePath(FileName.Text());
  if (path.empty()) return SetMessage(Texts.NoName);
  if (fs::is_directory(path)) return SetMessage(Texts.IsFolder);
  // The first Print on an existing file only records the path and asks; the second finds the same
  // path and goes on. Typing another existing name asks again for that one.
  if (fs::exists(path) && path != FReplaceConfirmed) {
    FReplaceConfirmed = path;
    return SetMessage(Texts.Replace);
  }
  WritePdfFile(path, RenderRichTextPdf(FDocument, Cp1252ToUtf8(FTitle), FDefaultFamily).Bytes);
  Close();
}
