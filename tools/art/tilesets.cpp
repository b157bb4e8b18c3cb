// tessaline-tilesets: draws every tile set (faces, symbols, frames with a mask per tile style,
// corner fillers, hover highlights, mini tile, preview) and its metrics into a source tree.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "tools/art/art_canvas.h"
#include "tools/art/tile_art.h"

namespace {

using namespace art;

// Every set's metrics (the board sizes its play area after them): face cells 40 x 52, half
// steps 20 x 26, layers 4 px right and 4 px up, frames 9 px left of and 1 px above the face (the
// deepest style's walls and the shadow).
constexpr int kFrameDX = -kFrameLeft, kFrameDY = -kFrameTop;
// The mini tile lies in the unused face cell (8, 4).
constexpr int kMiniX = 8 * kFaceW, kMiniY = 4 * kFaceH;
// The preview box of the menus (Graphics\Preview.Q7G) is 260 x 194. The layout preview in it:
// tiles 12 x 16 apart, layers 2 px up and right, the largest layouts centred.
constexpr int kPreviewW = 260, kPreviewH = 194;
// The preview halves its steps per grid cell, and a tile spans two cells.
constexpr int kMiniStepX = kMiniW - kMiniWall, kMiniStepY = kMiniH - kMiniWall;
constexpr int kMiniLayerShift = 2, kMiniOriginX = 22, kMiniOriginY = 28;
// The tile-set preview fills the box: three rows of three tiles, the hover highlight (drawn at
// 110, 71) falling on the middle one.
constexpr int kPreviewRows = 3, kPreviewColumns = 3;
constexpr int kPreviewFaces[kPreviewRows][kPreviewColumns] = {
    {1, 14, 25}, {28, 32, 41}, {9, 34, 36}};
constexpr int kPreviewX[kPreviewColumns] = {54, 110, 166}, kPreviewY[kPreviewRows] = {9, 71, 133};
constexpr int kJpegQuality = 95;

WallColours Walls(std::uint32_t upper, std::uint32_t lower) { return {Hex(upper), Hex(lower)}; }

// The state colours most sets share: amber for the selection, teal for a hint, red for a tile
// without a free partner.
void SetStateColours(TileTheme& t) {
  t.HintWall = Walls(0x9fe6e0, 0x1f8f93);
  t.SelectedWall = Walls(0xffd77a, 0xd9861c);
  t.NoPartnerWall = Walls(0xf5a3a3, 0xb3262e);
  t.HintTint = Hex(0x8fe0e6);
  t.SelectedTint = Hex(0xffc95a);
  t.NoPartnerTint = Hex(0xf28b8b);
}

TileTheme MahJongg() {
  TileTheme t;
  t.Name = "MahJongg";
  t.FaceLight = Hex(0xfbf5e4), t.FaceDark = Hex(0xe9dcbc);
  t.Highlight = Hex(0xfffdf6), t.Seam = Hex(0xa89872), t.Outline = Hex(0x2a2418);
  t.Wall = Walls(0xe6d6ae, 0x2e8b62);
  SetStateColours(t);
  t.Red = Hex(0xc2262e), t.Green = Hex(0x1d7a3c), t.Blue = Hex(0x1f4f9c), t.Ink = Hex(0x1d1d2b);
  t.Gold = Hex(0xd9a521), t.Petal = Hex(0xe5638a);
  t.DragonInk = Hex(0x946800), t.FlowerInk = Hex(0xc2262e), t.SeasonInk = Hex(0x1f4f9c);
  t.Seed = 11;
  return t;
}

TileTheme Jade() {
  TileTheme t;
  t.Name = "Jade";
  t.FaceLight = Hex(0xbfe8cf), t.FaceDark = Hex(0x86c9a2);
  t.Highlight = Hex(0xe8fff0), t.Seam = Hex(0x2f6e4c), t.Outline = Hex(0x0c2418);
  t.Veins = 0.16, t.Grain = 0.05;
  t.Wall = Walls(0x5fae83, 0x1d5a3c);
  SetStateColours(t);
  t.Red = Hex(0xa3122a), t.Green = Hex(0x064b2a), t.Blue = Hex(0x173d86), t.Ink = Hex(0x0f2a1e);
  t.Gold = Hex(0xb8860b), t.Petal = Hex(0xc4306a);
  t.DragonInk = Hex(0x8a5a00), t.FlowerInk = Hex(0xa3122a), t.SeasonInk = Hex(0x173d86);
  t.Seed = 23;
  return t;
}

TileTheme Midnight() {
  TileTheme t;
  t.Name = "Midnight";
  t.FaceLight = Hex(0x2c3560), t.FaceDark = Hex(0x161c38);
  t.Highlight = Hex(0x56649e), t.Seam = Hex(0x05070f), t.Outline = Hex(0x03040a);
  t.Wall = Walls(0x3b4678, 0x5a2d86);
  t.HintWall = Walls(0x38c9d6, 0x126b78);
  t.SelectedWall = Walls(0xffc64d, 0xa8640c);
  t.NoPartnerWall = Walls(0xff6a7f, 0x8c1630);
  t.HintTint = Hex(0x1c8f9e), t.SelectedTint = Hex(0xa0782a), t.NoPartnerTint = Hex(0x9e2a44);
  t.Red = Hex(0xff5f7a), t.Green = Hex(0x5dffa8), t.Blue = Hex(0x56d8ff), t.Ink = Hex(0xe8ecff);
  t.Gold = Hex(0xffd25a), t.Petal = Hex(0xff8fd0);
  t.Glow = true, t.Dim = 0.5, t.Grain = 0.03;
  t.DragonInk = Hex(0xffd25a), t.FlowerInk = Hex(0xff5f7a), t.SeasonInk = Hex(0x56d8ff);
  t.Seed = 37;
  return t;
}

// An old printed card: aged paper in a ruled double border, the symbols in iron-gall ink,
// vermilion and indigo, on dark leather walls.
TileTheme Parchment() {
  TileTheme t;
  t.Name = "Parchment";
  t.FaceLight = Hex(0xf0dcab), t.FaceDark = Hex(0xc9a56c);
  t.Highlight = Hex(0xfbeccb), t.Seam = Hex(0x6b4a22), t.Outline = Hex(0x24160a);
  t.Grain = 0.1;
  t.Wall = Walls(0x8c5a2e, 0x3e2412);
  SetStateColours(t);
  t.Red = Hex(0xb1361a), t.Green = Hex(0x3d5522), t.Blue = Hex(0x27385e), t.Ink = Hex(0x2a1a0c);
  t.Gold = Hex(0x8a5a14), t.Petal = Hex(0xb1361a);
  t.DragonInk = Hex(0x8a5a14), t.FlowerInk = Hex(0xb1361a), t.SeasonInk = Hex(0x27385e);
  t.PrintedFrame = true, t.OutlineWidth = 1.25;
  t.Seed = 41;
  return t;
}

TileTheme Porcelain() {
  TileTheme t;
  t.Name = "Porcelain";
  t.FaceLight = Hex(0xffffff), t.FaceDark = Hex(0xe4ebf5);
  t.Highlight = Hex(0xffffff), t.Seam = Hex(0x8ea2c2), t.Outline = Hex(0x101a33);
  t.Grain = 0.015;
  t.Wall = Walls(0xf2f5fb, 0x1f4aa8);
  SetStateColours(t);
  t.Red = Hex(0x2a57b8), t.Green = Hex(0x17337a), t.Blue = Hex(0x1f4aa8), t.Ink = Hex(0x0f235c);
  t.Gold = Hex(0x4f7fd6), t.Petal = Hex(0x3f6fd0);
  t.DragonInk = Hex(0x8a6a12), t.FlowerInk = Hex(0xa33a2a), t.SeasonInk = Hex(0x1f4aa8);
  t.Seed = 53;
  return t;
}

TileTheme HighContrast() {
  TileTheme t;
  t.Name = "High Contrast";
  t.FaceLight = Hex(0xffffff), t.FaceDark = Hex(0xf4f4f4);
  t.Highlight = Hex(0xffffff), t.Seam = Hex(0x000000), t.Outline = Hex(0x000000);
  t.Grain = 0;
  t.Wall = Walls(0x9a9a9a, 0x1a1a1a);
  t.HintWall = Walls(0x00e5ff, 0x005f73);
  t.SelectedWall = Walls(0xffe600, 0x8a6d00);
  t.NoPartnerWall = Walls(0xff7a00, 0x8a1c00);
  t.HintTint = Hex(0x00e5ff), t.SelectedTint = Hex(0xffe600), t.NoPartnerTint = Hex(0xff8a3d);
  t.Red = Hex(0x000000), t.Green = Hex(0x000000), t.Blue = Hex(0x000000), t.Ink = Hex(0x000000);
  t.Gold = Hex(0x000000), t.Petal = Hex(0x000000);
  t.Mode = SymbolMode::Bold, t.OutlineWidth = 2, t.Dim = 0.55;
  t.DragonInk = Hex(0x000000), t.FlowerInk = Hex(0xb00000), t.SeasonInk = Hex(0x0033b3);
  t.Seed = 61;
  return t;
}

// Colours from a palette that stays apart for the common colour-vision deficiencies.
TileTheme ClearSuits() {
  TileTheme t;
  t.Name = "Clear Suits";
  t.FaceLight = Hex(0xfdfbf5), t.FaceDark = Hex(0xebe6d8);
  t.Highlight = Hex(0xffffff), t.Seam = Hex(0x6b6452), t.Outline = Hex(0x1a1812);
  t.Grain = 0.02;
  t.Wall = Walls(0xdcd3bd, 0x3b5c8c);
  SetStateColours(t);
  t.Red = Hex(0xc24400), t.Green = Hex(0x005c44), t.Blue = Hex(0x005a9c), t.Ink = Hex(0x14141c);
  t.Gold = Hex(0xd69000), t.Petal = Hex(0xb8437a);
  t.Mode = SymbolMode::ClearSuits, t.OutlineWidth = 1.5;
  t.DragonInk = Hex(0x14141c), t.FlowerInk = Hex(0xb8437a), t.SeasonInk = Hex(0x005a9c);
  t.Seed = 71;
  return t;
}

void CellOrigin(cairo_t* cr, int column, int row) {
  cairo_identity_matrix(cr);
  cairo_translate(cr, column * kFaceW, row * kFaceH);
}

// Luminous symbols sit on a soft halo of their own colour.
void AddGlow(Canvas& symbols) {
  Canvas halo(symbols.Width(), symbols.Height());
  cairo_set_source_surface(halo.Cr(), symbols.Surface(), 0, 0);
  cairo_paint(halo.Cr());
  Blur(halo, 2);
  cairo_t* cr = symbols.Cr();
  cairo_identity_matrix(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OVER);
  cairo_set_source_surface(cr, halo.Surface(), 0, 0);
  cairo_paint_with_alpha(cr, 0.95);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

struct TileSetPictures {
  TBitmap32 Faces, Symbols;
};

TBitmap32 SymbolSheet(const TileTheme& theme) {
  Canvas symbols(kSheetColumns * kFaceW, kFaceRows * kFaceH);
  for (int face = 1; face <= 42; ++face) {
    CellOrigin(symbols.Cr(), (face - 1) % kSheetColumns, (face - 1) / kSheetColumns);
    DrawSymbol(symbols.Cr(), face, theme);
  }
  if (theme.Glow) AddGlow(symbols);
  return symbols.ToBitmap();
}

// Rows 0 to 4: every face on its plate, then the plain plate (6, 4) and the free plate (7, 4).
TBitmap32 FaceRows(const TileTheme& theme, const TBitmap32& symbols) {
  Canvas faces(kSheetColumns * kFaceW, kFaceRows * kFaceH);
  for (int cell = 0; cell < kSheetColumns * kFaceRows; ++cell) {
    CellOrigin(faces.Cr(), cell % kSheetColumns, cell / kSheetColumns);
    DrawPlate(faces.Cr(), theme, TileState::Ordinary, cell == 43);
  }
  AddTexture(faces, theme);
  cairo_identity_matrix(faces.Cr());
  PaintBitmap(faces.Cr(), symbols, 0, 0);
  return faces.ToBitmap();
}

// The hint, selection and no-partner plates of row 9.
TBitmap32 StatePlates(const TileTheme& theme) {
  Canvas plates(3 * kFaceW, kFaceH);
  const TileState states[] = {TileState::Hinted, TileState::Selected, TileState::NoPartner};
  for (int i = 0; i < 3; ++i) {
    CellOrigin(plates.Cr(), i, 0);
    DrawPlate(plates.Cr(), theme, states[i], false);
  }
  AddTexture(plates, theme);
  return plates.ToBitmap();
}

TileSetPictures Sheets(const TileTheme& theme) {
  TileSetPictures pictures;
  pictures.Symbols = SymbolSheet(theme);
  const TBitmap32 faces = FaceRows(theme, pictures.Symbols);
  pictures.Faces.SetSize(kSheetColumns * kFaceW, 2 * kFaceRows * kFaceH);
  pictures.Faces.Draw(0, 0, faces);
  pictures.Faces.Draw(0, kFaceRows * kFaceH, Dimmed(faces, theme.Dim));
  pictures.Faces.Draw(6 * kFaceW, 9 * kFaceH, StatePlates(theme));
  return pictures;
}

TBitmap32 Strip(int count, int width, int height, auto cell) {
  TBitmap32 strip(count * width, height);
  for (int k = 0; k < count; ++k) strip.Draw(k * width, 0, cell(k));
  return strip;
}

TBitmap32 FrameStrip(const TileTheme& theme) {
  return Strip(5, kFrameW, kFrameH, [&](int k) { return FrameColour(theme, StateOfFrame(k)); });
}

TBitmap32 FrameMask(const TileTheme& theme, TileStyle style) {
  const TBitmap32 body = AlphaAsGrey(FrameAlpha(theme, style, true)),
                  rim = AlphaAsGrey(FrameAlpha(theme, style, false));
  return Strip(5, kFrameW, kFrameH, [&](int k) { return k == 0 ? body : rim; });
}

TBitmap32 CornerStrip(const TileTheme& theme) {
  return Strip(4, kCornerW, kCornerH, [&](int k) { return CornerColour(theme, StateOfFrame(k)); });
}

// A few tiles of the set, apart from each other so that each style's mask gives their outline.
TBitmap32 PreviewColour(const TileTheme& theme, const TBitmap32& faces) {
  TBitmap32 preview(kPreviewW, kPreviewH);
  preview.Clear(Color32(0, 0, 0));
  const TBitmap32 body = FrameColour(theme, TileState::Ordinary);
  for (int row = 0; row < kPreviewRows; ++row) {
    for (int column = 0; column < kPreviewColumns; ++column) {
      const int face = kPreviewFaces[row][column] - 1, x = kPreviewX[column], y = kPreviewY[row];
      preview.Draw(x + kFrameDX, y + kFrameDY, body);
      const int cx = face % kSheetColumns * kFaceW, cy = face / kSheetColumns * kFaceH;
      preview.Draw(x, y, {cx, cy, cx + kFaceW, cy + kFaceH}, faces);
    }
  }
  return preview;
}

TBitmap32 PreviewMask(const TileTheme& theme, TileStyle style) {
  TBitmap32 mask(kPreviewW, kPreviewH);
  mask.Clear(Color32(0, 0, 0));
  // The preview's faces lie where the frame picture has them; its walls are the style's depth.
  const TBitmap32 tile = AlphaAsGrey(TileAlpha(theme, style, true, 0));
  for (const int y : kPreviewY)
    for (const int x : kPreviewX) mask.Draw(x + kFrameDX, y + kFrameDY, tile);
  return mask;
}

// The metrics file: values on the lines the game reads, notes on the others.
std::string Metrics() {
  std::vector<std::string> lines(49, "");
  auto note = [&](int line, const char* text) {
    lines[static_cast<std::size_t>(line)] = std::string("; ") + text;
  };
  auto value = [&](int line, int v) { lines[static_cast<std::size_t>(line)] = std::to_string(v); };
  note(0, "Tile-set metrics");
  value(1, 1), value(2, 0);
  note(3, "clickable area");
  value(4, kFaceW), value(5, kFaceH);
  note(6, "face cell");
  value(7, kFaceW), value(8, kFaceH);
  note(9, "shift per layer");
  value(10, kLayerDX), value(11, kLayerDY);
  note(12, "-"), note(13, "-"), note(14, "-");
  note(15, "clickable area from the face");
  value(16, 0), value(17, 0);
  note(18, "frames from the face");
  value(19, kFrameDX), value(20, kFrameDY);
  note(21, "-");
  lines[22] = "True";
  note(23, "mini tile");
  value(24, kMiniX), value(25, kMiniY), value(26, kMiniW), value(27, kMiniH);
  value(28, 0), value(29, 0), value(30, 0);
  value(31, kMiniLayerShift), value(32, kMiniStepX), value(33, kMiniStepY);
  // The second pass of the layout preview repaints the faces over the walls of their row.
  value(34, kMiniWall), value(35, 0), value(36, kMiniWall), value(37, -kMiniWall);
  note(38, "layout preview origin");
  value(39, kMiniOriginX), value(40, kMiniOriginY);
  note(41, "board adjustments: origin, tile-view slots");
  for (int line : {42, 43, 45, 46, 47, 48}) value(line, 0);
  note(44, "-");
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

std::string StyleDigit(TileStyle style) { return std::to_string(static_cast<int>(style)); }

TColor32 Opaque(const Rgb& c) {
  return Color32(static_cast<std::uint8_t>(c.R * 255), static_cast<std::uint8_t>(c.G * 255),
                 static_cast<std::uint8_t>(c.B * 255));
}

// The pictures that a fallback may stand in for, under prefix ("TileSets/<name>").
void WriteFallbackPictures(const SourceTree& tree, const TileTheme& theme,
                           const std::string& prefix, const TBitmap32& hover) {
  tree.Write(prefix + "F.Q7B", BmpBytes(FrameStrip(theme), 24));
  tree.Write(prefix + "B.Q7B", BmpBytes(CornerStrip(theme), 24));
  tree.Write(prefix + "C.Q7B", BmpBytes(hover, 24));
  tree.Write(prefix + "Ca.Q7B", MaskBytes(hover));
  tree.Write(prefix + "P.Q7B", BmpBytes(MiniTile(theme), 24));
  for (TileStyle style : kTileStyles) {
    tree.Write(prefix + StyleDigit(style) + "FA.Q7B", BmpBytes(FrameMask(theme, style), 24));
    tree.Write(prefix + StyleDigit(style) + "PrA.Q7B", BmpBytes(PreviewMask(theme, style), 24));
  }
}

void WriteTileSet(const SourceTree& tree, const TileTheme& theme) {
  const std::string set = "TileSets/" + theme.Name;
  const TileSetPictures sheets = Sheets(theme);
  const TBitmap32 hover = HoverCells(theme);
  tree.WriteText(set + ".crd", Metrics());
  tree.Write(set + ".Q7G", JpegBytes(sheets.Faces, kJpegQuality));
  tree.Write(set + "Symb.Q7G",
             JpegBytes(Flattened(sheets.Symbols, Opaque(theme.FaceLight)), kJpegQuality));
  tree.Write(set + "Symba.Q7G", JpegBytes(AlphaAsGrey(sheets.Symbols), kJpegQuality));
  tree.Write(set + "E.Q7B", BmpBytes(hover, 24));
  tree.Write(set + "Ea.Q7B", MaskBytes(hover));
  tree.Write(set + "Pr.Q7B", BmpBytes(PreviewColour(theme, sheets.Faces), 24));
  WriteFallbackPictures(tree, theme, set, hover);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: tessaline-tilesets TREE\n", stderr);
    return 2;
  }
  try {
    RequireCjkFonts();
    const SourceTree tree(argv[1]);
    for (const TileTheme& theme :
         {MahJongg(), Jade(), Midnight(), Parchment(), Porcelain(), HighContrast(), ClearSuits()})
      WriteTileSet(tree, theme);
    // The pictures that every fallback names are the classic set's.
    WriteFallbackPictures(tree, MahJongg(), "TileSets/Default", HoverCells(MahJongg()));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tessaline-tilesets: %s\n", error.what());
    return 1;
  }
  return 0;
}
