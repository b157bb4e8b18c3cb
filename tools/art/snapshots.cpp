// tessaline-snapshots: a developer's tool, not run by the build. Plays short games with the real
// rules on the real scene drawing, stepping the clock by hand, and writes PNGs of what a player
// sees: every board with every tile set, intro, reshuffle, pause and end screens, a timed game,
// hidden faces, a large and a small layout, and the play and end screens in German.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/data_folder.h"
#include "render/assets.h"
#include "render/board_drawing.h"
#include "render/panel.h"
#include "render/scenes.h"
#include "tools/art/scene_shots.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kSeed = 11;
constexpr std::uint32_t kFrameMs = 25;
constexpr std::uint32_t kIntroMs = 1000;  // the intro is over after 918 ms
constexpr std::uint32_t kPromptShown = 4294960000u;
constexpr int kStandardLevel1 = 1;

fs::path OutFolder;
std::string ShotPrefix;  // "de-" for the shots in German

void Shot(const std::string& name) {
  art::WriteBitmapPng(SceneBitmap, OutFolder / (ShotPrefix + name + ".png"));
  std::printf("%s%s\n", ShotPrefix.c_str(), name.c_str());
}

void PlayingFrame() {
  PlayFrameSteps();
  NoMovesCheck();
}

void GameOverFrame() {
  if (Game.NewRecord && !Game.NoAnimations) NewRecordStep();
  if (static_cast<std::uint64_t>(Game.GameEndedAt) + 5000 < Game.GameClock) {
    DrawEndPrompt();
    Game.GameEndedAt = kPromptShown;
  }
  DrawButtons();
  AnimateScore();
  DrawCounters();
}

// One frame of the shell's frame loop, in its order of rule and drawing steps.
void Frame() {
  switch (Game.ScreenMode) {
    case ModePlaying: PlayingFrame(); break;
    case ModeNewBoard: IntroStep(); break;
    case ModeReshuffling:
      ReshuffleStep();
      AnimateScore();
      DrawCounters();
      break;
    case ModeGameOver: GameOverFrame(); break;
    case ModePaused:
      if (!Game.NoAnimations) PauseLineStep();
      DrawButtons();
      break;
    default: break;
  }
}

// Frames until the clock has gone on by ms, the last one drawn at exactly that time.
void PlayFor(std::uint32_t ms) {
  const std::uint32_t until = Game.GameClock + ms;
  while (Game.GameClock < until) {
    Game.GameClock = std::min(Game.GameClock + kFrameMs, until);
    Frame();
  }
}

// The menu's new game: a fresh deal of the layout, faded in by the intro.
void StartGame(const std::string& layout, std::uint8_t variant) {
  Game.VariantCode = variant;
  ApplyVariant();
  LoadRecords(layout, true);
  art::DealLayout(layout, kSeed);
  DrawSceneBoard();
  PrepareNewBoardScene();
  Game.ScreenMode = ModeNewBoard;
  Game.AnimStartedAt = Game.GameClock;
}

void UseAssets(const std::string& board, const std::string& set, int style) {
  Game.TileStyle = static_cast<std::uint8_t>(style);
  LoadTileSet(set);
  LoadBoard(board);
}

// The pointer in the middle of the tile's clickable area.
void PointAt(int tile) {
  const THitMetrics m = TileHitMetrics();
  const TTile& t = Game.Tiles[tile];
  Game.PointerX = static_cast<std::int16_t>(t.X * m.HalfW + m.OriginX + t.Layer * m.LayerDX +
                                            m.HitDX + m.HitW / 2);
  Game.PointerY = static_cast<std::int16_t>(t.Y * m.HalfH + m.OriginY + t.Layer * m.LayerDY +
                                            m.HitDY + m.HitH / 2);
}

// A click on the tile after the frame whose hit test found it.
void ClickOn(int tile) {
  PointAt(tile);
  PlayFor(kFrameMs);
  if (Game.HoverTile != tile)
    throw std::runtime_error("the pointer misses tile " + std::to_string(tile));
  ClickTile();
}

// The first two free tiles of the first group, from `after` on, that holds a pair; none at the end.
TPair<std::uint16_t> FreePair(int after = 0) {
  for (int g = after + 1; g <= kGroups; ++g) {
    if (Game.GroupCount[g] >= 2) return {Game.GroupTiles[1][g], Game.GroupTiles[2][g]};
  }
  return {};
}

// A selected tile, the hint to its partner and the pointer over a tile of another pair, each
// mark at its full strength.
void SelectHintAndHover() {
  const TPair<std::uint16_t> selected = FreePair();
  const TPair<std::uint16_t> hovered = FreePair(Game.Tiles[selected.First].Group);
  ClickOn(selected.First);
  RequestHint();
  PointAt(hovered.First != 0 ? hovered.First : selected.Second);
  PlayFor(550);  // the hint's pulse peaks, the hover has faded in
}

void DealtBoardShots(const std::vector<std::string>& boards, const std::vector<std::string>& sets) {
  for (std::size_t b = 0; b < boards.size(); ++b) {
    for (std::size_t s = 0; s < sets.size(); ++s) {
      const int rotated = static_cast<int>((b * sets.size() + s) % 3);
      const std::vector<int> styles =
          b == 0 && s == 0 ? std::vector<int>{0, 1, 2} : std::vector<int>{rotated};
      for (const int style : styles) {
        UseAssets(boards[b], sets[s], style);
        StartGame("Traditional", kStandardLevel1);
        PlayFor(kIntroMs);
        SelectHintAndHover();
        Shot("play-" + boards[b] + "-" + sets[s] + "-style" + std::to_string(style));
      }
    }
  }
}

