// Runs the source kinds, stores their products scrambled under their own names, removes what
// an earlier build produced and this one does not, and writes the installation list.
#include "tools/data_builder.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>

#include "datafiles/u_Encrypt.h"
#include "platform/cp1252.h"
#include "platform/data_folder.h"
#include "platform/memory_stream.h"
#include "platform/string_list.h"

namespace fs = std::filesystem;

namespace {

// Builds the data folder in one run that checks its sources first and writes afterwards.
// BuildDataFolder gathers the products of the source trees, rejects clashing names and reads the
// required names before it touches the folder. Then it stores the products, deletes what the
// previous record names and this run lacks, and looks for the required files. FILELIST.TXT and the
// record come last, so a failed check leaves both as they were. Names compare without regard to
// ASCII letter case, in the sets as in the sorting.
constexpr std::string_view kFileListSource = "filelist.txt";
constexpr std::string_view kFileListName = "FILELIST.TXT";

// Gives TNameSet its notion of equality: "Jade.crd" and "JADE.CRD" count as one entry.
struct TNoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return AsciiLessNoCase(a, b);
  }
};
using TNameSet = std::set<std::string, TNoCaseLess>;

struct TRequiredFile {
  std::string Name;
  // Counted from 1 with comments and blank lines included, so that messages point at the line an
  // editor shows.
  int Line = 0;
};

std::vector<TDataProduct> CollectProducts(const std::vector<fs::path>& roots) {
  std::vector<TDataProduct> products;
  for (const fs::path& root : roots) {
    // A root that lacks a kind's folder adds nothing for it, because SourceFiles then returns an
    // empty list. Names that two roots share are both kept here, for CheckProductNames to reject.
    for (const TSourceKind& kind : SourceKinds()) kind.Produce(root / kind.Folder, products);
  }
  return products;
}

// Two sources under one name (names ignore letter case), or a source in the player's place.
void CheckProductNames(const std::vector<TDataProduct>& products) {
  // Pointers into products, so the sort below leaves the caller's order alone and copies no file
  // contents.
  std::vector<const TDataProduct*> byName;
  for (const TDataProduct& product : products) {
    if (IsPlayerFile(product.Name) || AsciiEqualNoCase(product.Name, kFileListName))
      throw EDataBuildError(
          product.Source.string() + ": '" + Cp1252ToUtf8(product.Name) + "' is written by the " +
          (IsPlayerFile(product.Name) ? "game for the player" : "data build itself") +
          "; no source may provide it");
    byName.push_back(&product);
  }
  std::sort(byName.begin(), byName.end(), [](const TDataProduct* a, const TDataProduct* b) {
    return AsciiLessNoCase(a->Name, b->Name);
  });
  // After the sort equal names are neighbours, so comparing each name with the next finds any
  // clash.
  const auto twin = std::adjacent_find(byName.begin(), byName.end(),
                                       [](const TDataProduct* a, const TDataProduct* b) {
                                         return AsciiEqualNoCase(a->Name, b->Name);
                                       });
  if (twin != byName.end())
    throw EDataBuildError((*twin)->Source.string() + " and " + twin[1]->Source.string() +
                          " both make the data file '" + Cp1252ToUtf8((*twin)->Name) + "'");
}

std::string TrimmedLine(std::string_view line) {
  const auto first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  // For "  a b " first is 2 and the last kept character is at 4, so 4 - 2 + 1 = 3 characters
  // remain: "a b".
  return std::string(line.substr(first, line.find_last_not_of(" \t") - first + 1));
}

// The installation list source: one data-file name per line, '#' comments and blank lines.
std::vector<TRequiredFile> ReadRequiredFiles(const fs::path& source) {
  std::ifstream in(source, std::ios::binary);
  if (!in)
    throw EDataBuildError(source.string() +
                          ": cannot be read; it lists the files the game requires");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  TStringList lines;
  lines.SetText(text);
  std::vector<TRequiredFile> required;
  TNameSet seen;
  for (std::size_t n = 0; n < lines.Count(); ++n) {
    const std::string entry = TrimmedLine(lines.Lines[n]);
    // Only a leading '#' makes a comment; further along the line it is part of the name.
    if (entry.empty() || entry.front() == '#') continue;
    const std::string where = source.string() + ": line " + std::to_string(n + 1) + ": ";
    const std::optional<std::string> name = Utf8ToCp1252(entry);
    if (!name) throw EDataBuildError(where + "'" + entry + "' is not a name Windows-1252 can hold");
    try {
      // Called for its check alone: the result is dropped, and a refused name is reported with its
      // line.
      ResolveDataName(*name);
    } catch (const EDataNameError& error) {
      throw EDataBuildError(where + error.what());
    }
    // The set ignores letter case, so two spellings of one name are a duplicate too.
    if (!seen.insert(*name).second)
      throw EDataBuildError(where + "'" + entry + "' is listed twice");
    required.push_back({*name, static_cast<int>(n + 1)});
  }
  return required;
}

std::vector<std::string> ReadRecord(const fs::path& record) {
  std::vector<std::string> names;
  // A record that cannot be opened, as before the first build, yields no names, and RemoveStale
  // then deletes nothing.
  std::ifstream in(record, std::ios::binary);
  for (std::string line; std::getline(in, line);)
    if (auto name = Utf8ToCp1252(line); name && !name->empty()) names.push_back(*name);
  return names;
}

