// Reads and writes the settings files through the scrambled store. "GAME.CFG" and
// "FIRSTINT.CFG" are each described by one table of their lines; reading and writing walk it.
#include "shell/settings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include "datafiles/u_Encrypt.h"
#include "game/game.h"
#include "menus/menu_state.h"
#include "platform/data_folder.h"
#include "platform/errors.h"
#include "platform/number_text.h"
#include "render/assets.h"
#include "render/board_drawing.h"
#include "shell/shell_state.h"
#include "sound/effects_music.h"

namespace {

constexpr std::string_view kFirstFile = "FIRSTINT.CFG";
constexpr std::string_view kGameFile = "GAME.CFG";
constexpr std::string_view kFavouritesFile = "FavList.lst";
constexpr std::string_view kSolverFile = "SOLVER.CFG";
constexpr std::string_view kLayoutFolder = "LAYOUTS\\", kLayoutExtension = ".lyb";

// The encodings of a line.
struct TNameLine {  // a name used as Folder + name + Extension
  std::string* Name;
  std::string_view Folder, Extension;
};
struct TPlayerLine {  // written without surrounding blanks
  std::string* Name;
};
struct TFlagLine {
  bool* Flag;
};
struct TNumberLine {
  std::uint8_t* Number;
  int Low, High;
};
struct TFixedLine {  // written, never read
  std::string_view Word;
};

struct TSettingLine {
  int Line;
  std::string_view What;
  std::variant<TNameLine, TPlayerLine, TFlagLine, TNumberLine, TFixedLine> Value;
};

constexpr std::array<TSettingLine, 2> kFirstLines{{
    {1, "language", TNumberLine{&LanguageNumber, 0, 255}},
    {2, "full screen", TFlagLine{&FullScreen}},
}};

constexpr std::array<TSettingLine, 15> kGameLines{{
    {1, "tile set", TNameLine{&Game.TileSetName, "TileSets\\", ".crd"}},
    {2, "layout", TNameLine{&Game.LayoutName, kLayoutFolder, kLayoutExtension}},
    {3, "board", TNameLine{&Game.BoardName, "Boards\\", ".crd"}},
    {4, "music", TNameLine{&Game.MusicName, "Music\\", ".ogg"}},
    {5, "player name", TPlayerLine{&Game.PlayerName}},
    {6, "show free tiles", TFlagLine{&Game.ShowFreeTiles}},
    {7, "placeholder", TFixedLine{"Platzhalter"}},
    {8, "show playable tiles", TFlagLine{&Game.ShowPlayableTiles}},
    {9, "variant code", TNumberLine{&Game.VariantCode, 0, kVariants - 1}},
    {10, "cursor", TNumberLine{&CursorKind, 0, 2}},
    {11, "music volume", TNumberLine{&MusicVolume, 0, 255}},
    {12, "fewer animations", TFlagLine{&Game.FewerAnimations}},
    {13, "no animations", TFlagLine{&Game.NoAnimations}},
    {14, "tile style", TNumberLine{&Game.TileStyle, 0, 2}},
    {15, "hover highlight", TFlagLine{&HoverHighlight}},
}};

// The solver's options have a file of their own, so that the others keep their formats.
constexpr std::array<TSettingLine, 2> kSolverLines{{
    {1, "winnable deals", TFlagLine{&Game.WinnableDeals}},
    {2, "say when a game can no longer be won", TFlagLine{&Game.WinnabilityWatch}},
}};

// The files are read by position: entry k must describe line k + 1.
template <std::size_t N>
constexpr bool InFileOrder(const std::array<TSettingLine, N>& table) {
  for (std::size_t k = 0; k < N; ++k) {
    if (table[k].Line != static_cast<int>(k) + 1) return false;
  }
  return true;
}
static_assert(InFileOrder(kFirstLines) && InFileOrder(kGameLines) && InFileOrder(kSolverLines));

// The problems of one file, sent as one message so that a damaged file shows one box.
class TFileReport {
 public:
  explicit TFileReport(std::string_view file) : FFile(file) {}
  void Add(std::string problem) { FProblems.push_back(std::move(problem)); }
  void Send() const {
    if (FProblems.empty() || !Hooks.ReportError) return;
    std::string message = "settings file '" + FFile + "':";
    for (const std::string& problem : FProblems) message += "\n" + problem;
    Hooks.ReportError(message);
  }

