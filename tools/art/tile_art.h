// The tile sets' look: the tile geometry every set shares, the colours and options of one set,
// and the drawing of faces, symbols, plates, walls, masks and highlights.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

#include "game/tile_shape.h"
#include "platform/bitmap32.h"
#include "tools/art/art_canvas.h"

namespace art {

// A face cell is the visible top of a tile; the board steps half a cell per grid column and row.
// The largest layouts (16 x 9 tiles, 9 layers) then take 16 x 40 + 8 x 4 + 8 = 680 by
// 9 x 52 + 8 x 4 + 8 = 508 pixels.
constexpr int kFaceW = 40, kFaceH = 52;
// Upper layers sit up and to the right; the walls show on the left and at the bottom. The frames
// hold the deepest style's walls; each style shows as much of them as its shape says.
constexpr int kLayerDX = 4, kLayerDY = -4;
constexpr int kWall = kDeepestWall;
constexpr int kShadow = 3;
// A frame holds the walls and the shadow left of and below the face and a one-pixel outline
// above and right of it.
constexpr int kFrameLeft = kWall + kShadow, kFrameTop = 1;
constexpr int kFrameW = kFrameLeft + kFaceW + 1, kFrameH = kFrameTop + kFaceH + kWall + kShadow;
// The corner filler repaints the right half of a tile's bottom wall.
constexpr int kCornerW = kFaceW / 2, kCornerH = kWall;
constexpr int kSheetColumns = 9, kFaceRows = 5;

// The three tile styles, told apart by the corners of the face, the depth of the walls, their
// outline and the shadow (the shapes are in game/tile_shape.h).
enum class TileStyle { Square, Rounded, Bevelled };
constexpr TileStyle kTileStyles[] = {TileStyle::Square, TileStyle::Rounded, TileStyle::Bevelled};

// What a tile is showing: its rim, corner and plate follow it.
enum class TileState { Ordinary, Hinted, Selected, NoPartner };

// The two strata of a wall: next to the face, and the back edge.
struct WallColours {
  Rgb Upper, Lower;
};

// How the symbols are drawn.
enum class SymbolMode {
  Traditional,
  Bold,       // heavy strokes, one ink, large index numerals
  ClearSuits  // suits told apart by shape, pattern and a corner marker as well as colour
};

struct TileTheme {
  std::string Name;
  Rgb FaceLight, FaceDark;  // the face from its top-left to its bottom-right
  Rgb Highlight, Seam;      // the face's lit top and left edges, its right and bottom edges
  Rgb Outline;              // outline and shadow
  double Grain = 0.04;
  double Veins = 0;  // marbling of stone faces, 0 for none
  WallColours Wall, HintWall, SelectedWall, NoPartnerWall;
  Rgb HintTint, SelectedTint, NoPartnerTint;
  // Inks: the three suit colours, the characters' and winds' ink, flowers and seasons.
  Rgb Red, Green, Blue, Ink, Gold, Petal;
  // The corner marks of the three families whose members all match one another: each family's
  // own ink, so that a player sees which faces belong together.
  Rgb DragonInk, FlowerInk, SeasonInk;
  SymbolMode Mode = SymbolMode::Traditional;
  bool Glow = false;          // luminous symbols with a halo
  bool PrintedFrame = false;  // a ruled double border, as on a printed card
  double Dim = 0.6;           // brightness of the dimmed faces
  double OutlineWidth = 1;    // of the walls, in pixels
  std::uint32_t Seed = 1;
};

TileState StateOfFrame(int frame);

// Fails unless fontconfig finds the CJK fonts the characters, winds and dragons are drawn with.
void RequireCjkFonts();
// The symbol of face 1..42 drawn into a face cell whose top left is at cr's origin.
void DrawSymbol(cairo_t* cr, int face, const TileTheme& theme);
// The plain top of a tile, tinted by a state, into a face cell at cr's origin. The free plate
// of the hidden-face mode carries a ring.
void DrawPlate(cairo_t* cr, const TileTheme& theme, TileState state, bool freeMark);
// The set's surface over plates already drawn: stone veins and grain.
void AddTexture(Canvas& canvas, const TileTheme& theme);

// The colour of a frame (walls over outline colour), the wall strata of the given state.
TBitmap32 FrameColour(const TileTheme& theme, TileState state);
// The alpha of a tile of a style in a frame whose face lies `inset` pixels down and to the left
// of the frame picture's face: the face, walls, their outline, and for the body the shadow.
TBitmap32 TileAlpha(const TileTheme& theme, TileStyle style, bool body, int inset);
// The alpha of one frame of a style, placed as the board draws it.
TBitmap32 FrameAlpha(const TileTheme& theme, TileStyle style, bool body);
// The corner filler of a state: the right half of the bottom wall, the rest key colour.
TBitmap32 CornerColour(const TileTheme& theme, TileState state);
// The two hover cells: a glow for a playable tile, a veil for one that is not.
TBitmap32 HoverCells(const TileTheme& theme);
// The mini tile of the layout preview (key colour where it has no pixel) and its metrics.
constexpr int kMiniW = 14, kMiniH = 18, kMiniWall = 2;
TBitmap32 MiniTile(const TileTheme& theme);

// Brightness and saturation lowered for the faces of tiles that cannot be played.
TBitmap32 Dimmed(const TBitmap32& faces, double brightness);

}  // namespace art
