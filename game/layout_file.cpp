// Reading, checking and writing the packed layout format: a tile count, three bytes per position
// (column, row, layer) and the layout's minimum of moves at the start.
#include "game/layout_file.h"

#include <array>
#include <string>

#include "game/game.h"
#include "platform/checked.h"

namespace {

// These are the largest values allowed, not counts. OverlapProblem sizes its array from them, so a
// changed limit reaches both checks, but the numbers in RangeProblem's message are typed out by
// hand.
constexpr int kMaxColumn = 31, kMaxRow = 17, kMaxLayer = 8;

// The index counts from 0 and the text from 1, so index 0 is reported as tile 1, the number the
// tile table uses.
std::string PositionText(std::size_t index, const TLayoutPosition& p) {
  return "tile " + std::to_string(index + 1) + " at column " + std::to_string(p.X) + ", row " +
         std::to_string(p.Y) + ", layer " + std::to_string(p.Layer);
}

// Every position inside the columns, rows and layers that the free rule can look around.
std::string RangeProblem(const TLayoutFile& layout) {
  // The coordinates are unsigned bytes, so testing the upper limits is enough.
  for (std::size_t n = 0; n < layout.Positions.size(); ++n) {
    const TLayoutPosition& p = layout.Positions[n];
    if (p.X > kMaxColumn || p.Y > kMaxRow || p.Layer > kMaxLayer)
      return PositionText(n, p) + " lies outside columns 0-31, rows 0-17, layers 0-8";
  }
  return {};
}

// Positions must already be in range: each tile covers its 2 x 2 cells alone.
std::string OverlapProblem(const TLayoutFile& layout) {
  // Cells hold the covering tile's number, or 0 while free. A tile at column 31 also covers column
  // 32, so indexes 0-32 need kMaxColumn + 2 entries; rows likewise. A tile is one layer high, so
  // layers need just one extra.
  std::array<std::array<std::array<std::uint16_t, kMaxColumn + 2>, kMaxRow + 2>, kMaxLayer + 1>
      owner{};
  for (std::size_t n = 0; n < layout.Positions.size(); ++n) {
    const TLayoutPosition& p = layout.Positions[n];
    for (int q = 0; q < 4; ++q) {
      // q % 2 steps the column and q / 2 the row: a tile at column 4, row 6 takes (4,6), (5,6),
      // (4,7) and (5,7).
      std::uint16_t& cell = owner[p.Layer][p.Y + q / 2][p.X + q % 2];
      if (cell != 0) return PositionText(n, p) + " shares a cell with tile " + std::to_string(cell);
      cell = static_cast<std::uint16_t>(n + 1);
    }
  }
  return {};
}

[[noreturn]] void Reject(std::string_view name, const std::string& reason) {
  throw ELayoutError("Layout file \"" + std::string(name) + "\" is damaged: " + reason);
}

}  // namespace

// Reports the first problem found. The range check must come before the overlap check, which uses
// the coordinates as array indexes without testing them.
std::string LayoutProblem(const TLayoutFile& layout) {
  const std::size_t count = layout.Positions.size();
  if (count == 0) return "it has no tile positions";
  if (count > kMaxTiles)
    return "it has " + std::to_string(count) + " tile positions, more than " +
           std::to_string(kMaxTiles);
  std::string problem = RangeProblem(layout);
  return problem.empty() ? OverlapProblem(layout) : problem;
}

TLayoutFile ParseLayoutFile(const TMemoryStream& plain, std::string_view name) {
  if (plain.Size() < 2) Reject(name, "it ends before the tile count");
  TMemoryStream reader(plain.Bytes);
  const std::uint16_t count = reader.ReadWord();
  if (count == 0 || count > kMaxTiles)
    Reject(name, "its tile count " + std::to_string(count) + " is outside 1-" +
                     std::to_string(kMaxTiles));
  // Two count bytes, three per tile and one closing byte: 2 tiles need 9. Demanding the exact size
  // keeps the reads below inside the data and also refuses trailing bytes.
  const std::size_t expected = 3 + 3 * static_cast<std::size_t>(count);
  if (plain.Size() != expected)
    Reject(name, "it is " + std::to_string(plain.Size()) + " bytes long, but " +
                     std::to_string(count) + " tile positions need " + std::to_string(expected));
  TLayoutFile layout;
  layout.Positions.resize(count);
  for (TLayoutPosition& p : layout.Positions) {
    p.X = reader.ReadByte();
    p.Y = reader.ReadByte();
    p.Layer = reader.ReadByte();
  }
  layout.MinStartMoves = reader.ReadByte();
  if (std::string problem = LayoutProblem(layout); !problem.empty()) Reject(name, problem);
  return layout;
}

TMemoryStream EncodeLayoutFile(const TLayoutFile& layout) {
  TMemoryStream out;
  out.Bytes.reserve(3 + 3 * layout.Positions.size());
  // The format has 16 bits for the count, written low byte first: 300 (0x012C) becomes 0x2C, 0x01.
  const auto count = Checked<std::uint16_t>(layout.Positions.size(), "layout tile count");
  out.Bytes.push_back(static_cast<std::uint8_t>(count & 0xFF));
  out.Bytes.push_back(static_cast<std::uint8_t>(count >> 8));
  for (const TLayoutPosition& p : layout.Positions)
    out.Bytes.insert(out.Bytes.end(), {p.X, p.Y, p.Layer});
  out.Bytes.push_back(layout.MinStartMoves);
  return out;
}
