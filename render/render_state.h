// The drawing's program-wide values in one place: the pictures and metrics of the current tile
// set and board, what the board drawing and the panel keep between frames, the menu previews'
// box, and the hooks the shell installs. ResetRenderState puts every one back to its start value.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "game/game.h"
#include "game/tile_shape.h"
#include "platform/bitmap32.h"
#include "platform/image_control.h"
#include "platform/scene_size.h"

// The interface language (0 English, 1 German); the settings set it, the board pictures and the
// board's screen layout follow it.
inline std::uint8_t LanguageNumber = 0;

// Pictures, owned here until ReleaseImages. Empty until first loaded (the three work bitmaps
// until the drawing creates them).
inline std::unique_ptr<TBitmap32> FaceSheet, SymbolSheet, TileFrames, CornerFrames, HoverFrames,
    PreviewBack, BoardImage, GlyphSheet, ButtonSheet, Scratch, BoardSnapshot, CoverSnapshot;

// Tile-set metrics ("TileSets\<name>.crd").
inline std::int8_t HitW = 0, HitH = 0;        // the clickable area of a tile
inline std::int8_t FaceW = 0, FaceH = 0;      // a face-sheet cell
inline std::int8_t HalfW = 0, HalfH = 0;      // screen step of a grid column / row
inline std::int8_t LayerDX = 0, LayerDY = 0;  // screen shift per layer
inline std::int8_t HitDX = 0, HitDY = 0;      // clickable area from the face position
inline std::int8_t FrameDX = 0, FrameDY = 0;  // tile frames from the face position
// The tile style's shape, set with the tile set; FrameDX and FrameDY follow its walls.
inline TTileShape TileShape;
inline std::int16_t MiniX = 0, MiniY = 0;  // the mini tile inside FaceSheet
inline std::int8_t MiniW = 0, MiniH = 0;
inline std::int8_t MiniLayerShift = 0, MiniStepX = 0, MiniStepY = 0;  // the layout preview
inline std::int8_t MiniTopDX = 0, MiniTopDY = 0, MiniTopInset = 0, MiniTopExtra = 0;
inline std::int8_t MiniOriginX = 0, MiniOriginY = 0;
// Derived from the pictures.
inline std::int16_t FrameW = 0, FrameH = 0;    // one of the five TileFrames
inline std::int16_t CornerW = 0, CornerH = 0;  // one of the four CornerFrames
inline std::int16_t DimRows = 0;               // from a face cell down to its dimmed cell

// Cells of ButtonSheet as the file holds them: left, top, cell width, cell height.
struct TCellStrip {
  int Left = 0, Top = 0, W = 0, H = 0;
  friend bool operator==(const TCellStrip&, const TCellStrip&) = default;
};

// The board's screen layout ("Boards\<name>.cr<n>" or ".crd"). Values were range-checked to
// their widths when read; rectangles are held as left, top, right, bottom.
inline TPoint ViewSlotA, ViewSlotB;  // face positions of the two tile-view slots
inline TPoint BoardOrigin;           // face position of grid cell (0, 0) on layer 0
inline TRect SpeedLabelRect;         // in GlyphSheet
inline TRect PlayArea, SceneArea;    // in the scene
inline std::uint8_t MenuDimAlpha = 0;
inline std::array<TRect, 12> DigitRects;                   // in GlyphSheet: 0-9, separator, colon
inline TRect SolvedWordRect, LostWordRect, NewRecordRect;  // in GlyphSheet
// The lines that say why a game was lost; empty for a board whose layout has none.
inline TRect TimeUpLineRect, NoPairLineRect;  // in GlyphSheet
inline std::array<TPoint, 4> CounterPos;      // score, moves, tiles, clock
inline std::array<TRect, 4> CounterBack;      // restored from BoardImage before each counter
inline std::array<TRect, 6> ButtonRects;      // [1..5]: reshuffle, hint, undo, pause, menu
inline std::array<TPoint, 7> IndicatorPos;    // [1..3] reshuffles, [4..6] hints
inline TPoint LevelPos;
inline TCellStrip ButtonStrip;  // button cells in ButtonSheet
inline TRect IndicatorCell;     // the first indicator cell in ButtonSheet
inline TPoint TimeBarPos;
inline TCellStrip TimeBarSrc;  // W and H: one time-bar segment
inline TRect FirstWordRect, PauseWordRect, PauseLineRect, ContinueLineRect;  // in GlyphSheet
inline std::int16_t DigitGap = 0, SeparatorGap = 0, ColonGap = 0;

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
  TPoint SpeedLabelPos;         // where the last frame drew the speed label; X = 0 for none
  std::uint16_t SeenFocus = 0;  // Game.FocusTile as the scene shows it
};

inline TDrawingState Drawing;

// The looks of the pulsing line drawn so far, one per opacity: the concealed board under it does
// not change while it pulses, so each look is drawn once. Glyph and At say which line; Shown is
// the look that the scene holds there now (-1 none). Emptied when its screen is drawn anew.
struct TPulseLooks {
  TRect Glyph;
  TPoint At;
  std::vector<std::pair<std::uint8_t, TBitmap32>> Looks;
  int Shown = -1;
};

inline TPulseLooks PulseLooks;

// The player's setting: the tile under the pointer is highlighted.
inline bool HoverHighlight = true;

// What each element last drew. The clock's and time bar's caches are Game.ShownSecond and
// Game.ShownPercent, because the rules' ticks read them.
struct TPanelState {
  std::int32_t ShownScore = -1, ShownMoves = -1, ShownTiles = -1;
  std::uint8_t ShownShuffles = 255, ShownHints = 255;
  std::int16_t SlotShownA = 0, SlotShownB = 0;
  // Buttons that were under the pointer; each is drawn normal again once the pointer left it.
  std::array<bool, 6> ButtonMarked{};
};

inline TPanelState Panel;

// The pointer's hold on the button bar, kept by the input handling: the button under the
// pointer in the last frame (1 to 5, 0 for none) and whether a mouse button is down.
inline std::uint8_t HoveredButton = 0;
inline bool ButtonPressed = false;

// The preview box of the menu panel.
inline TImage Image1;

// The number of tile positions of the layout last previewed (not the layout in play).
inline std::uint16_t PreviewTileCount = 0;

// Writes text with the scene's font; the shell installs it, since fonts are platform work.
using TTextOut =
    std::function<void(TBitmap32& target, int x, int y, std::string_view text, TColor32 colour)>;
inline TTextOut SceneTextOut;

// The menu panel installs this to give its preview box the size of PreviewBack.
inline std::function<void(int width, int height)> SizePreviewBox;

// Every value above back to its start value; the pictures are released.
void ResetRenderState();