 private:
  std::string FFile;
  std::vector<std::string> FProblems;
};

// Each Take stores the line in its setting and returns a note when the value was changed on the
// way; a line that cannot be taken throws and leaves the setting alone.
std::string CutName(const std::string& line, std::string& name) {
  name = line.substr(0, kMaxNameBytes);
  return line.size() > name.size() ? "cut to " + std::to_string(kMaxNameBytes) + " bytes" : "";
}

std::string Take(const TNameLine& s, std::string_view what, const std::string& line) {
  std::string name;
  const std::string note = CutName(line, name);
  try {
    ResolveDataName(std::string(s.Folder) + name + std::string(s.Extension));
  } catch (const EDataNameError& e) {
    throw EDataNameError(std::string(what) + ": " + e.what());
  }
  *s.Name = std::move(name);
  return note;
}

std::string Take(const TPlayerLine& s, std::string_view, const std::string& line) {
  return CutName(line, *s.Name);
}

std::string Take(const TFlagLine& s, std::string_view what, const std::string& line) {
  *s.Flag = ParseFlag(line, what);
  return "";
}

std::string Take(const TNumberLine& s, std::string_view what, const std::string& line) {
  *s.Number = ParseNumber<std::uint8_t>(line, s.Low, s.High, what);
  return "";
}

std::string Take(const TFixedLine&, std::string_view, const std::string&) { return ""; }

std::string Where(int first, int last) {
  if (first == last) return "line " + std::to_string(first);
  return "lines " + std::to_string(first) + " to " + std::to_string(last);
}

// True when the line was taken; otherwise the report says what `refused` means for it.
bool TakeLine(const TSettingLine& s, const std::string& line, TFileReport& report,
              std::string_view refused = "default kept") {
  const std::string where = Where(s.Line, s.Line) + ": ";
  try {
    const std::string note =
        std::visit([&](const auto& v) { return Take(v, s.What, line); }, s.Value);
    if (!note.empty()) report.Add(where + std::string(s.What) + ": " + note);
    return true;
  } catch (const EPlatformError& e) {
    report.Add(where + e.what() + " (" + std::string(refused) + ")");
    return false;
  }
}

// Which lines of the table were taken from the file.
std::vector<bool> ReadSettingLines(std::string_view file, std::span<const TSettingLine> table) {
  std::vector<bool> taken(table.size(), false);
  TFileReport report(file);
  TStringList lines;
  try {
    LoadScrambledList(file, DataFileSeed, lines);
  } catch (const EPlatformError& e) {
    report.Add(std::string(e.what()) + " (defaults kept)");
    report.Send();
    return taken;
  }
  const std::size_t present = std::min(table.size(), lines.Count());
  for (std::size_t k = 0; k < present; ++k) taken[k] = TakeLine(table[k], lines.Lines[k], report);
  if (present < table.size()) {
    report.Add(Where(table[present].Line, table.back().Line) + ": missing (defaults kept)");
  }
  report.Send();
  return taken;
}

// A text as one line of a file: a line break or NUL inside it would shift or end every later
// line, so each becomes a blank; longer than a name can hold, it is cut.
std::string OneLine(std::string_view text) {
  std::string line(text.substr(0, kMaxNameBytes));
  const auto breaks = [](char c) { return c == '\r' || c == '\n' || c == '\0'; };
  std::replace_if(line.begin(), line.end(), breaks, ' ');
  return line;
}

std::string Give(const TNameLine& s) { return OneLine(*s.Name); }
std::string Give(const TPlayerLine& s) { return OneLine(TrimBlanks(*s.Name)); }
std::string Give(const TFlagLine& s) { return FlagText(*s.Flag); }
std::string Give(const TNumberLine& s) { return std::to_string(*s.Number); }
std::string Give(const TFixedLine& s) { return std::string(s.Word); }

void WriteSettingLines(std::string_view file, std::span<const TSettingLine> table) {
  TStringList lines;
  for (const TSettingLine& s : table) {
    lines.Add(std::visit([](const auto& v) { return Give(v); }, s.Value));
  }
  SaveScrambledList(file, DataFileSeed, lines);
}

}  // namespace

