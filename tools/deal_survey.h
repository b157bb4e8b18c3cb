// Surveying many deals of the layout in play with the solver: how many are winnable, not
// winnable or unknown, with their 95% intervals, and how long a deal takes to solve.
#pragma once

#include <cstdint>
#include <vector>

#include "game/solver.h"

struct TSurveyOptions {
  int Deals = 1000;
  int First = 0;  // number of the first deal, so one deal of a survey can be solved again
  std::uint64_t Seed = 1;
  bool Classic = false;  // each dragon matches only itself
  bool Uniform = false;  // uniform permutations of the face list instead of the game's dealing
  unsigned Jobs = 0;     // threads; 0 for every core
  std::uint64_t NodeLimit = kDefaultNodeLimit;
};

struct TSurvey {
  int Deals = 0, FirstDeal = 0, Winnable = 0, NotWinnable = 0, Unknown = 0;
  std::vector<double> Millis;         // solving time per deal, sorted
  std::vector<TSolveAnswer> Answers;  // per deal, in the order dealt
  TSolverBoard FirstBoard;            // the first deal and its answer
  TSolveResult First;
};

// Deals `Deals` boards of the layout and variant in the game model, each from a seed derived
// from the survey's seed and the deal's number, so the answers do not depend on the threads.
TSurvey SurveyDeals(const TSurveyOptions& options);

struct TInterval {
  double Low = 0, High = 0;
};

// The 95% Wilson score interval of a share of `hits` in `n`.
TInterval WilsonInterval(int hits, int n);

// The q-quantile (0..1) of sorted values, nearest rank.
double Quantile(const std::vector<double>& sorted, double q);
