// Speed of the drawing against one opaque copy of the scene: a full board of the common and of
// the largest layout, and the drawing of one play frame (partial redraw and panel).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "datafiles/u_Encrypt.h"
#include "game/game.h"
#include "platform/data_folder.h"
#include "platform/random.h"
#include "platform/scene_output.h"
#include "render/u_Graphix.h"
#include "tools/layout_text.h"

namespace {

std::unique_ptr<TBitmap32> Sheet(int w, int h, TDrawMode mode) {
  auto b = std::make_unique<TBitmap32>(w, h);
  b->DrawMode = mode;
  return b;
}

// Each pixel of the sheet coloured and given an alpha by the callback.
template <typename Paint>
std::unique_ptr<TBitmap32> Painted(int w, int h, TDrawMode mode, Paint paint) {
  auto b = Sheet(w, h, mode);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b->SetPixel(x, y, paint(x, y));
  return b;
}

// A tile set of the usual size: 40 x 52 faces, frames with a body and rims of soft alpha.
void MakeTileSet() {
  FaceW = 40, FaceH = 52, HalfW = 20, HalfH = 26;
  LayerDX = 4, LayerDY = -4;
  FrameDX = -5, FrameDY = -2, FrameW = 49, FrameH = 61;
  CornerW = 8, CornerH = 8, DimRows = 5 * FaceH;
  FaceSheet = Painted(9 * FaceW, 10 * FaceH, dmOpaque, [](int x, int y) {
    return Color32(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 180);
  });
  SymbolSheet = Painted(9 * FaceW, 5 * FaceH, dmBlend, [](int x, int y) {
    const bool ink = (x % FaceW) > 8 && (x % FaceW) < 32 && (y % FaceH) > 10 && (y % FaceH) < 42;
    return Color32(20, 20, static_cast<std::uint8_t>(x), ink ? 255 : 0);
  });
  TileFrames = Painted(5 * FrameW, FrameH, dmBlend, [](int x, int y) {
    const int fx = x % FrameW;
    const bool edge = fx < 3 || fx >= FrameW - 3 || y < 3 || y >= FrameH - 3;
    const bool body = x < FrameW;
    return Color32(230, static_cast<std::uint8_t>(fx), 200, body || edge ? (edge ? 160 : 255) : 0);
  });
  CornerFrames = Painted(4 * CornerW, CornerH, dmBlend, [](int x, int y) {
    return Color32(200, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 200);
  });
  HoverFrames = Painted(2 * FaceW, FaceH, dmBlend, [](int x, int) {
    return Color32(255, 255, static_cast<std::uint8_t>(x), 96);
  });
}

void MakeBoard() {
  BoardImage = Painted(kSceneWidth, kSceneHeight, dmOpaque, [](int x, int y) {
    return Color32(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 60);
  });
  GlyphSheet =
      Painted(300, 60, dmBlend, [](int x, int) { return Color32(250, 250, 250, x % 7 ? 255 : 0); });
  ButtonSheet = Painted(300, 200, dmOpaque, [](int x, int y) {
    return Color32(static_cast<std::uint8_t>(x), 40, static_cast<std::uint8_t>(y));
  });
  BoardOrigin = {40, 80};
  PlayArea = {0, 40, 680, 600};
  SceneArea = {0, 0, 680, 600};
  for (std::size_t g = 0; g < DigitRects.size(); ++g)
    DigitRects[g] = {static_cast<int>(g) * 14, 0, static_cast<int>(g) * 14 + 12, 18};
  for (std::size_t k = 0; k < 4; ++k) {
    CounterPos[k] = {690, 40 + 40 * static_cast<int>(k)};
    CounterBack[k] = {688, 38 + 40 * static_cast<int>(k), 796, 60 + 40 * static_cast<int>(k)};
  }
  ViewSlotA = {700, 300};
  ViewSlotB = {745, 300};
  ButtonStrip = {0, 40, 40, 30};
  for (std::size_t i = 1; i <= 5; ++i)
    ButtonRects[i] = {690, 380 + 40 * static_cast<int>(i), 730, 410 + 40 * static_cast<int>(i)};
  DigitGap = 1, SeparatorGap = 2, ColonGap = 2;
}

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The shipped layout of that name, dealt, with the drawing set up and the scene drawn once.
void PrepareBoard(const std::string& layout) {
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("tessaline-draw-bench-" + std::to_string(::getpid()));
  SetDataFolder(folder);
  const TLayoutFile file = LayoutFromText(ReadText(std::filesystem::path(TESSALINE_SOURCE_DIR) /
                                                   "data" / "layouts" / (layout + ".txt")));
  TMemoryStream bytes = EncodeLayoutFile(file);
  SaveScrambledStream("LAYOUTS\\" + layout + ".lyb", DataFileSeed, bytes);
  Game = TGameModel{};
  Hooks = TRuleHooks{};
  SetRandomSeed(1);
  InitDrawing();
  MakeTileSet();
  MakeBoard();
  ConnectDrawingHooks();
  LoadLayout(layout);
  NewGame();
  std::filesystem::remove_all(folder);
  Game.ScreenMode = ModePlaying;
  DrawSceneBoard();
}

void BM_SceneCopy(benchmark::State& state) {
  TBitmap32 from(kSceneWidth, kSceneHeight), to(kSceneWidth, kSceneHeight);
  from.Clear(Color32(10, 20, 30));
  for (auto _ : state) {
    to.Draw(0, 0, from);
    benchmark::DoNotOptimize(to.Bits());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SceneCopy);

// The first full-screen frame's filtered scale of the whole scene to 1280 x 1024.
void BM_ScaleSceneFullScreen(benchmark::State& state) {
  TBitmap32 scene(kSceneWidth, kSceneHeight);
  for (int y = 0; y < kSceneHeight; ++y)
    for (int x = 0; x < kSceneWidth; ++x)
      scene.SetPixel(x, y, Color32(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 90));
  const TScenePlacement placement = PlaceScene(1280, 1024);
  std::vector<std::uint32_t> output(1280 * 1024);
  for (auto _ : state) {
    ScaleScene(scene, placement, placement.Target, output.data() + placement.Target.Top * 1280,
               1280);
    benchmark::DoNotOptimize(output.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ScaleSceneFullScreen);

// A whole board in a tile style; the rounded and bevelled ones draw their faces' corners row by
// row.
void BM_DrawBoard(benchmark::State& state, const std::string& layout, int style) {
  PrepareBoard(layout);
  TileShape = TileShapeOf(style);
  for (auto _ : state) {
    DrawBoard(SceneBitmap, 0, 0);
    benchmark::DoNotOptimize(SceneBitmap.Bits());
    benchmark::ClobberMemory();
  }
  state.counters["tiles"] = Game.TileCount;
}
BENCHMARK_CAPTURE(BM_DrawBoard, Traditional, std::string("Traditional"), 0);
BENCHMARK_CAPTURE(BM_DrawBoard, Colossus, std::string("Colossus"), 0);
BENCHMARK_CAPTURE(BM_DrawBoard, TraditionalRounded, std::string("Traditional"), 1);
BENCHMARK_CAPTURE(BM_DrawBoard, TraditionalBevelled, std::string("Traditional"), 2);

// A frame of play on the largest layout: a selected tile, a pulsing hint pair, a hovered tile
// fading in, and the panel with the score counting.
void BM_PlayFrame(benchmark::State& state) {
  PrepareBoard("Colossus");
  std::uint16_t hint1 = 0, hint2 = 0, selected = 0, hovered = 0;
  const auto isFree = [](int i) { return Game.Tiles[i].Face > 0 && Game.Tiles[i].Free; };
  for (int i = 1; i <= Game.TileCount && hint2 == 0; ++i)
    for (int j = i + 1; j <= Game.TileCount && hint2 == 0; ++j)
      if (isFree(i) && isFree(j) && TilesMatch(i, j))
        hint1 = static_cast<std::uint16_t>(i), hint2 = static_cast<std::uint16_t>(j);
  for (int i = 1; i <= Game.TileCount && hovered == 0; ++i) {
    if (!isFree(i) || i == hint1 || i == hint2) continue;
    (selected == 0 ? selected : hovered) = static_cast<std::uint16_t>(i);
  }
  Game.Hint = {hint1, hint2};
  Game.Selection = {selected, 0};
  Game.HoverTile = hovered;
  for (auto _ : state) {
    Game.GameClock += 16;
    Game.HintShownAt = Game.GameClock - 100;
    Game.HoverChangedAt = Game.GameClock - 50;
    Game.DisplayedScore = Game.DisplayedScore == 1000 ? 1001 : 1000;
    RedrawChangedTiles();
    DrawPlayPanel();
    benchmark::DoNotOptimize(SceneBitmap.Bits());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlayFrame);

}  // namespace
