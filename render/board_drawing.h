// The board renderer: the board picture with the tile stack on it, drawn into any bitmap at any
// offset, and the partial redraw that keeps the scene current during play.
#pragma once

#include <cstdint>

#include "game/game.h"
#include "platform/bitmap32.h"
#include "render/render_state.h"

// The board picture at (ox, oy) and the tile stack on it with every mark and animation.
void DrawBoard(TBitmap32& target, int ox, int oy);
// The same stack with plate (column, row) of FaceSheet on every visible tile and no marks.
void DrawBoardConcealed(TBitmap32& target, int ox, int oy, int column, int row);
void DrawSceneBoard();
// One play frame: redraws the scene areas of the tiles whose look changed.
void RedrawChangedTiles();
void RedrawFrameArea(int tile);
void RedrawFaceArea(int tile);
// Redraws the scene rectangle (left, top, width, height) from a clipped DrawBoard.
void RedrawSceneRect(int left, int top, int width, int height);
// After a deal: the previous board's fading pair and hover highlights are forgotten.
void PrepareBoardDrawing();

// A face-sized cell of a sheet at `at`, cut to the tile style's shape (partly covered pixels
// blended by their coverage).
void DrawFaceCell(TBitmap32& target, TPoint at, TBitmap32& sheet, const TRect& cell,
                  std::uint8_t opacity, TDrawMode mode);

// Screen positions of a tile at offset (0, 0).
TPoint FacePosition(int tile);
TPoint FramePosition(int tile);
