// Shared by the tests of the layout text form and of the pack tool: a layout made in place.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "game/layout_file.h"

namespace {

inline TLayoutFile Layout(std::vector<TLayoutPosition> positions, std::uint8_t minStartMoves = 0) {
  TLayoutFile layout;
  layout.Positions = std::move(positions);
  layout.MinStartMoves = minStartMoves;
  return layout;
}

}  // namespace
