// The text table, the information text and the manual, each chosen by the language number.
#include "menus/texts.h"

#include <memory>

#include "controls/skin_richedit.h"
#include "datafiles/u_Encrypt.h"
#include "menus/menu_panel.h"
#include "platform/data_folder.h"
#include "platform/string_list.h"
#include "render/assets.h"

namespace {

TStringList TextTable;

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
  LoadScrambledList(LanguageFileName(startup ? "Langs\\SPLASH" : "Langs\\GAME", ".txt"),
                    DataFileSeed, TextTable);
}

const std::string& TextLine(std::size_t k) { return TextTable.At(k, "text table"); }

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