std::string TrimBlanks(std::string_view text) {
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

bool ReadFirstSettings() {
  if (!DataFileExists(kFirstFile)) return false;
  return ReadSettingLines(kFirstFile, kFirstLines).front();
}

void GiveFullScreenForThisStart(bool fullScreen) {
  FullScreenStored = FullScreen;
  FullScreenForThisStart = fullScreen;
  FullScreen = fullScreen;
}

void WriteFirstSettings() {
  // A mode given for this start only is not stored while it is still in force.
  bool stored = FullScreenForThisStart == FullScreen ? FullScreenStored : FullScreen;
  const TSettingLine& screen = kFirstLines[1];
  const std::array<TSettingLine, 2> lines{
      {kFirstLines[0], {screen.Line, screen.What, TFlagLine{&stored}}}};
  WriteSettingLines(kFirstFile, lines);
}

void ReadGameSettings() {
  if (DataFileExists(kGameFile)) {
    ReadSettingLines(kGameFile, kGameLines);
    // 0 and 1 stay: only the alpha cursor is refused.
    if (CursorKind == 2 && !AlphaCursorAllowed()) CursorKind = 1;
    ApplyVariant();
  }
  LoadRecords(Game.LayoutName, true);
}

void WriteGameSettings() {
  if (TrimBlanks(Game.PlayerName).empty()) Game.PlayerName = kDefaultPlayerName;
  WriteSettingLines(kGameFile, kGameLines);
}

void WriteSolverSettings() { WriteSettingLines(kSolverFile, kSolverLines); }

void LoadStartSettings() {
  CursorKind = AlphaCursorAllowed() ? 2 : 1;
  Game.FewerAnimations = Game.NoAnimations = false;
  SetDefaults();
  HoverHighlight = true;
  ReadGameSettings();
  Game.WinnableDeals = Game.WinnabilityWatch = false;
  if (DataFileExists(kSolverFile)) ReadSettingLines(kSolverFile, kSolverLines);
  ApplyAssistMode();
  if (Game.NoAnimations) Game.FewerAnimations = true;
}

void LoadFavourites(TStringList& favourites) {
  favourites.Clear();
  if (!DataFileExists(kFavouritesFile)) return;
  TFileReport report(kFavouritesFile);
  TStringList lines;
  try {
    LoadScrambledList(kFavouritesFile, DataFileSeed, lines);
  } catch (const EPlatformError& e) {
    report.Add(std::string(e.what()) + " (no favourites)");
  }
  for (std::size_t k = 0; k < lines.Count(); ++k) {
    // The menus look a favourite up as a layout file, so it must stay inside the data folder.
    std::string name;
    const TSettingLine line{static_cast<int>(k) + 1, "favourite",
                            TNameLine{&name, kLayoutFolder, kLayoutExtension}};
    if (TakeLine(line, lines.Lines[k], report, "left out")) favourites.Add(std::move(name));
  }
  favourites.Sort();
  report.Send();
}

void SaveFavourites(const TStringList& favourites) {
  if (favourites.Count() == 0) {
    DeleteDataFile(kFavouritesFile);
    return;
  }
  TStringList lines;
  for (const std::string& name : favourites.Lines) lines.Add(OneLine(name));
  SaveScrambledList(kFavouritesFile, DataFileSeed, lines);
}
