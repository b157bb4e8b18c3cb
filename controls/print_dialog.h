// The skinned "Print setup" dialog: the print service's printers and a PDF file to choose from;
// confirming prints a rich text document as one job, or writes it as that PDF file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "controls/button.h"
#include "controls/control.h"
#include "controls/edit.h"
#include "controls/label.h"
#include "controls/list_box.h"
#include "controls/panel.h"
#include "controls/rich_text.h"

// Windows-1252, as every text the controls show.
struct TPrintDialogTexts {
  std::string Title = "Print setup";
  std::string Printer = "Printer:";
  std::string PdfFile = "PDF file";
  std::string Default = " (default)";
  std::string FileName = "File name of the PDF file:";
  std::string Print = "Print";
  std::string Cancel = "Cancel";
  std::string NoService = "The print service is not running. You can print to a PDF file.";
  std::string NoPrinter = "No printer is set up. You can print to a PDF file.";
  std::string NoName = "Please type a name for the PDF file.";
  std::string IsFolder = "That is a folder. Please type a name for the PDF file.";
  std::string Replace = "That file exists. Press Print again to replace it.";
  std::string Refused = "The job was not taken: ";
  std::string WriteFailed = "The file could not be written: ";
};

// The texts in German.
TPrintDialogTexts GermanPrintDialogTexts();

// Where a typed file name is written: "~" and names without a folder of their own stand for the
// home folder (never the data folder, which is the working folder). Windows-1252 in.
std::filesystem::path PdfFilePath(std::string_view typed);

// Not modal in the sense of waiting: Execute shows the dialog and returns at once; the other
// top-level controls stay disabled until it closes. Its controls are created on the form (named
// after the dialog) and stay there; the dialog must outlive no form it was made on.
class TbsSkinSmallPrintDialog {
 public:
  TbsSkinSmallPrintDialog(TSkinForm& form, const std::string& name);
  ~TbsSkinSmallPrintDialog();
  TbsSkinSmallPrintDialog(const TbsSkinSmallPrintDialog&) = delete;
  TbsSkinSmallPrintDialog& operator=(const TbsSkinSmallPrintDialog&) = delete;

  TPrintDialogTexts Texts;

  // Asks the print service for its printers and shows them with the PDF file, the default
  // printer (else the PDF file) chosen. title: the job's title and the PDF's, Windows-1252;
  // defaultFamily: the font of text whose family the document leaves open.
  void Execute(const TRichDocument& document, const std::string& title,
               const std::string& defaultFamily);
  bool Showing() const { return Panel.Visible(); }
  // Print (as the Print button): sends the job or writes the file and closes, or says in the
  // message line why not and stays open.
  void Confirm();
  void Close();

  TbsSkinExPanel& Panel;
  TbsSkinStdLabel& PrinterLabel;
  TbsSkinListBox& Printers;
  TbsSkinStdLabel& FileLabel;
  TbsSkinEdit& FileName;
  TbsSkinStdLabel& Message;
  TbsSkinButton& PrintButton;
  TbsSkinButton& CancelButton;

 private:
  bool PdfChosen() const;
  void ChoiceChanged();
  void PrintToPrinter(const std::string& printer);
  void PrintToFile();
  void SetMessage(const std::string& text);

  TSkinForm& FForm;
  std::vector<std::string> FPrinterNames;  // UTF-8, in the list's order
  TRichDocument FDocument;
  std::string FTitle, FDefaultFamily;
  // A file the player has been told exists: a second Print with it replaces it.
  std::filesystem::path FReplaceConfirmed;
  std::vector<TControl*> FDisabled;
};
