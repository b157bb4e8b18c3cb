// The source kinds of the data build: plain and text files copied under their own names, and
// layouts drawn in the text form.
#include "tools/data_sources.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

#include "game/layout_file.h"
#include "platform/cp1252.h"
#include "platform/string_list.h"
#include "tools/layout_text.h"

namespace fs = std::filesystem;

namespace {

// Turns source folders into products, each a data-file name, its plain bytes and the source path
// for messages. SourceKinds pairs each folder with a producer, which walks it through SourceFiles,
// builds names with DataName and appends to the caller's list. Line texts are converted to
// Windows-1252, layouts are parsed and encoded, and other files keep their bytes. The checks here
// raise EDataBuildError with the source path in the message.
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLayoutExtension = ".txt";

std::string Shown(const fs::path& path) { return path.string(); }

std::string ReadSource(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EDataBuildError(Shown(path) + ": cannot be read");
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw EDataBuildError(Shown(path) + ": cannot be read");
  return bytes;
}

// A relative path on disk as a data-file name: Windows-1252 with backslashes.
std::string DataName(const fs::path& relative, const fs::path& source) {
  std::string name;
  // Iterating a path yields its components, so the separator of the platform never gets into the
  // name: Graphics/Preview.Q7G becomes Graphics\Preview.Q7G.
  for (const fs::path& part : relative) {
    const std::optional<std::string> bytes = Utf8ToCp1252(part.string());
    if (!bytes)
      throw EDataBuildError(Shown(source) + ": the name '" + part.string() +
                            "' holds a character Windows-1252 cannot store");
    name += (name.empty() ? "" : "\\") + *bytes;
  }
  return name;
}

bool EndsWithNoCase(std::string_view text, std::string_view end) {
  // The size test comes first because the unsigned subtraction would wrap for a text shorter than
  // the ending.
  return text.size() >= end.size() && AsciiEqualNoCase(text.substr(text.size() - end.size()), end);
}

// data/files/<path>: stored as "<path>", line texts converted, everything else byte for byte.
void ProduceFiles(const fs::path& folder, std::vector<TDataProduct>& products) {
  for (const fs::path& source : SourceFiles(folder)) {
    const std::string name = DataName(fs::relative(source, folder), source);
    const std::string bytes = ReadSource(source);
    // The name alone decides the treatment, not the content: "Help.txt" is converted, "Logo.Q7G"
    // is copied.
    products.push_back({name,
                        IsLineTextName(name)
                            ? LineTextToCp1252(bytes, source)
                            : std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
                        source});
  }
}

// data/layouts/<Name>.txt: stored as "LAYOUTS\<Name>.lyb".
void ProduceLayouts(const fs::path& folder, std::vector<TDataProduct>& products) {
  for (const fs::path& source : SourceFiles(folder)) {
    const fs::path relative = fs::relative(source, folder);
    // Layouts lie directly in the folder: "sub/A.txt" has a parent path and "A.lay" the wrong
    // ending. Either stops the build instead of being skipped.
    if (relative.has_parent_path() || !EndsWithNoCase(relative.string(), kLayoutExtension))
      throw EDataBuildError(Shown(source) + ": is not a layout source; layouts are drawn in " +
                            Shown(folder) + "/NAME.txt");
    // Only the last extension goes, so "Old.Temple.txt" keeps "Old.Temple".
    const std::string stem = DataName(relative.stem(), source);
    TLayoutFile layout;
    try {
      layout = LayoutFromText(ReadSource(source));
    } catch (const ELayoutError& error) {
      // LayoutFromText is given only the text, so the path is added to its message here.
      throw EDataBuildError(Shown(source) + ": " + error.what());
    }
    products.push_back({"LAYOUTS\\" + stem + ".lyb", EncodeLayoutFile(layout).Bytes, source});
  }
}

}  // namespace

// The table is built on the first call and then shared. A new kind needs a producer and a row
// here; CollectProducts then runs it for each root.
const std::vector<TSourceKind>& SourceKinds() {
  static const std::vector<TSourceKind> kinds = {
      {"files", ProduceFiles},
      {"layouts", ProduceLayouts},
  };
  return kinds;
}

std::vector<fs::path> SourceFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  // An absent folder is no error, as a tree may hold only some of the kinds.
  if (!fs::is_directory(folder)) return files;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator();
       ++it) {
    if (it->path().filename().string().starts_with('.')) {
      // Skipping the entry alone would still let the walk descend into a hidden folder.
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file()) files.push_back(it->path());
  }
  // The order of a directory walk is unspecified; sorting makes products, and the first error
  // reported, repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

bool IsLineTextName(std::string_view name) {
  static constexpr std::string_view kLineTextExtensions[] = {".txt", ".crd", ".lst", ".cfg",
                                                             ".rtf"};
  if (std::any_of(std::begin(kLineTextExtensions), std::end(kLineTextExtensions),
                  [&](std::string_view end) { return EndsWithNoCase(name, end); }))
    return true;
  // Per-language board metrics: ".cr" followed by the language number.
  const std::size_t dot = name.rfind('.');
  // At least one digit must follow: "Board.cr2" has its dot at 5 and size 9, more than 8, and
  // passes, while "Board.cr" has size 8 and fails. Without the size test all_of would accept the
  // empty rest.
  return dot != std::string_view::npos && name.size() > dot + 3 &&
         AsciiEqualNoCase(name.substr(dot, 3), ".cr") &&
         std::all_of(name.begin() + static_cast<long>(dot) + 3, name.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::uint8_t> LineTextToCp1252(std::string_view text, const fs::path& source) {
  // Some editors start UTF-8 files with a byte-order mark; it is no character of the text.
  if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
  // The line number is one more than the line feeds before the NUL: in "a\nb\0" it is 2.
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
    throw EDataBuildError(
        Shown(source) + ": line " +
        std::to_string(1 + std::count(text.begin(), text.begin() + static_cast<long>(nul), '\n')) +
        ": holds a NUL byte, which would end the text for the game");
  TStringList lines;
  lines.SetText(text);
  TStringList converted;
  for (std::size_t n = 0; n < lines.Count(); ++n) {
    // Converting line by line lets the message name the line that failed.
    const std::optional<std::string> line = Utf8ToCp1252(lines.Lines[n]);
    if (!line)
      throw EDataBuildError(Shown(source) + ": line " + std::to_string(n + 1) +
                            ": is not UTF-8 or holds a character Windows-1252 cannot store");
    converted.Add(*line);
  }
  // Text() joins the lines again, so the line ends are those of TStringList, whatever the source
  // used.
  const std::string plain = converted.Text();
  return {plain.begin(), plain.end()};
}
