// Test fixture for the drawing: a tiny tile set and board made in code, every sheet cell in its
// own colour so that a pixel tells which cell (and where in it) was drawn.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "render/sheet_cells.h"
#include "render/u_Graphix.h"
#include "tests/rules_fixture.h"

// Face-sheet plate (c, r): one flat colour.
inline TColor32 PlateColour(int c, int r) {
  return Color32(static_cast<std::uint8_t>(10 + 20 * c), static_cast<std::uint8_t>(10 + 20 * r),
                 200);
}
inline TColor32 PlateColour(TPoint p) { return PlateColour(p.X, p.Y); }
inline TColor32 FaceColour(int face) { return PlateColour(FaceCell(face)); }
// The symbol of a face: a 2 x 2 dot at (3, 4) of its cell.
inline TColor32 SymbolColour(int face) {
  const TPoint c = FaceCell(face);
  return Color32(static_cast<std::uint8_t>(5 + 20 * c.X), static_cast<std::uint8_t>(5 + 20 * c.Y),
                 50);
}
constexpr TPoint kSymbolDot{3, 4};
// Tile frame k: the body fills its frame, the rims are a one-pixel ring.
inline TColor32 FrameColour(int k) {
  return Color32(static_cast<std::uint8_t>(20 + 40 * k), 250, 0);
}
inline TColor32 CornerColour(int k) {
  return Color32(250, static_cast<std::uint8_t>(20 + 40 * k), 0);
}
inline TColor32 HoverColour(int k) {
  return Color32(0, static_cast<std::uint8_t>(100 + 100 * k), 250);
}
// The board picture: a pattern that differs from pixel to pixel.
inline TColor32 BoardColour(int x, int y) {
  return Color32(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 99);
}
inline TColor32 GlyphColour(int g) {
  return Color32(static_cast<std::uint8_t>(30 + 10 * g), 0, 222);
}
inline TColor32 ButtonColour(int button, int column) {
  return Color32(static_cast<std::uint8_t>(40 * button), static_cast<std::uint8_t>(60 * column),
                 111);
}
inline TColor32 IndicatorColour(int k) { return Color32(77, static_cast<std::uint8_t>(20 * k), 7); }
// Time-bar segment s, shaded by the column inside the segment.
inline TColor32 TimeBarColour(int segment, int column) {
  return Color32(static_cast<std::uint8_t>(60 + 60 * segment), static_cast<std::uint8_t>(column),
                 33);
}

// The glyphs beyond the twelve digit rectangles, each in its own colour.
enum : int {
  GlyphFirst = 12,
  GlyphPause,
  GlyphSolved,
  GlyphLost,
  GlyphNewRecord,
  GlyphPauseLine,
  GlyphContinue,
  GlyphSpeed,
  GlyphCount
};

class DrawingTest : public RulesTest {
 protected:
  static constexpr int kBoardW = 200, kBoardH = 150;

  void SetUp() override {
    RulesTest::SetUp();
    Drawing = TDrawingState{};
    Panel = TPanelState{};
    HoveredButton = 0;
    ButtonPressed = false;
    HoverHighlight = true;
    SceneTextOut = nullptr;
    InitDrawing();
    ConnectDrawingHooks();
    SetMetrics();
    MakeTileSet();
    MakeBoard();
    SceneBitmap.Clear(Color32(1, 2, 3));
  }

  void TearDown() override {
    ReleaseImages();
    RulesTest::TearDown();
  }

  static void SetMetrics() {
    FaceW = 8, FaceH = 10, HalfW = 4, HalfH = 5;
    LayerDX = 2, LayerDY = -2;
    // The frames reach below the face far enough to hold the corner filler.
    FrameDX = -1, FrameDY = -1, FrameW = 10, FrameH = 16;
    CornerW = 3, CornerH = 4;
    DimRows = 50;
    HitDX = 0, HitDY = 0, HitW = 8, HitH = 10;
    BoardOrigin = {6, 8};
    PlayArea = {2, 2, 190, 140};
    SceneArea = {0, 0, 196, 146};
    MenuDimAlpha = 100;
    ViewSlotA = {150, 100};
    ViewSlotB = {165, 100};
  }

  static std::unique_ptr<TBitmap32> Sheet(int w, int h, TDrawMode mode) {
    auto b = std::make_unique<TBitmap32>(w, h);
    b->DrawMode = mode;
    return b;
  }

  static void MakeTileSet() {
    FaceSheet = Sheet(9 * FaceW, 10 * FaceH, dmOpaque);
    SymbolSheet = Sheet(9 * FaceW, 5 * FaceH, dmBlend);
    for (int r = 0; r < 10; ++r) {
      for (int c = 0; c < 9; ++c) {
        FaceSheet->FillRect(CellRect(c, r, FaceW, FaceH), PlateColour(c, r));
        if (r < 5) {
          const TRect cell = CellRect(c, r, FaceW, FaceH);
          const int face = 9 * r + c + 1;
          SymbolSheet->FillRect({cell.Left + kSymbolDot.X, cell.Top + kSymbolDot.Y,
                                 cell.Left + kSymbolDot.X + 2, cell.Top + kSymbolDot.Y + 2},
                                SymbolColour(face));
        }
      }
    }
    TileFrames = Sheet(5 * FrameW, FrameH, dmBlend);
    for (int k = 0; k < 5; ++k) {
      const TRect f = CellRect(k, 0, FrameW, FrameH);
      TileFrames->FillRect(f, FrameColour(k));
      if (k > 0) TileFrames->FillRect({f.Left + 1, f.Top + 1, f.Right - 1, f.Bottom - 1}, 0);
    }
    CornerFrames = Sheet(4 * CornerW, CornerH, dmBlend);
    for (int k = 0; k < 4; ++k)
      CornerFrames->FillRect(CellRect(k, 0, CornerW, CornerH), CornerColour(k));
    HoverFrames = Sheet(2 * FaceW, FaceH, dmBlend);
    for (int k = 0; k < 2; ++k) HoverFrames->FillRect(CellRect(k, 0, FaceW, FaceH), HoverColour(k));
  }

