// Loading a layout from the layout library into the tile table and the occupancy grid, with the
// fallback to the default layout.
#include <algorithm>
#include <string>

#include "datafiles/u_Encrypt.h"
#include "game/game.h"
#include "game/layout_file.h"
#include "platform/data_folder.h"

namespace {

const std::string kDefaultLayout = "Traditional";

std::string LayoutFileName(const std::string& name) { return "LAYOUTS\\" + name + ".lyb"; }

// The whole file, unscrambled under the key of its own name and checked.
TLayoutFile ReadLayout(const std::string& name) {
  const std::string file = LayoutFileName(name);
  TMemoryStream plain;
  LoadScrambledIntoStream(file, DataFileSeed, plain);
  return ParseLayoutFile(plain, file);
}

// Only a checked layout reaches the model, so a failed load never leaves it half-written.
void InstallLayout(const std::string& name, const TLayoutFile& layout) {
  ClearGrid();
  Game.TileCount = static_cast<std::uint16_t>(layout.Positions.size());
  for (int i = 1; i <= Game.TileCount; ++i) {
    const TLayoutPosition& p = layout.Positions[static_cast<std::size_t>(i - 1)];
    TTile& t = Game.Tiles[i];
    t.X = static_cast<std::int8_t>(p.X);
    t.Y = static_cast<std::int8_t>(p.Y);
    t.Layer = static_cast<std::int8_t>(p.Layer);
  }
  PlaceAllTiles();
  Game.MinStartMoves = layout.MinStartMoves;
  Game.LayoutName = name;
}

}  // namespace

void LoadLayout(const std::string& name) {
  if (name != kDefaultLayout) {
    // A missing layout falls back silently; a damaged or unreadable one is reported first.
    try {
      if (DataFileExists(LayoutFileName(name))) {
        InstallLayout(name, ReadLayout(name));
        return;
      }
    } catch (const EPlatformError& error) {
      if (Hooks.ReportError) Hooks.ReportError(error.what());
    }
  }
  InstallLayout(kDefaultLayout, ReadLayout(kDefaultLayout));
}
