// The tile styles' shapes and the coverage of a face's pixels.
#include "game/tile_shape.h"

#include <algorithm>

TTileShape TileShapeOf(int style) {
  switch (style) {
    case 1: return {TCornerCut::Round, 7, 4};
    case 2: return {TCornerCut::Chamfer, 6, 2};
    default: return {};
  }
}

bool InsideFace(const TTileShape& shape, double x, double y, int w, int h) {
  if (x < 0 || y < 0 || x > w || y > h) return false;
  const double c = shape.Corner;
  // How far into the nearest corner's square the point lies, from its inner edges.
  const double u = c - std::min(x, w - x), v = c - std::min(y, h - y);
  if (shape.Cut == TCornerCut::None || u <= 0 || v <= 0) return true;
  if (shape.Cut == TCornerCut::Round) return u * u + v * v <= c * c;
  return u + v <= c;
}

std::uint8_t FaceCoverage(const TTileShape& shape, int x, int y, int w, int h) {
  constexpr int kSamples = 4;
  int inside = 0;
  for (int j = 0; j < kSamples; ++j)
    for (int i = 0; i < kSamples; ++i)
      inside += InsideFace(shape, x + (i + 0.5) / kSamples, y + (j + 0.5) / kSamples, w, h);
  return static_cast<std::uint8_t>(inside * 255 / (kSamples * kSamples));
}
