// Maps data-file names onto the data folder on disk, and reads and replaces files there.
#include "platform/data_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/cp1252.h"
#include "platform/errors.h"

namespace fs = std::filesystem;

namespace {
fs::path g_folder = ".";
fs::path g_playerFolder = ".";
bool g_playerFilesKept = true;

// The player's files by the first component of their names: a file, or a folder of them. A new
// file of the player's is one more row.
constexpr std::string_view kPlayerFiles[] = {"FIRSTINT.CFG", "GAME.CFG", "SOLVER.CFG",
                                             "FavList.lst",  "HiScore",  "SAVED"};

// A name as messages quote it: hostile names come from files, so at most kShownNameBytes of it,
// the rest as an ellipsis, and control characters (a terminal's escapes among them) as "?".
std::string Shown(std::string_view name) {
  constexpr std::size_t kShownNameBytes = 64;
  std::string shown;
  for (const char c : name.substr(0, kShownNameBytes)) {
    const auto byte = static_cast<unsigned char>(c);
    const bool control = byte < 0x20 || byte == 0x7F || byte == 0x81 || byte == 0x8D ||
                         byte == 0x8F || byte == 0x90 || byte == 0x9D;
    shown += control ? '?' : c;
  }
  if (name.size() > kShownNameBytes) shown += '\x85';  // the ellipsis
  return Cp1252ToUtf8(shown);
}

[[noreturn]] void Refuse(std::string_view name, const char* reason) {
  throw EDataNameError("data file name '" + Shown(name) + "' is refused: " + reason);
}

std::vector<std::string> SplitComponents(std::string_view name) {
  if (name.empty()) Refuse(name, "it is empty");
  if (name.find('\0') != std::string_view::npos) Refuse(name, "it holds a NUL byte");
  if (name.find(':') != std::string_view::npos) Refuse(name, "it names a drive or stream");
  if (name.front() == '\\' || name.front() == '/') Refuse(name, "it is an absolute path");
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t stop = name.find_first_of("\\/", start);
    if (stop == std::string_view::npos) stop = name.size();
    std::string_view part = name.substr(start, stop - start);
    if (part == "..") Refuse(name, "it leads out of the data folder");
    if (part.empty() && stop != name.size()) Refuse(name, "it holds an empty folder name");
    if (!part.empty() && part != ".") parts.emplace_back(part);
    start = stop + 1;
  }
  if (parts.empty()) Refuse(name, "it names no file");
  return parts;
}

// Most names on disk are ASCII, and those need no conversion (nor any allocation) to compare.
bool SameNameOnDisk(std::string_view disk, std::string_view component) {
  const bool ascii = std::all_of(disk.begin(), disk.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) return AsciiEqualNoCase(disk, component);
  const std::optional<std::string> bytes = Utf8ToCp1252(disk);
  return bytes && AsciiEqualNoCase(*bytes, component);
}

// The entry of `dir` whose Windows-1252 name equals `component` without regard to ASCII case;
// an exact match wins over others; nullopt when there is none.
std::optional<fs::path> MatchComponent(const fs::path& dir, const std::string& component) {
  fs::path exact = dir / Cp1252ToUtf8(component);
  std::error_code error;
  if (fs::exists(exact, error)) return exact;
  std::vector<std::string> candidates;
  // readdir rather than a directory_iterator: that one builds a path for every entry, and a
  // search for a missing file looks at all of them.
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(dir.c_str()), ::closedir);
  if (!listing) return std::nullopt;
  while (const dirent* entry = ::readdir(listing.get())) {
    const std::string_view disk = entry->d_name;
    if (disk != "." && disk != ".." && SameNameOnDisk(disk, component))
      candidates.emplace_back(disk);
  }
  if (candidates.empty()) return std::nullopt;
  std::sort(candidates.begin(), candidates.end());
  return dir / candidates.front();
}

}  // namespace

void SetDataFolder(const fs::path& folder) {
  g_folder = folder;
  SetPlayerFolder(folder, true);
}

const fs::path& DataFolder() { return g_folder; }

void SetPlayerFolder(const fs::path& folder, bool kept) {
  g_playerFolder = folder;
  g_playerFilesKept = kept;
}

const fs::path& PlayerFolder() { return g_playerFolder; }

namespace {
bool IsPlayerFile(const std::vector<std::string>& parts) {
  return std::any_of(std::begin(kPlayerFiles), std::end(kPlayerFiles),
                     [&](std::string_view file) { return AsciiEqualNoCase(parts.front(), file); });
}

// Below an entry that does not exist nothing does: the rest of the name is taken as it is, at
// once (a hostile name of thousands of components would cost a search of each otherwise).
fs::path ResolveIn(const fs::path& folder, const std::vector<std::string>& parts) {
  fs::path path = folder;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    std::optional<fs::path> match = MatchComponent(path, parts[k]);
    if (!match) {
      std::string rest = Cp1252ToUtf8(parts[k]);
      for (std::size_t i = k + 1; i < parts.size(); ++i) rest += "/" + Cp1252ToUtf8(parts[i]);
      return path / rest;
    }
    path = std::move(*match);
  }
  return path;
}

