// Where the game finds its data folder and where it keeps the player's files: the search order of
// the data folder and the choice between a portable copy and the player's own folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

enum class TDataOrigin { CommandLine, Environment, BesideProgram, Installed };

struct TDataPlace {
  std::filesystem::path Folder;
  TDataOrigin Origin;
};

// What the search looks at: the option and the variable when given (an empty variable counts as
// not set), the executable's real folder and the path from it to the installed data folder.
struct TDataSearch {
  std::optional<std::filesystem::path> CommandLine;
  std::optional<std::string> Environment;
  std::filesystem::path ProgramFolder;
  std::filesystem::path InstalledFromProgram;
};

// The places tried, in order. A data folder named by the option or the variable is the only one
// tried: a mistyped folder is reported instead of quietly starting another installation.
std::vector<TDataPlace> DataFolderCandidates(const TDataSearch& search);
// The first candidate that is a folder; EFileOpenError naming every place tried otherwise.
TDataPlace FindDataFolder(const TDataSearch& search);

// The real folder of the running executable (links followed); EFileOpenError when unknown.
std::filesystem::path ProgramFolder();
// This program's search: the option given, TESSALINE_DATA, and the installed data folder.
TDataSearch ProgramDataSearch(const std::optional<std::filesystem::path>& commandLine);

// The player's folder of the desktop's conventions: $XDG_DATA_HOME/tessaline when that is an
// absolute path, else $HOME/.local/share/tessaline; nullopt when neither is known.
std::optional<std::filesystem::path> UserPlayerFolder(const char* xdgDataHome, const char* home);
// The same for this process: its environment, and the account's home folder when HOME is unset.
std::optional<std::filesystem::path> ProgramUserPlayerFolder();

// Where the player's files are kept. Problem is empty when they can be written there;
// otherwise it says why not (the game then plays without keeping them).
struct TPlayerPlace {
  std::filesystem::path Folder;
  std::string Problem;
};

// A writable data folder that was not installed keeps the player's files (a portable copy);
// otherwise they go to the user's folder, which is created when missing.
TPlayerPlace ChoosePlayerFolder(const TDataPlace& data,
                                const std::optional<std::filesystem::path>& userFolder);
