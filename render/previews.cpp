// The menu previews, composed in Scratch and copied into the preview box.
#include "render/previews.h"

#include <algorithm>
#include <array>
#include <memory>

#include "datafiles/u_Encrypt.h"
#include "game/game.h"
#include "platform/checked.h"
#include "platform/data_folder.h"
#include "render/assets.h"
#include "render/pictures.h"
#include "render/sheet_cells.h"

namespace {

// Where the hover highlight stands in the tile-set preview.
constexpr TPoint kHighlightAt{110, 71};

constexpr int kColumns = 33, kRows = 19, kLayers = 10;

// The tiles of a layout as flags at their top-left cells, with the bounds of what is set.
struct TPreviewGrid {
  std::array<std::array<std::array<bool, kColumns>, kRows>, kLayers> Set{};
  int MaxLayer = 0, MinX = 127, MaxX = -1, MinY = 127, MaxY = -1;

  void Add(int x, int y, int layer) {
    Set[static_cast<std::size_t>(layer)][static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] =
        true;
    MaxLayer = std::max(MaxLayer, layer);
    MinX = std::min(MinX, x), MaxX = std::max(MaxX, x);
    MinY = std::min(MinY, y), MaxY = std::max(MaxY, y);
  }
  bool At(int x, int y, int layer) const {
    return Set[static_cast<std::size_t>(layer)][static_cast<std::size_t>(y)]
              [static_cast<std::size_t>(x)];
  }
};

void SizeScratchToPreview() { Scratch->SetSize(PreviewBack->Width(), PreviewBack->Height()); }

// Reads the positions of a layout file; its last byte (the minimum of moves) is not needed.
void ReadPreviewLayout(const std::string& name, TPreviewGrid& grid) {
  const std::string file = "LAYOUTS\\" + name + ".lyb";
  TMemoryStream bytes;
  LoadScrambledIntoStream(file, DataFileSeed, bytes);
  PreviewTileCount = bytes.ReadWord(file);
  for (int i = 0; i < PreviewTileCount; ++i) {
    const int x = CheckedRange<int>(bytes.ReadByte(file), 0, kColumns - 1, "preview column");
    const int y = CheckedRange<int>(bytes.ReadByte(file), 0, kRows - 1, "preview row");
    const int z = CheckedRange<int>(bytes.ReadByte(file), 0, kLayers - 1, "preview layer");
    grid.Add(x, y, z);
  }
}

// Visits the set cells of a layer from the top row down, each row right to left.
template <typename Visit>
void ForEachSet(const TPreviewGrid& grid, int z, Visit visit) {
  for (int y = grid.MinY; y <= grid.MaxY; ++y)
    for (int x = grid.MaxX; x >= grid.MinX; --x)
      if (grid.At(x, y, z)) visit(x, y);
}

void DrawMiniTiles(const TPreviewGrid& grid) {
  const int sx = MiniStepX / 2, sy = MiniStepY / 2;
  const TRect mini{MiniX, MiniY, MiniX + MiniW, MiniY + MiniH};
  const TRect top{MiniX + MiniTopInset, MiniY, MiniX + MiniW, MiniY + MiniH + MiniTopExtra};
  for (int z = 0; z <= grid.MaxLayer; ++z) {
    // Each layer stands to the right of and above the one beneath it.
    const int lx = MiniOriginX + z * MiniLayerShift, ly = MiniOriginY - z * MiniLayerShift;
    ForEachSet(grid, z, [&](int x, int y) {
      DrawCell(*Scratch, {x * sx + lx, y * sy + ly}, *FaceSheet, mini, 255, dmBlend);
    });
    ForEachSet(grid, z, [&](int x, int y) {
      DrawCell(*Scratch, {x * sx + lx + MiniTopDX, y * sy + ly + MiniTopDY}, *FaceSheet, top, 255,
               dmBlend);
    });
  }
}

std::string PreviewMaskName(const std::string& tileSet) {
  const std::string style = std::to_string(Game.TileStyle);
  const std::string own = "TileSets\\" + tileSet + style + "PrA.Q7B";
  return DataFileExists(own) ? own : "TileSets\\Default" + style + "PrA.Q7B";
}

std::string HoverPreviewName(const std::string& tileSet) {
  const std::string own = "TileSets\\" + tileSet + "C.Q7B";
  return DataFileExists(own) ? own : "TileSets\\DefaultC.Q7B";
}

// Loads a picture into a fresh bitmap.
std::unique_ptr<TBitmap32> LoadFresh(const std::string& file, bool useMask,
                                     const std::string& mask = "") {
  std::unique_ptr<TBitmap32> picture;
  LoadImageFile(file, picture, useMask, false, mask);
  return picture;
}

}  // namespace

void ShowPreviewBack() {
  SizeScratchToPreview();
  Image1.ShowColours(*PreviewBack);
}

void DrawTileSetPreview(const std::string& board, const std::string& tileSet, bool withHighlight) {
  SizeScratchToPreview();
  const auto boardPicture = LoadFresh("Boards\\" + board + "Pr.Q7B", false);
  DrawCell(*Scratch, {0, 0}, *boardPicture, boardPicture->BoundsRect(), 255, dmOpaque);
  const auto tiles = LoadFresh("TileSets\\" + tileSet + "Pr.Q7B", true, PreviewMaskName(tileSet));
  const TPoint centred{(PreviewBack->Width() - tiles->Width()) / 2,
                       (PreviewBack->Height() - tiles->Height()) / 2};
  DrawCell(*Scratch, centred, *tiles, tiles->BoundsRect(), 255, dmBlend);
  if (withHighlight) {
    const auto hover = LoadFresh(HoverPreviewName(tileSet), true);
    DrawCell(*Scratch, kHighlightAt, *hover, {0, 0, hover->Width() / 2, hover->Height()}, 255,
             dmBlend);
  }
  Image1.ShowColours(*Scratch);
}

void DrawLayoutPreview(const std::string& name) {
  SizeScratchToPreview();
  // What shows through the key colour of PreviewBack is fixed, not left over.
  Scratch->Clear(clBlack32);
  DrawCell(*Scratch, {0, 0}, *PreviewBack, PreviewBack->BoundsRect(), 255, dmBlend);
  TPreviewGrid grid;
  ReadPreviewLayout(name, grid);
  DrawMiniTiles(grid);
  Image1.ShowColours(*Scratch);
}