bool SeparatePlayerFolder() { return g_playerFolder != g_folder; }

// Where a name is written: only ever the player's folder.
fs::path WritablePath(std::string_view name) {
  return ResolveIn(g_playerFolder, SplitComponents(name));
}
}  // namespace

bool IsPlayerFileName(std::string_view name) { return IsPlayerFile(SplitComponents(name)); }

fs::path ResolveDataName(std::string_view name) {
  const std::vector<std::string> parts = SplitComponents(name);
  if (!SeparatePlayerFolder()) return ResolveIn(g_folder, parts);
  fs::path own = ResolveIn(g_playerFolder, parts);
  std::error_code error;
  if (IsPlayerFile(parts) || fs::exists(own, error)) return own;
  return ResolveIn(g_folder, parts);
}

bool DataFileExists(std::string_view name) {
  std::error_code error;
  return fs::is_regular_file(ResolveDataName(name), error);
}

std::vector<std::uint8_t> ReadDataFile(std::string_view name) {
  const fs::path path = ResolveDataName(name);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EFileOpenError("cannot open file '" + Shown(name) + "': " + std::strerror(errno));
  // Read in blocks into room for the whole file: the pictures and the music run to megabytes.
  std::vector<std::uint8_t> bytes;
  std::error_code error;
  if (const std::uintmax_t size = fs::file_size(path, error); !error) bytes.reserve(size);
  char block[65536];
  while (in.read(block, sizeof block) || in.gcount() > 0)
    bytes.insert(bytes.end(), block, block + in.gcount());
  if (in.bad()) throw EFileOpenError("cannot read file '" + Shown(name) + "'");
  return bytes;
}

namespace {
[[noreturn]] void ThrowCreate(std::string_view name, int error) {
  throw EFileCreateError("cannot create file '" + Shown(name) + "': " + std::strerror(error));
}

void WriteAll(int fd, const std::vector<std::uint8_t>& bytes, std::string_view name) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) ThrowCreate(name, errno);
    done += static_cast<std::size_t>(written);
  }
}
}  // namespace

void WriteDataFile(std::string_view name, const std::vector<std::uint8_t>& bytes) {
  const fs::path path = WritablePath(name);
  if (!g_playerFilesKept) return;
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  if (error) ThrowCreate(name, error.value());
  std::string temp = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) ThrowCreate(name, errno);
  try {
    WriteAll(fd, bytes, name);
    if (::fchmod(fd, 0644) != 0 || ::fsync(fd) != 0) ThrowCreate(name, errno);
  } catch (...) {
    ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  if (::close(fd) != 0) {
    const int saved = errno;
    ::unlink(temp.c_str());
    ThrowCreate(name, saved);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int saved = errno;
    ::unlink(temp.c_str());
    ThrowCreate(name, saved);
  }
}

namespace {
// ".NAME.XXXXXX": the temporary file of a write, whose six last characters mkstemp chose.
bool IsWriteTemporary(const std::string& name) {
  constexpr std::size_t kSuffix = 6;
  if (name.size() < kSuffix + 3 || name.front() != '.') return false;
  const std::size_t dot = name.size() - kSuffix - 1;
  return name[dot] == '.' &&
         std::all_of(name.begin() + static_cast<std::ptrdiff_t>(dot) + 1, name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}
}  // namespace

void RemoveStaleWriteTemporaries() {
  // Writes only ever reach the player's folder.
  if (!g_playerFilesKept) return;
  std::error_code error;
  for (fs::recursive_directory_iterator it(g_playerFolder, error), end; !error && it != end;
       it.increment(error)) {
    if (it->is_regular_file(error) && IsWriteTemporary(it->path().filename().string())) {
      fs::remove(it->path(), error);
    }
  }
}

void DeleteDataFile(std::string_view name) {
  const fs::path path = WritablePath(name);
  if (!g_playerFilesKept) return;
  std::error_code error;
  fs::remove(path, error);
}

namespace {
void AppendListing(const fs::path& dir, std::string_view extension,
                   std::vector<std::string>& names) {
  std::error_code error;
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    auto bytes = Utf8ToCp1252(it->path().filename().string());
    if (!bytes || bytes->size() < extension.size()) continue;
    if (!AsciiEqualNoCase(std::string_view(*bytes).substr(bytes->size() - extension.size()),
                          extension))
      continue;
    names.push_back(*bytes);
  }
}
}  // namespace

std::vector<std::string> ListDataFiles(std::string_view folder, std::string_view extension) {
  const std::vector<std::string> parts = SplitComponents(folder);
  std::vector<std::string> names;
  AppendListing(ResolveIn(g_playerFolder, parts), extension, names);
  if (SeparatePlayerFolder() && !IsPlayerFile(parts))
    AppendListing(ResolveIn(g_folder, parts), extension, names);
  // Stable: of two names alike but for letter case the player's, listed first, stays and stands
  // in the shipped file's place.
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return AsciiLessNoCase(a, b);
  });
  if (!SeparatePlayerFolder()) return names;
  names.erase(std::unique(names.begin(), names.end(),
                          [](const std::string& a, const std::string& b) {
                            return AsciiEqualNoCase(a, b);
                          }),
              names.end());
  return names;
}
