// The three tile styles as shapes: how the corners of a face are cut and how deep its walls
// show. The board drawing, the hit test and the tile-set pictures all follow them.
#pragma once

#include <cstdint>

enum class TCornerCut : std::uint8_t { None, Round, Chamfer };

struct TTileShape {
  TCornerCut Cut = TCornerCut::None;
  int Corner = 0;  // radius or chamfer of the face's corners, in pixels
  int Wall = 6;    // depth of the walls left of and below the face, in pixels
  friend bool operator==(const TTileShape&, const TTileShape&) = default;
};

// Walls are drawn this deep in the frame pictures; thinner styles show only their back part.
constexpr int kDeepestWall = TTileShape{}.Wall;

// Style 0 square with a deep wall (the frames as the tile-set metrics place them), 1 rounded
// with a medium wall, 2 bevelled with a thin flat one; any other number is taken as 0.
TTileShape TileShapeOf(int style);
// Whether the point (x, y) of a face cell w by h lies on the face.
bool InsideFace(const TTileShape& shape, double x, double y, int w, int h);
// How much of pixel (x, y) of a face cell the face covers, 0 to 255.
std::uint8_t FaceCoverage(const TTileShape& shape, int x, int y, int w, int h);
