// The board renderer: the board picture with the tile stack on it, drawn into any bitmap at any
// offset, and the partial redraw that keeps the scene current during play.
#pragma once

#include <cstdint>

#include "game/game.h"
#include "platform/bitmap32.h"

constexpr int kSceneWidth = 800, kSceneHeight = 600;

// The scene, composed here frame by frame and presented by the shell.
inline TBitmap32 SceneBitmap;

// What the drawing keeps from one frame to the next.
struct TDrawingState {
  bool SceneInitialised = false;  // the whole board is in the scene since InitDrawing
  // The last removed pair while it fades: its sideways offsets, and whether it was drawn so
  // that the next frame wipes its area.
  TPair<std::int16_t> RemovalSlide;
  bool RemovalDrawn = false;
  // The pair whose fading picture the scene holds, with its exit directions: a pair removed
  // while the one before it still fades must not leave that one's picture behind.
  TPair<std::uint16_t> FadedPair;
  TPair<std::int16_t> FadedDir;
  // Tiles whose face areas are redrawn for the hover highlight: the hovered tile, the one whose
  // highlight fades out, and the one before it (once).
  std::uint16_t HoverRedraw = 0, FadingHoverRedraw = 0, StaleHoverRedraw = 0;
  // HoverTile and PrevHoverTile as the last frame saw them: the hit test knows nothing of the
  // drawing, so the drawing notices its changes itself.
  std::uint16_t SeenHover = 0, SeenPrevHover = 0;
  TPoint SpeedLabelPos;  // where the last frame drew the speed label; X = 0 for none
};

inline TDrawingState Drawing;

// The player's setting: the tile under the pointer is highlighted.
inline bool HoverHighlight = true;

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

// Screen positions of a tile at offset (0, 0).
TPoint FacePosition(int tile);
TPoint FramePosition(int tile);
