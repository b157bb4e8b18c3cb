// The layout file: a packed list of tile positions followed by the layout's minimum of moves
// at the start. Shared by the rules, the layout preview and the pack tool.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/errors.h"
#include "platform/memory_stream.h"

// A layout file that cannot be played: its message names the file and what is wrong with it.
class ELayoutError : public EPlatformError {
 public:
  using EPlatformError::EPlatformError;
};

struct TLayoutPosition {
  std::uint8_t X = 0, Y = 0, Layer = 0;
  bool operator==(const TLayoutPosition&) const = default;
};

struct TLayoutFile {
  std::vector<TLayoutPosition> Positions;  // in tile-index order
  std::uint8_t MinStartMoves = 0;
};

// Why the positions cannot be played (too many or none, outside columns 0-31, rows 0-17,
// layers 0-8, two tiles in one cell), or empty when they can.
std::string LayoutProblem(const TLayoutFile& layout);

// Reads the plain bytes of a layout file and checks it; a short, overlong or unplayable file
// raises an ELayoutError whose message names `name` and the reason.
TLayoutFile ParseLayoutFile(const TMemoryStream& plain, std::string_view name);

// The plain bytes of a layout file.
TMemoryStream EncodeLayoutFile(const TLayoutFile& layout);
