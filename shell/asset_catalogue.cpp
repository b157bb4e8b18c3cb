// Fills the catalogue from the four asset folders, one sorted section each.
#include "shell/asset_catalogue.h"

#include <string>
#include <string_view>

#include "platform/checked.h"
#include "platform/data_folder.h"

namespace {

// Appends the names of the folder's files with the extension, without it, sorted; names
// beginning with "." are left out. Returns the section's end.
std::int32_t AppendSection(std::string_view folder, std::string_view extension) {
  TStringList section;
  for (const std::string& file : ListDataFiles(folder, extension)) {
    if (file.front() == '.') continue;
    section.Add(file.substr(0, file.size() - extension.size()));
  }
  // Sorted again without the extension: "Foo.ogg" comes after "Foo Bar.ogg", "Foo" before it.
  section.Sort();
  for (std::string& name : section.Lines) AssetCatalogue.Add(std::move(name));
  return Checked<std::int32_t>(AssetCatalogue.Count(), "asset catalogue size");
}

}  // namespace

void BuildAssetCatalogue() {
  AssetCatalogue.Clear();
  MusicCount = AppendSection("Music", ".ogg");
  BoardsEnd = AppendSection("Boards", ".crd");
  TileSetsEnd = AppendSection("TileSets", ".crd");
  LayoutsEnd = AppendSection("Layouts", ".lyb");
}
