// Cells of the tile-set and button pictures, and the one way a cell is drawn: at an opacity and
// draw mode that hold for that draw only.
#pragma once

#include "platform/bitmap32.h"
#include "render/assets.h"

// Plates of FaceSheet, as (column, row).
constexpr TPoint kPlainPlate{6, 4}, kFreePlate{7, 4}, kHintPlate{6, 9}, kSelectedPlate{7, 9},
    kNoPartnerPlate{8, 9};

// Cell (column, row) of a grid of w by h cells.
constexpr TRect CellRect(int column, int row, int w, int h) {
  return {column * w, row * h, (column + 1) * w, (row + 1) * h};
}

inline TRect PlateRect(TPoint plate) { return CellRect(plate.X, plate.Y, FaceW, FaceH); }

// Faces 1 to 42 lie nine to a row.
constexpr TPoint FaceCell(int face) { return {(face - 1) % 9, (face - 1) / 9}; }

// Draws a cell of a sheet with its top left at `at`, restoring the sheet's mode and opacity.
inline void DrawCell(TBitmap32& target, TPoint at, TBitmap32& sheet, const TRect& cell,
                     std::uint8_t opacity, TDrawMode mode) {
  const TDrawMode oldMode = sheet.DrawMode;
  const std::uint8_t oldOpacity = sheet.MasterAlpha;
  sheet.DrawMode = mode;
  sheet.MasterAlpha = opacity;
  target.Draw(at.X, at.Y, cell, sheet);
  sheet.DrawMode = oldMode;
  sheet.MasterAlpha = oldOpacity;
}

// A cell drawn in the sheet's own mode at full opacity.
inline void DrawCell(TBitmap32& target, TPoint at, TBitmap32& sheet, const TRect& cell) {
  DrawCell(target, at, sheet, cell, 255, sheet.DrawMode);
}
