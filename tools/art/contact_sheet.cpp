// tessaline-tile-contact: for looking at the tile sets. Loads each set from a built data folder
// in every tile style, draws a small stack with the game's own board drawing and writes one PNG
// per set: its face sheet beside the three styles. Not run by the build.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/data_folder.h"
#include "render/assets.h"
#include "render/board_drawing.h"
#include "render/scenes.h"
#include "tools/art/art_canvas.h"

namespace {

struct Placed {
  int X, Y, Layer, Face;
};

// Two rows, a tile half a row lower on the right (for the corner filler) and two upper layers.
const std::vector<Placed> kStack = {
    {0, 0, 0, 32}, {2, 0, 0, 10}, {4, 0, 0, 19}, {6, 0, 0, 28}, {8, 1, 0, 40}, {0, 2, 0, 5},
    {2, 2, 0, 14}, {4, 2, 0, 23}, {6, 2, 0, 33}, {2, 4, 0, 9},  {4, 4, 0, 18}, {6, 4, 0, 1},
    {2, 1, 1, 27}, {4, 1, 1, 35}, {3, 1, 2, 39}, {8, 3, 0, 34},
};
constexpr int kBoardW = 300, kBoardH = 200;

void PlaceStack() {
  ClearGrid();
  Game.TileCount = static_cast<std::uint16_t>(kStack.size());
  for (std::size_t n = 0; n < kStack.size(); ++n) {
    TTile& t = Game.Tiles[n + 1];
    t.X = static_cast<std::int8_t>(kStack[n].X);
    t.Y = static_cast<std::int8_t>(kStack[n].Y);
    t.Layer = static_cast<std::int8_t>(kStack[n].Layer);
    t.Face = static_cast<std::int8_t>(kStack[n].Face);
    t.Group = static_cast<std::int8_t>(GroupOfFace(kStack[n].Face, false));
  }
  PlaceAllTiles();
  RefreshBoard(true);
}

// A calm felt for the tiles to stand on.
void MakeBoard() {
  BoardImage = std::make_unique<TBitmap32>(kBoardW, kBoardH);
  for (int y = 0; y < kBoardH; ++y)
    for (int x = 0; x < kBoardW; ++x)
      BoardImage->SetPixel(x, y, Color32(30, static_cast<std::uint8_t>(80 + y / 8), 60));
  BoardOrigin = {24, 40};
}

// One style: the top tile selected (shown without a partner in style 1), a hinted pair of
// dragons at full pulse, unplayable tiles dimmed and a hover highlight.
TBitmap32 DrawStyle(const std::string& set, int style) {
  Game.TileStyle = static_cast<std::uint8_t>(style);
  LoadTileSet(set);
  MakeBoard();
  PlaceStack();
  Game.Selection.First = 15;
  Game.NoPartner = style == 1;
  Game.Hint = {1, 16};
  Game.HintShownAt = Game.GameClock - 550;
  Game.HoverTile = 5;
  Game.HoverChangedAt = Game.GameClock - 1000;
  TBitmap32 target(kBoardW, kBoardH);
  DrawBoard(target, 0, 0);
  return target;
}

void WriteContactSheet(const std::string& set, const std::filesystem::path& out) {
  Game.TileStyle = 0;
  LoadTileSet(set);
  const TBitmap32 faces = *FaceSheet;
  art::Canvas sheet(faces.Width() + 16 + kBoardW, std::max(faces.Height(), 3 * kBoardH + 16));
  cairo_set_source_rgb(sheet.Cr(), 0.3, 0.3, 0.3);
  cairo_paint(sheet.Cr());
  art::PaintBitmap(sheet.Cr(), faces, 0, 0);
  for (int style = 0; style < 3; ++style)
    art::PaintBitmap(sheet.Cr(), DrawStyle(set, style), faces.Width() + 16, style * (kBoardH + 8));
  sheet.WritePng(out / (set + ".png"));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fputs("usage: tessaline-tile-contact DATAS OUTPUT-FOLDER SET...\n", stderr);
    return 2;
  }
  try {
    SetDataFolder(argv[1]);
    std::filesystem::create_directories(argv[2]);
    InitDrawing();
    Game.ShowPlayableTiles = true;
    for (int i = 3; i < argc; ++i) WriteContactSheet(argv[i], argv[2]);
    ReleaseImages();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tessaline-tile-contact: %s\n", error.what());
    return 1;
  }
  return 0;
}
