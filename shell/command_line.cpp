// Reads the game's options: --help, --version, --data DIR (or --data=DIR), --windowed and
// --fullscreen (the last of these two wins).
#include "shell/command_line.h"

namespace {

constexpr std::string_view kDataOption = "--data";

// Both spellings end here, so an empty folder is refused for "--data=" as well as for an empty
// separate argument.
void TakeDataFolder(TCommandLine& line, std::string_view folder) {
  if (folder.empty()) throw ECommandLineError("'--data' needs a folder");
  line.DataFolder = std::filesystem::path(folder);
}

}  // namespace

// Arguments are taken from left to right and a repeated option replaces the earlier value. The
// first bad one throws, so "--help --bogus" is an error and shows no help as such.
TCommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
  TCommandLine line;
  for (std::size_t k = 0; k < arguments.size(); ++k) {
    const std::string_view argument = arguments[k];
    if (argument == "--help" || argument == "-h") {
      line.Help = true;
    } else if (argument == "--version") {
      line.Version = true;
    } else if (argument == "--windowed") {
      // Without either mode option FullScreen stays empty, which leaves the stored mode in force.
      line.FullScreen = false;
    } else if (argument == "--fullscreen") {
      line.FullScreen = true;
    } else if (argument == kDataOption) {
      if (k + 1 == arguments.size()) throw ECommandLineError("'--data' needs a folder");
      // The increment makes the loop skip the folder. It is taken as it stands, so "--data
      // --windowed" names a folder called "--windowed".
      TakeDataFolder(line, arguments[++k]);
    } else if (argument.starts_with(std::string(kDataOption) + "=")) {
      // The option has 6 characters and the equals sign is one more, so "--data=games" yields
      // "games" from position 7.
      TakeDataFolder(line, argument.substr(kDataOption.size() + 1));
    } else {
      throw ECommandLineError("unknown option '" + std::string(argument) + "'");
    }
  }
  return line;
}

std::string UsageText() {
  return "Usage: tessaline [OPTION]...\n"
         "Mahjong solitaire: take matching pairs of free tiles until the board is empty.\n"
         "\n"
         "  --data DIR     read the game's data from DIR\n"
         "  --windowed     play in a window this time\n"
         "  --fullscreen   play on the full screen this time\n"
         "  --help         show this help and end\n"
         "  --version      show the version and end\n"
         "\n"
         "Without --data the data folder is $TESSALINE_DATA, else DATAS beside the program,\n"
         "else the one installed with it.\n";
}

// The literals are joined at compile time, so TESSALINE_VERSION must be defined as a quoted
// string.
std::string VersionText() { return "tessaline " TESSALINE_VERSION "\n"; }
