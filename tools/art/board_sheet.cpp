// tessaline-board-sheet: a developer's tool, not run by the build. Loads every board of a built
// data folder as the game does, deals "Traditional" on it, draws the panel in use (counters,
// indicators, a hovered and a pressed button) in both languages and an end screen, and writes a
// contact sheet PNG of them all, and beside it each board's English play scene at full size.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/data_folder.h"
#include "render/assets.h"
#include "render/board_drawing.h"
#include "render/panel.h"
#include "render/scenes.h"
#include "tools/art/art_canvas.h"
#include "tools/art/scene_shots.h"

namespace {

// A game in progress: a few counters and allowances used, one tile selected.
TBitmap32 PlayScene(const std::string& board, int language) {
  LanguageNumber = static_cast<std::uint8_t>(language);
  LoadBoard(board);
  art::DealLayout("Traditional", 7);
  Game.Level = 2;
  Game.ShufflesAllowed = 3;
  Game.ShufflesLeft = 2;
  Game.HintsAllowed = 4;
  SceneBitmap.SetSize(kSceneWidth, kSceneHeight);
  DrawBoard(SceneBitmap, 0, 0);
  DrawNumber(12480, CounterPos[0].X, CounterPos[0].Y);
  DrawNumber(Game.MovesAvailable, CounterPos[1].X, CounterPos[1].Y);
  DrawNumber(Game.TilesLeft, CounterPos[2].X, CounterPos[2].Y);
  DrawClock(754, CounterPos[3].X, CounterPos[3].Y);
  DrawShuffleIndicators();
  DrawHintIndicators();
  DrawLevelIndicator();
  Game.Selection.First = 60;
  Panel.SlotShownA = -1;
  DrawTileViews();
  HoveredButton = 2;
  ButtonPressed = false;
  DrawButtons();
  HoveredButton = 3;
  ButtonPressed = true;
  DrawButtons();
  return SceneBitmap;
}

TBitmap32 EndScene(bool lost) {
  Game.NoAnimations = true;
  Game.NewRecord = !lost;
  DrawEndScreen(lost);
  DrawEndPrompt();
  return SceneBitmap;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: tessaline-board-sheet DATAS OUT.png\n", stderr);
    return 2;
  }
  try {
    SetDataFolder(argv[1]);
    LoadTileSet("MahJongg");
    const std::vector<std::string> boards = art::DataNames("Boards", ".crd");
    constexpr double kScale = 0.5;
    const int cellW = static_cast<int>(kSceneWidth * kScale) + 8;
    const int cellH = static_cast<int>(kSceneHeight * kScale) + 8;
    art::Canvas sheet(3 * cellW, static_cast<int>(boards.size()) * cellH);
    cairo_t* cr = sheet.Cr();
    art::SetColour(cr, {0.1, 0.1, 0.1});
    cairo_paint(cr);
    cairo_scale(cr, kScale, kScale);
    for (std::size_t b = 0; b < boards.size(); ++b) {
      const TBitmap32 scenes[] = {PlayScene(boards[b], 0), PlayScene(boards[b], 1),
                                  EndScene(b % 2 == 1)};
      art::WriteBitmapPng(scenes[0], std::string(argv[2]) + "-" + boards[b] + ".png");
      for (int column = 0; column < 3; ++column) {
        art::PaintBitmap(cr, scenes[column], (column * cellW + 4) / kScale,
                         (static_cast<int>(b) * cellH + 4) / kScale);
      }
    }
    sheet.WritePng(argv[2]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tessaline-board-sheet: %s\n", error.what());
    return 1;
  }
  return 0;
}
