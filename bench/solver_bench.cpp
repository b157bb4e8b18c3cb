// Speed of the solver on shipped layouts: random deals of fixed seeds solved one by one, and
// the time to a new game that the solver has proven winnable. Medians and tails are reported as
// counters, since single deals differ by orders of magnitude.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "datafiles/u_Encrypt.h"
#include "game/game.h"
#include "game/layout_file.h"
#include "game/solver.h"
#include "platform/data_folder.h"
#include "platform/random.h"
#include "tools/deal_survey.h"
#include "tools/layout_text.h"

namespace {

void LoadShippedLayout(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("tessaline-solve-bench-" + std::to_string(::getpid()));
  SetDataFolder(folder);
  std::ifstream in(
      std::filesystem::path(TESSALINE_SOURCE_DIR) / "data" / "layouts" / (name + ".txt"),
      std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  TMemoryStream bytes = EncodeLayoutFile(LayoutFromText(text.str()));
  SaveScrambledStream("LAYOUTS\\" + name + ".lyb", DataFileSeed, bytes);
  Game = TGameModel{};
  Hooks = TRuleHooks{};
  LoadLayout(name);
  std::filesystem::remove_all(folder);
}

// Runs `work` and notes how long it took.
template <typename Work>
void NoteMillis(std::vector<double>& millis, Work work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  millis.push_back(
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
}

void ReportQuantiles(benchmark::State& state, std::vector<double>& millis) {
  std::sort(millis.begin(), millis.end());
  state.counters["median_ms"] = Quantile(millis, 0.5);
  state.counters["p95_ms"] = Quantile(millis, 0.95);
  state.counters["p99_ms"] = Quantile(millis, 0.99);
  state.counters["max_ms"] = millis.back();
}

// Loads the layout, then hands every iteration its number, the solver and the list of times.
template <typename Each>
void ForEachIteration(benchmark::State& state, const std::string& layout, Each each) {
  LoadShippedLayout(layout);
  TSolver solver;
  std::vector<double> millis;
  std::uint32_t n = 0;
  for (auto _ : state) each(++n, solver, millis);
  ReportQuantiles(state, millis);
}

// Each iteration solves the next deal of a fixed sequence under the game's rule.
void BM_Solve(benchmark::State& state, const std::string& layout) {
  ForEachIteration(
      state, layout, [&](std::uint32_t deal, TSolver& solver, std::vector<double>& millis) {
        state.PauseTiming();
        SetRandomSeed(deal);
        DealTiles();
        const TSolverBoard board = BoardOfGame();
        state.ResumeTiming();
        NoteMillis(millis, [&] { benchmark::DoNotOptimize(solver.Solve(board).Answer); });
      });
}
BENCHMARK_CAPTURE(BM_Solve, Traditional, std::string("Traditional"))
    ->Iterations(500)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Solve, Colossus, std::string("Colossus"))
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

// Each iteration deals until the solver proves a deal winnable.
void BM_WinnableDeal(benchmark::State& state, const std::string& layout) {
  ForEachIteration(state, layout,
                   [](std::uint32_t game, TSolver& solver, std::vector<double>& millis) {
                     SetRandomSeed(game * 7919);
                     NoteMillis(millis, [&] { benchmark::DoNotOptimize(DealWinnable(solver)); });
                   });
}
BENCHMARK_CAPTURE(BM_WinnableDeal, Traditional, std::string("Traditional"))
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

}  // namespace
