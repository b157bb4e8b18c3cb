// The tile-set and board assets: the program-wide pictures, the tile-set metrics and the board's
// screen layout, and the operations that load them from the data folder.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/game.h"
#include "platform/bitmap32.h"

// The interface language (0 English, 1 German); the settings set it, the board pictures and the
// board's screen layout follow it.
inline std::uint8_t LanguageNumber = 0;

// Pictures, owned here until ReleaseImages. Empty until first loaded (the three work bitmaps
// until the drawing creates them).
inline std::unique_ptr<TBitmap32> FaceSheet, SymbolSheet, TileFrames, CornerFrames, HoverFrames,
    PreviewBack, BoardImage, GlyphSheet, ButtonSheet, Scratch, BoardSnapshot, CoverSnapshot;

// Tile-set metrics ("TileSets\<name>.crd").
inline std::int8_t HitW = 0, HitH = 0;          // the clickable area of a tile
inline std::int8_t FaceW = 0, FaceH = 0;        // a face-sheet cell
inline std::int8_t HalfW = 0, HalfH = 0;        // screen step of a grid column / row
inline std::int8_t LayerDX = 0, LayerDY = 0;    // screen shift per layer
inline std::int8_t HitDX = 0, HitDY = 0;        // clickable area from the face position
inline std::int8_t FrameDX = 0, FrameDY = 0;    // tile frames from the face position
inline std::int16_t MiniX = 0, MiniY = 0;       // the mini tile inside FaceSheet
inline std::int8_t MiniW = 0, MiniH = 0;
inline std::int8_t MiniLayerShift = 0, MiniStepX = 0, MiniStepY = 0;  // the layout preview
inline std::int8_t MiniTopDX = 0, MiniTopDY = 0, MiniTopInset = 0, MiniTopExtra = 0;
inline std::int8_t MiniOriginX = 0, MiniOriginY = 0;
// Derived from the pictures.
inline std::int16_t FrameW = 0, FrameH = 0;     // one of the five TileFrames
inline std::int16_t CornerW = 0, CornerH = 0;   // one of the four CornerFrames
inline std::int16_t DimRows = 0;                // from a face cell down to its dimmed cell

// Cells of ButtonSheet as the file holds them: left, top, cell width, cell height.
struct TCellStrip {
  int Left = 0, Top = 0, W = 0, H = 0;
  friend bool operator==(const TCellStrip&, const TCellStrip&) = default;
};

// The board's screen layout ("Boards\<name>.cr<n>" or ".crd"). Values were range-checked to
// their widths when read; rectangles are held as left, top, right, bottom.
inline TPoint ViewSlotA, ViewSlotB;       // face positions of the two tile-view slots
inline TPoint BoardOrigin;                // face position of grid cell (0, 0) on layer 0
inline TRect SpeedLabelRect;              // in GlyphSheet
inline TRect PlayArea, SceneArea;         // in the scene
inline std::uint8_t MenuDimAlpha = 0;
inline std::array<TRect, 12> DigitRects;  // in GlyphSheet: 0-9, separator, colon
inline TRect SolvedWordRect, LostWordRect, NewRecordRect;  // in GlyphSheet
// The lines that say why a game was lost; empty for a board whose layout has none.
inline TRect TimeUpLineRect, NoPairLineRect;  // in GlyphSheet
inline std::array<TPoint, 4> CounterPos;  // score, moves, tiles, clock
inline std::array<TRect, 4> CounterBack;  // restored from BoardImage before each counter
inline std::array<TRect, 6> ButtonRects;  // [1..5]: reshuffle, hint, undo, pause, menu
inline std::array<TPoint, 7> IndicatorPos;  // [1..3] reshuffles, [4..6] hints
inline TPoint LevelPos;
inline TCellStrip ButtonStrip;            // button cells in ButtonSheet
inline TRect IndicatorCell;               // the first indicator cell in ButtonSheet
inline TPoint TimeBarPos;
inline TCellStrip TimeBarSrc;             // W and H: one time-bar segment
inline TRect FirstWordRect, PauseWordRect, PauseLineRect, ContinueLineRect;  // in GlyphSheet
inline std::int16_t DigitGap = 0, SeparatorGap = 0, ColonGap = 0;

// The menu panel installs this to give its preview box the size of PreviewBack.
inline std::function<void(int width, int height)> SizePreviewBox;

// Makes the tile set current (falling back to "MahJongg" without its metrics file): the
// pictures, PreviewBack and the metrics. The board must be loaded again after it.
void LoadTileSet(const std::string& name);
// Makes the board current (falling back to "Purple" without its picture): BoardImage with the
// view slots, panel and buttons painted on, and the screen layout with the tile set's
// adjustments.
void LoadBoard(const std::string& name);
// Reads the screen layout of BoardName for LanguageNumber.
void ReadBoardLayout();
// Adds the current tile set's board adjustments (its metrics lines 42-48) to BoardOrigin and
// the view slots; every fresh ReadBoardLayout needs it once.
void ApplyTileSetAdjustments();
// Loads GlyphSheet and ButtonSheet and paints the language panel and buttons on BoardImage.
void LoadBoardLanguageImages(const std::string& name);
// The language switch: the layout of the new language with the tile set's adjustments, and the
// new language's pictures.
void SwitchBoardLanguage();
void ReleaseImages();

// The hit-test metrics of the current tile set and board.
THitMetrics TileHitMetrics();