void IntroAndReshuffleShots() {
  UseAssets("Jade Garden", "Porcelain", 1);
  StartGame("Traditional", kStandardLevel1);
  PlayFor(150);
  Shot("intro-150ms");
  PlayFor(300);
  Shot("intro-450ms");
  PlayFor(kIntroMs);
  RequestReshuffle(ReshuffleRequest::Player);
  PlayFor(100);
  Shot("reshuffle-100ms");
  PlayFor(200);
  Shot("reshuffle-300ms");
}

// The shell's pause: the concealed board with the pulsing line at its brightest, then the
// menu's dimming over it.
void PauseShots() {
  UseAssets("Night Sky", "Midnight", 2);
  StartGame("Traditional", kStandardLevel1);
  PlayFor(kIntroMs);
  SelectHintAndHover();
  Game.ScreenMode = ModePaused;
  Game.PausedAt = Game.GameClock;
  Game.DisplayedScore = Game.Score;
  Game.HoverTile = 0;
  DrawPauseScreen(false);
  DrawTileViews();
  PlayFor(864);
  Shot("pause");
  DrawPauseScreen(true);
  Shot("pause-menu-open");
}

// A timed game's panel at two times, then the clock runs out: the game is lost.
void TimedShots() {
  UseAssets("Teak", "Parchment", 0);
  StartGame("Traditional", VariantFromOptions(1, true, false, false));
  PlayFor(kIntroMs);
  for (int n = 0; n < 3; ++n) {
    const TPair<std::uint16_t> pair = FreePair();
    ClickOn(pair.First);
    ClickOn(pair.Second);
  }
  PlayFor(100);
  Shot("timed-speed-label");
  PlayFor(40000);
  Shot("timed-panel");
  PlayFor(Game.Deadline - Game.GameClock - 12000);
  Shot("timed-panel-low");
  PlayFor(12000 + 5100);
  Shot("end-lost");
}

// The line's pulse (as NewRecordStep computes it) near its brightest.
void WaitForBrightRecordLine() {
  while (std::fabs(std::sin((Game.GameClock - Game.PausedAt) / 550.0)) < 0.95) PlayFor(kFrameMs);
}

// A small layout played out pair by pair, fast enough for speed bonuses and a new record.
void SolvedShot(const std::string& layout) {
  UseAssets("Sand", "Clear Suits", 1);
  StartGame(layout, kStandardLevel1);
  PlayFor(kIntroMs);
  while (Game.ScreenMode != ModeGameOver) {
    const TPair<std::uint16_t> pair = FreePair();
    if (Game.ScreenMode == ModePlaying && pair.First != 0) {
      ClickOn(pair.First);
      ClickOn(pair.Second);
    }
    PlayFor(300);  // the pair slides away; a board without moves is reshuffled
  }
  if (Game.TilesLeft != 0 || !Game.NewRecord)
    throw std::runtime_error(layout + " not solved with a record");
  Shot("end-solved-at-once");
  PlayFor(5100);
  WaitForBrightRecordLine();
  Shot("end-solved-record");
}

void LayoutShot(const std::string& name, const std::string& layout, std::uint8_t variant) {
  StartGame(layout, variant);
  PlayFor(kIntroMs);
  SelectHintAndHover();
  std::printf("%s: %d tiles\n", layout.c_str(), Game.TileCount);
  Shot(name);
}

void LayoutShots(const std::string& small) {
  UseAssets("Slate", "High Contrast", 0);
  LayoutShot("hidden-faces", "Traditional", VariantFromOptions(1, false, true, false));
  UseAssets("Purple", "Jade", 2);
  LayoutShot("layout-large", "Colossus", kStandardLevel1);
  UseAssets("Jade Garden", "MahJongg", 0);
  LayoutShot("layout-small", small, kStandardLevel1);
}

// The play screen, the panel of a timed game and its end in German.
void GermanShots() {
  LanguageNumber = 1;
  ShotPrefix = "de-";
  DealtBoardShots({"Jade Garden"}, {"MahJongg"});
  TimedShots();
  LanguageNumber = 0;
  ShotPrefix.clear();
}

// A copy of the data folder, so that the record of the solved game is written there.
fs::path CopyOfDataFolder(const fs::path& from) {
  const fs::path copy =
      fs::temp_directory_path() / ("tessaline-snapshots-" + std::to_string(getpid()));
  fs::remove_all(copy);
  fs::copy(from, copy, fs::copy_options::recursive);
  return copy;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: tessaline-snapshots DATAS OUTDIR\n", stderr);
    return 2;
  }
  fs::path data;
  int status = 0;
  try {
    data = CopyOfDataFolder(argv[1]);
    OutFolder = argv[2];
    fs::create_directories(OutFolder);
    SetDataFolder(data);
    SetDefaults();
    InitDrawing();
    ConnectDrawingHooks();
    DealtBoardShots(art::DataNames("Boards", ".crd"), art::DataNames("TileSets", ".crd"));
    IntroAndReshuffleShots();
    PauseShots();
    TimedShots();
    SolvedShot("Pocket Pyramid");
    LayoutShots("Pocket Pyramid");
    GermanShots();
    ReleaseImages();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tessaline-snapshots: %s\n", error.what());
    status = 1;
  }
  if (!data.empty()) fs::remove_all(data);
  return status;
}
