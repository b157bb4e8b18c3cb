// Surveying deals: the boards are dealt one after another on the calling thread (dealing uses
// the game model and its one generator), then solved in parallel, one solver per thread.
#include "tools/deal_survey.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <random>
#include <thread>

#include "platform/random.h"

namespace {

// Boards dealt before they are handed to the threads: bounded memory for any number of deals.
constexpr int kBatch = 4096;

// The seed and deal number are combined, then scrambled by invertible steps, so under one seed two
// different deals get different 64-bit values, and any deal can be repeated without dealing those
// before it.
std::uint64_t DealSeed(std::uint64_t seed, int deal) {
  std::uint64_t z = seed * 0x9E3779B97F4A7C15ULL + static_cast<std::uint64_t>(deal) + 1;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// The face list of the variant in play, shuffled uniformly onto the tiles.
void DealUniform(std::uint64_t seed) {
  // Index 0 stays unused because tiles are numbered from 1, which is why the shuffle also starts
  // one past the beginning.
  std::array<std::int8_t, kMaxTiles + 1> faces{};
  BuildFaceList(faces);
  std::mt19937_64 generator(seed);
  std::shuffle(faces.begin() + 1, faces.begin() + 1 + Game.TileCount, generator);
  for (int i = 1; i <= Game.TileCount; ++i) {
    Game.Tiles[i].Face = faces[static_cast<std::size_t>(i)];
    Game.Tiles[i].Group =
        static_cast<std::int8_t>(GroupOfFace(faces[static_cast<std::size_t>(i)], Game.SumTen));
  }
}

// Works on the one global game model, so it must stay on the calling thread; the board it returns
// is what the threads get.
TSolverBoard Deal(const TSurveyOptions& options, int deal) {
  const std::uint64_t seed = DealSeed(options.Seed, deal);
  if (options.Uniform) {
    // DealUniform writes nothing but faces and groups, so the tiles have to be put back
    // beforehand.
    RestoreAllTiles();
    DealUniform(seed);
  } else {
    // The game's generator takes the low 32 bits of the mixed seed.
    SetRandomSeed(static_cast<std::uint32_t>(seed));
    DealTiles();
  }
  return BoardOfGame(options.Classic ? TDragonRule::EachItsOwn : TDragonRule::OneGroup);
}

struct TOutcome {
  TSolveResult Result;
  double Millis = 0;
};

void SolveBatch(const std::vector<TSolverBoard>& boards, std::vector<TOutcome>& outcomes,
                const TSurveyOptions& options) {
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    TSolver solver;
    // The atomic counter gives each index to one thread, so no two threads write the same outcome
    // and no lock is needed.
    for (std::size_t n = next++; n < boards.size(); n = next++) {
      const auto start = std::chrono::steady_clock::now();
      outcomes[n].Result = solver.Solve(boards[n], options.NodeLimit);
      outcomes[n].Millis =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
    }
  };
  const unsigned jobs =
      options.Jobs != 0 ? options.Jobs : std::max(1U, std::thread::hardware_concurrency());
  // Declared after `next` and `work`, so the threads are joined before what they refer to is
  // destroyed, and the function returns with every outcome filled in.
  std::vector<std::jthread> threads;
  // The calling thread is the first worker: 8 jobs and 3 boards start 2 threads.
  for (unsigned j = 1; j < std::min<std::size_t>(jobs, boards.size()); ++j)
    threads.emplace_back(work);
  work();
}

void Tally(TSurvey& survey, const TOutcome& outcome) {
  switch (outcome.Result.Answer) {
    case TSolveAnswer::Winnable: ++survey.Winnable; break;
    case TSolveAnswer::NotWinnable: ++survey.NotWinnable; break;
    case TSolveAnswer::Unknown: ++survey.Unknown; break;
  }
  survey.Millis.push_back(outcome.Millis);
  survey.Answers.push_back(outcome.Result.Answer);
}

}  // namespace

TSurvey SurveyDeals(const TSurveyOptions& options) {
  TSurvey survey;
  survey.Deals = options.Deals;
  survey.FirstDeal = options.First;
  for (int begin = 0; begin < options.Deals; begin += kBatch) {
    const int end = std::min(options.Deals, begin + kBatch);
    std::vector<TSolverBoard> boards;
    for (int deal = begin; deal < end; ++deal) boards.push_back(Deal(options, options.First + deal));
    std::vector<TOutcome> outcomes(boards.size());
    SolveBatch(boards, outcomes, options);
    if (begin == 0) {
      survey.FirstBoard = boards.front();
      survey.First = outcomes.front().Result;
    }
    for (const TOutcome& outcome : outcomes) Tally(survey, outcome);
  }
  // Times lose their link to the deals here, while Answers keeps the order dealt.
  std::sort(survey.Millis.begin(), survey.Millis.end());
  return survey;
}

TInterval WilsonInterval(int hits, int n) {
  // Without observations the share could be anything from 0 to 1.
  if (n <= 0) return {0, 1};
  constexpr double z = 1.959963984540054;
  const double p = static_cast<double>(hits) / n, z2n = z * z / n;
  // For 0 hits in 200, centre and half are both about 0.0094, giving roughly 0 to 0.019.
  const double centre = (p + z2n / 2) / (1 + z2n);
  const double half = z * std::sqrt(p * (1 - p) / n + z2n / (4.0 * n)) / (1 + z2n);
  return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

double Quantile(const std::vector<double>& sorted, double q) {
  if (sorted.empty()) return 0;
  // Five values and q = 0.5 give rank 3, index 2; the clamp lifts rank 0 (q = 0) to the first
  // value.
  const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(sorted.size())));
  return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}
