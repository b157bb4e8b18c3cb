// Shared by the board tests: hand-made positions and tiles, face counts of the board and of the
// face list, and a fixture that writes layout files into the temporary data folder.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "datafiles/u_Encrypt.h"
#include "game/layout_file.h"
#include "tests/support/rules_fixture.h"

namespace {

// Tiles two columns apart on layer 0, wrapping onto further rows and layers.
inline std::vector<TLayoutPosition> FlatPositions(int count) {
  std::vector<TLayoutPosition> positions;
  for (int n = 0; n < count; ++n) {
    positions.push_back({static_cast<std::uint8_t>(n % 16 * 2),
                         static_cast<std::uint8_t>(n / 16 % 9 * 2),
                         static_cast<std::uint8_t>(n / 144)});
  }
  return positions;
}

inline std::vector<TPlacedTile> Placed(const std::vector<TLayoutPosition>& positions,
                                       int face = 0) {
  std::vector<TPlacedTile> tiles;
  for (const TLayoutPosition& p : positions) tiles.push_back({p.X, p.Y, p.Layer, face});
  return tiles;
}

// Tiles with gaps between them, so that every one is free.
inline std::vector<TPlacedTile> Apart(const std::vector<int>& faces) {
  std::vector<TPlacedTile> tiles;
  for (std::size_t n = 0; n < faces.size(); ++n)
    tiles.push_back({static_cast<int>(n % 8 * 4), static_cast<int>(n / 8 * 4), 0, faces[n]});
  return tiles;
}

inline std::map<int, int> FaceCounts() {
  std::map<int, int> counts;
  for (int i = 1; i <= Game.TileCount; ++i) ++counts[Game.Tiles[i].Face];
  return counts;
}

inline std::map<int, int> ListCounts(int count) {
  std::array<std::int8_t, kMaxTiles + 1> faces{};
  BuildFaceList(faces);
  std::map<int, int> counts;
  for (int n = 1; n <= count; ++n) ++counts[faces[n]];
  return counts;
}

inline int OccupiedCells() {
  int cells = 0;
  for (int layer = 0; layer < kGridLayers; ++layer)
    for (int y = kGridMinY; y <= kGridMaxY; ++y)
      for (int x = kGridMinX; x <= kGridMaxX; ++x) cells += Game.Grid.At(x, y, layer).Tile != 0;
  return cells;
}

}  // namespace

class BoardTest : public RulesTest {
 protected:
  static std::string FileOf(const std::string& name) { return "LAYOUTS\\" + name + ".lyb"; }

  void WriteLayout(const std::string& name, const std::vector<TLayoutPosition>& positions,
                   std::uint8_t minStartMoves = 0) {
    TMemoryStream plain = EncodeLayoutFile({positions, minStartMoves});
    SaveScrambledStream(FileOf(name), DataFileSeed, plain);
  }

  void WriteRaw(const std::string& name, std::vector<std::uint8_t> bytes) {
    TMemoryStream plain(std::move(bytes));
    SaveScrambledStream(FileOf(name), DataFileSeed, plain);
  }

  std::vector<std::string> Reports;
  void RecordReports() {
    Hooks.ReportError = [this](const std::string& message) { Reports.push_back(message); };
  }
};