  static void MakeBoard() {
    BoardImage = Sheet(kBoardW, kBoardH, dmOpaque);
    for (int y = 0; y < kBoardH; ++y)
      for (int x = 0; x < kBoardW; ++x) BoardImage->SetPixel(x, y, BoardColour(x, y));
    MakeGlyphs();
    MakeButtonSheet();
    for (int k = 0; k < 4; ++k) {
      CounterPos[static_cast<std::size_t>(k)] = {120, 10 + 12 * k};
      CounterBack[static_cast<std::size_t>(k)] = {118, 8 + 12 * k, 190, 18 + 12 * k};
    }
    TimeBarPos = {120, 50};
    for (int i = 1; i <= 5; ++i)
      ButtonRects[static_cast<std::size_t>(i)] = {10 * i, 130, 10 * i + 6, 134};
    for (int i = 1; i <= 6; ++i) IndicatorPos[static_cast<std::size_t>(i)] = {100 + 8 * i, 70};
    LevelPos = {170, 70};
  }

  // Glyph g is a block of its own colour; digit d is 3 + d % 3 pixels wide, 5 high.
  static void MakeGlyphs() {
    GlyphSheet = Sheet(200, 60, dmBlend);
    int x = 0;
    for (std::size_t g = 0; g < 12; ++g) {
      const int w = g < 10 ? 3 + static_cast<int>(g) % 3 : 2;
      DigitRects[g] = {x, 0, x + w, 5};
      x += w + 1;
    }
    const struct {
      TRect* rect;
      int w, h;
    } words[] = {{&FirstWordRect, 20, 6},    {&PauseWordRect, 16, 8}, {&SolvedWordRect, 14, 6},
                 {&LostWordRect, 12, 7},     {&NewRecordRect, 30, 5}, {&PauseLineRect, 24, 3},
                 {&ContinueLineRect, 28, 4}, {&SpeedLabelRect, 10, 4}};
    x = 0;
    for (const auto& w : words) {
      *w.rect = {x, 20, x + w.w, 20 + w.h};
      x += w.w + 1;
    }
    for (int g = 0; g < GlyphCount; ++g) GlyphSheet->FillRect(GlyphRect(g), GlyphColour(g));
    TimeUpLineRect = NoPairLineRect = TRect{};  // a board without the lost game's reasons
    DigitGap = 1, SeparatorGap = 2, ColonGap = 1;
  }

  static TRect GlyphRect(int g) {
    if (g < 12) return DigitRects[static_cast<std::size_t>(g)];
    const TRect* words[] = {&FirstWordRect, &PauseWordRect, &SolvedWordRect,   &LostWordRect,
                            &NewRecordRect, &PauseLineRect, &ContinueLineRect, &SpeedLabelRect};
    return *words[g - GlyphFirst];
  }

  // Buttons: 3 columns of 6 x 4 cells at (0, 0); indicators 5 x 3 from (20, 2) with gaps of 2;
  // time-bar segments 20 x 3 from (0, 30).
  static void MakeButtonSheet() {
    ButtonSheet = Sheet(100, 60, dmOpaque);
    ButtonStrip = {0, 0, 6, 4};
    for (int i = 1; i <= 5; ++i)
      for (int c = 0; c < 3; ++c)
        ButtonSheet->FillRect({6 * c, 4 * (i - 1), 6 * c + 6, 4 * i}, ButtonColour(i, c));
    IndicatorCell = {20, 2, 25, 5};
    for (int k = 0; k < 9; ++k)
      ButtonSheet->FillRect({20, 2 + 5 * k, 25, 5 + 5 * k}, IndicatorColour(k));
    TimeBarSrc = {0, 30, 20, 3};
    for (int s = 0; s < 3; ++s)
      for (int c = 0; c < 20; ++c)
        ButtonSheet->FillRect({20 * s + c, 30, 20 * s + c + 1, 33}, TimeBarColour(s, c));
  }

  // The face position of a grid cell at offset (0, 0).
  static TPoint Face(int x, int y, int z = 0) {
    return {x * HalfW + BoardOrigin.X + z * LayerDX, y * HalfH + BoardOrigin.Y + z * LayerDY};
  }

  static TBitmap32 FullDraw() {
    TBitmap32 target(kBoardW, kBoardH);
    DrawBoard(target, 0, 0);
    return target;
  }

  // Whether the rectangle of `part` equals the same-sized rectangle of `whole` at (x, y).
  static ::testing::AssertionResult SameRegion(const TBitmap32& part, const TBitmap32& whole, int x,
                                               int y) {
    for (int j = 0; j < part.Height(); ++j)
      for (int i = 0; i < part.Width(); ++i)
        if (part.Pixel(i, j) != whole.Pixel(x + i, y + j))
          return ::testing::AssertionFailure() << "pixel (" << i << ", " << j << ") differs";
    return ::testing::AssertionSuccess();
  }
};
