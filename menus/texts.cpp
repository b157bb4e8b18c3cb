// The text table, the information text and the manual, each chosen by the language number.
#include "menus/texts.h"

#include <memory>
#include <utility>

#include "controls/skin_richedit.h"
#include "datafiles/u_Encrypt.h"
#include "menus/menu_panel.h"
#include "platform/cp1252.h"
#include "platform/data_folder.h"
#include "platform/errors.h"
#include "platform/string_list.h"
#include "render/assets.h"

namespace {

TStringList TextTable;
// The file the table came from, for the message when a text is missing.
std::string TextTableName;

constexpr std::string_view kVersion = "Version 1.10d";
constexpr std::size_t kInfoClosingText = 22;
// The sound library the game really plays through.
constexpr std::string_view kSoundCredit = "SDL2_mixer by Sam Lantinga and the SDL community";

}  // namespace

std::string LanguageFileName(std::string_view base, std::string_view extension) {
  const std::string plain = std::string(base) + std::string(extension);
  const std::string localised =
      std::string(base) + std::to_string(LanguageNumber) + std::string(extension);
  return DataFileExists(localised) ? localised : plain;
}

void LoadTexts(bool startup) {
  std::string name = LanguageFileName(startup ? "Langs\\SPLASH" : "Langs\\GAME", ".txt");
  LoadScrambledList(name, DataFileSeed, TextTable);
  TextTableName = std::move(name);
}

const std::string& TextLine(std::size_t k) {
  if (k >= TextTable.Count()) {
    throw EListIndexError(Cp1252ToUtf8(TextTableName) + ", line " + std::to_string(k + 1) +
                          ": the game needs this text, but the file has only " +
                          std::to_string(TextTable.Count()) + " lines");
  }
  return TextTable.Lines[k];
}

std::string InfoText() {
  TStringList info;
  LoadScrambledList(LanguageFileName("Info\\info", ".txt"), DataFileSeed, info);
  info.Add("");
  info.Add(TextLine(kInfoClosingText));
  info.Lines.front() += kVersion;
  // Every line ends in CR LF; the caption's last line does not.
  std::string caption = info.Text();
  caption.resize(caption.size() - 2);
  return caption;
}

void ShowInfoText() { MenuControls().Label1.SetCaption(InfoText()); }

void LoadManual(const std::string& path) {
  const std::unique_ptr<TMemoryStream> buffer = LoadScrambledStream(path, DataFileSeed);
  TbsSkinRichEdit& manual = MenuControls().RichEdit1;
  manual.LoadFromStream(*buffer);
  manual.Lines.Add("");
  manual.Lines.Add("Sound System:");
  manual.Lines.Add(kSoundCredit);
}