void WriteRecord(const fs::path& record, const std::vector<std::string>& names) {
  std::ofstream out(record, std::ios::binary | std::ios::trunc);
  // Written as UTF-8, one name per line, which is the form ReadRecord converts back.
  for (const std::string& name : names) out << Cp1252ToUtf8(name) << '\n';
  // Flushing before the test brings out errors of buffered writes, which the destructor would
  // swallow.
  if (!out.flush())
    throw EFileCreateError("cannot write the record of the data build '" + record.string() + "'");
}

// Stores the plain bytes scrambled, unless the file already holds exactly those bytes: an
// unchanged file keeps its time stamp.
void Store(const std::string& name, std::vector<std::uint8_t> plain, TDataBuildResult& result) {
  TMemoryStream buffer(std::move(plain));
  // Must come before the comparison, since the file on disk is compared in its scrambled form.
  ScrambleStream(buffer, ScrambleForward, NameKey(name, DataFileSeed));
  if (DataFileExists(name) && ReadDataFile(name) == buffer.Bytes) {
    result.Unchanged.push_back(name);
    return;
  }
  WriteDataFile(name, buffer.Bytes);
  result.Written.push_back(name);
}

void RemoveStale(const std::vector<std::string>& before, const TNameSet& produced,
                 TDataBuildResult& result) {
  for (const std::string& name : before) {
    // A name stays if this run produced it, even in other letter case, if it belongs to the player
    // although the record names it, or if the file is already gone.
    if (produced.contains(name) || IsPlayerFile(name) || !DataFileExists(name)) continue;
    DeleteDataFile(name);
    result.Removed.push_back(name);
  }
}

std::vector<std::uint8_t> FileListText(const std::vector<TRequiredFile>& required) {
  TStringList list;
  // The count comes first and covers only the names after it: two required files give "2" and then
  // their two names.
  list.Add(std::to_string(required.size()));
  for (const TRequiredFile& file : required) list.Add(file.Name);
  const std::string text = list.Text();
  return {text.begin(), text.end()};
}

void CheckRequiredFiles(const std::vector<TRequiredFile>& required, const fs::path& source) {
  // Collects every missing name before throwing, so one run reports them all.
  std::string missing;
  for (const TRequiredFile& file : required)
    if (!DataFileExists(file.Name))
      missing += "\n  line " + std::to_string(file.Line) + ": " + Cp1252ToUtf8(file.Name);
  if (!missing.empty())
    throw EDataBuildError(source.string() +
                          ": required data files that no source provides:" + missing);
}

}  // namespace

bool IsPlayerFile(std::string_view name) {
  static constexpr std::string_view kPlayerFiles[] = {"GAME.CFG", "FIRSTINT.CFG", "FavList.lst"};
  static constexpr std::string_view kPlayerFolders[] = {"HiScore\\", "SAVED\\"};
  return std::any_of(std::begin(kPlayerFiles), std::end(kPlayerFiles),
                     [&](std::string_view file) { return AsciiEqualNoCase(name, file); }) ||
         std::any_of(std::begin(kPlayerFolders), std::end(kPlayerFolders),
                     [&](std::string_view folder) {
                       // The name must go on after the backslash: "SAVED\A" matches, while
                       // "SAVED\" alone does not.
                       return name.size() > folder.size() &&
                              AsciiEqualNoCase(name.substr(0, folder.size()), folder);
                     });
}

TDataBuildResult BuildDataFolder(const fs::path& sources, const fs::path& datas,
                                 const fs::path& record, const std::vector<fs::path>& generated) {
  std::vector<fs::path> roots = {sources};
  roots.insert(roots.end(), generated.begin(), generated.end());
  std::vector<TDataProduct> products = CollectProducts(roots);
  CheckProductNames(products);
  // Only the main source tree is asked for the list; generated trees need none.
  const fs::path fileListSource = sources / kFileListSource;
  const std::vector<TRequiredFile> required = ReadRequiredFiles(fileListSource);
  // Names are unique by now, so this order, and with it the order of the report, does not depend
  // on which root a product came from.
  std::sort(products.begin(), products.end(), [](const TDataProduct& a, const TDataProduct& b) {
    return AsciiLessNoCase(a.Name, b.Name);
  });

  fs::create_directories(datas);
  // Has to precede Store, RemoveStale and CheckRequiredFiles, which pass bare names without a
  // folder.
  SetDataFolder(datas);
  TDataBuildResult result;
  // No product may carry this name, so it is entered by hand; otherwise RemoveStale would delete
  // the list that an earlier build recorded.
  TNameSet produced = {std::string(kFileListName)};
  for (TDataProduct& product : products) {
    produced.insert(product.Name);
    // Moves the bytes out, so product.Plain must not be read after this.
    Store(product.Name, std::move(product.Plain), result);
  }
  // The old record is read here, before WriteRecord truncates it.
  RemoveStale(ReadRecord(record), produced, result);
  // Runs after the removal, so a stale copy from the last build cannot stand in for a required
  // file whose source is gone.
  CheckRequiredFiles(required, fileListSource);
  Store(std::string(kFileListName), FileListText(required), result);
  WriteRecord(record, {produced.begin(), produced.end()});
  return result;
}
