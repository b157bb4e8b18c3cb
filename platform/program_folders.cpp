// Finds the data folder in its search order and chooses the folder of the player's files.
#include "platform/program_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/errors.h"

namespace fs = std::filesystem;

namespace {

// Settles where the game's data is read and where the player's files are written.
// ProgramDataSearch collects the option, the environment variable and the program's folder, and
// FindDataFolder returns the first candidate that is a folder. ChoosePlayerFolder weighs that
// place against the folder from ProgramUserPlayerFolder; the origin carried along with the place
// helps decide whether the player's files may go beside the data.
std::string OriginText(TDataOrigin origin) {
  switch (origin) {
    case TDataOrigin::CommandLine: return "given by --data";
    case TDataOrigin::Environment: return "given by TESSALINE_DATA";
    case TDataOrigin::BesideProgram: return "beside the program";
    case TDataOrigin::Installed: return "installed with the program";
  }
  return "";
}

// Making a file in a folder needs the right to enter it as well as to write.
bool Writable(const fs::path& folder) { return ::access(folder.c_str(), W_OK | X_OK) == 0; }

}  // namespace

std::vector<TDataPlace> DataFolderCandidates(const TDataSearch& search) {
  // An explicit choice is the only candidate, so a wrong path leads to an error that names it
  // instead of another folder being used unnoticed.
  if (search.CommandLine) return {{*search.CommandLine, TDataOrigin::CommandLine}};
  if (search.Environment && !search.Environment->empty()) {
    return {{fs::path(*search.Environment), TDataOrigin::Environment}};
  }
  // Normalising resolves ".." in the text alone: /usr/bin with ../share/x gives /usr/share/x.
  return {{search.ProgramFolder / "DATAS", TDataOrigin::BesideProgram},
          {(search.ProgramFolder / search.InstalledFromProgram).lexically_normal(),
           TDataOrigin::Installed}};
}

TDataPlace FindDataFolder(const TDataSearch& search) {
  const std::vector<TDataPlace> places = DataFolderCandidates(search);
  std::string tried;
  for (const TDataPlace& place : places) {
    std::error_code error;
    // The overload with an error code does not throw, so a place that cannot be examined counts as
    // missing and the search goes on.
    if (fs::is_directory(place.Folder, error)) return place;
    // Appended piece by piece: g++ 12 at -O3 warns (wrongly) of "\n" + string.
    tried.append("\n")
        .append(place.Folder.string())
        .append(" (")
        .append(OriginText(place.Origin))
        .append(")");
  }
  throw EFileOpenError("The data folder of Tessaline was not found. Places tried:" + tried);
}

fs::path ProgramFolder() {
  std::error_code error;
  // The link leads to the running executable, whatever the working directory or the name it was
  // started by.
  const fs::path program = fs::canonical("/proc/self/exe", error);
  if (error) throw EFileOpenError("the program's folder is unknown: " + error.message());
  return program.parent_path();
}

TDataSearch ProgramDataSearch(const std::optional<fs::path>& commandLine) {
  TDataSearch search{commandLine, std::nullopt, ProgramFolder(),
                     TESSALINE_INSTALLED_DATA_FROM_PROGRAM};
  if (const char* variable = std::getenv("TESSALINE_DATA")) search.Environment = variable;
  return search;
}

std::optional<fs::path> UserPlayerFolder(const char* xdgDataHome, const char* home) {
  // The desktop's rules ignore a relative XDG_DATA_HOME.
  if (xdgDataHome && fs::path(xdgDataHome).is_absolute())
    return fs::path(xdgDataHome) / "tessaline";
  if (home && *home) return fs::path(home) / ".local" / "share" / "tessaline";
  return std::nullopt;
}

std::optional<fs::path> ProgramUserPlayerFolder() {
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    // A service started without HOME still has an account with a home folder.
    if (const passwd* account = ::getpwuid(::getuid())) home = account->pw_dir;
  }
  return UserPlayerFolder(std::getenv("XDG_DATA_HOME"), home);
}

TPlayerPlace ChoosePlayerFolder(const TDataPlace& data, const std::optional<fs::path>& userFolder) {
  // An installed data folder is passed over even if this user could write there.
  if (data.Origin != TDataOrigin::Installed && Writable(data.Folder)) return {data.Folder, ""};
  if (!userFolder) return {"", "no home folder is known"};
  std::error_code error;
  // Makes missing parent folders too, and reports no error when the folder already exists.
  fs::create_directories(*userFolder, error);
  if (error)
    return {*userFolder,
            "the folder '" + userFolder->string() + "' cannot be made: " + error.message()};
  // Needed after the creation succeeded, since a folder that was already there may still refuse
  // writing.
  if (!Writable(*userFolder)) {
    return {*userFolder,
            "the folder '" + userFolder->string() + "' cannot be written: " + std::strerror(errno)};
  }
  return {*userFolder, ""};
}
