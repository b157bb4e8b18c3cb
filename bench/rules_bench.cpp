// Speed of the per-action rule work: the board refresh, a whole deal, the hover hit test that runs
// every frame, and the scrambler's pass over a file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "datafiles/u_Encrypt.h"
#include "game/game.h"
#include "game/layout_file.h"
#include "platform/data_folder.h"
#include "platform/random.h"

namespace {

// Stacked rectangles, each layer shifted by half a tile: `tiles` positions at most 452.
TLayoutFile Pyramid(std::size_t tiles) {
  // Positions step by 2, so a tile spans two units and a layer's offset of 1 is half a tile. Layer
  // 0 holds 16 x 9 = 144 positions, layers 1 to 3 add 120, 98 and 78 for 440, and a count of 452
  // ends after the first row of 12 on layer 4.
  TLayoutFile layout;
  for (int layer = 0; layer <= 8 && layout.Positions.size() < tiles; ++layer) {
    for (int y = layer; y <= 16 - layer && layout.Positions.size() < tiles; y += 2) {
      for (int x = layer; x <= 30 - layer && layout.Positions.size() < tiles; x += 2) {
        layout.Positions.push_back({static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                    static_cast<std::uint8_t>(layer)});
      }
    }
  }
  return layout;
}

void LoadPyramid(std::size_t tiles) {
  // The process id in the name keeps benchmark runs going on at the same time out of each other's
  // folder.
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tessaline-bench-" + std::to_string(::getpid()));
  SetDataFolder(folder);
  TMemoryStream bytes = EncodeLayoutFile(Pyramid(tiles));
  SaveScrambledStream("LAYOUTS\\Bench.lyb", DataFileSeed, bytes);
  Game = TGameModel{};
  // Seeded before the game starts, so that random choices repeat from run to run and timings stay
  // comparable.
  SetRandomSeed(1);
  LoadLayout("Bench");
  NewGame();
  // Removed only once the layout is loaded; the data folder setting still points here, so each
  // call saves its file anew before loading.
  std::filesystem::remove_all(folder);
}

void BM_RefreshBoard(benchmark::State& state) {
  LoadPyramid(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    RefreshBoard(false);
    benchmark::DoNotOptimize(Game.MovesAvailable);
  }
}
BENCHMARK(BM_RefreshBoard)->Arg(144)->Arg(452);

void BM_DealTiles(benchmark::State& state) {
  LoadPyramid(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    // The seed is not set again between iterations, so the time is an average over a sequence of
    // deals.
    DealTiles();
    benchmark::DoNotOptimize(Game.MovesAvailable);
  }
}
BENCHMARK(BM_DealTiles)->Arg(144)->Arg(452);

void BM_FindHoverTile(benchmark::State& state) {
  LoadPyramid(452);
  const THitMetrics metrics{22, 28, 4, -4, 0, 0, 44, 56, 40, 60};
  // The pointer stays put, so the timing is for one fixed point on the largest pyramid used here.
  Game.PointerX = 400;
  Game.PointerY = 300;
  for (auto _ : state) {
    FindHoverTile(metrics);
    benchmark::DoNotOptimize(Game.HoverTile);
  }
}
BENCHMARK(BM_FindHoverTile);

void BM_ScrambleStream(benchmark::State& state) {
  TMemoryStream buffer(std::vector<std::uint8_t>(static_cast<std::size_t>(state.range(0)), 0x5A));
  for (auto _ : state) {
    // The buffer is reused, so a pass starts from whatever the one before left in it.
    ScrambleStream(buffer, ScrambleForward, 123456);
    benchmark::DoNotOptimize(buffer.Bytes.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ScrambleStream)->Arg(1 << 20);

}  // namespace

// A program can have only one main, so a benchmark file linked with this one must not define its
// own.
BENCHMARK_MAIN();
