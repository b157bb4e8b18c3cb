// tessaline-solve: the layout designer's and tester's tool. Deals many boards of a layout and
// tells how many can be cleared knowing every face, with 95% intervals and the solving times.
#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"
#include "platform/data_folder.h"
#include "tools/deal_survey.h"

namespace {

// Shown by main after a usage error. The defaults in parentheses are typed by hand, so a default
// changed in TSurveyOptions or TArguments has to be changed here as well.
constexpr std::string_view kUsage =
    "usage: tessaline-solve DATAS LAYOUT [--deals N] [--first N] [--seed S] [--variant V]\n"
    "                       [--classic] [--uniform] [--jobs N] [--nodes N] [--show] [--answers]\n"
    "  --deals N    boards to deal (1000)\n"
    "  --first N    number of the first deal (0), to solve some deals of a survey again\n"
    "  --seed S     the seed every deal's own seed is derived from (1)\n"
    "  --variant V  rule variant 0-17 (0)\n"
    "  --classic    each dragon matches only itself\n"
    "  --uniform    uniform permutations of the face list instead of the game's own dealing\n"
    "  --jobs N     threads (every core); the answers do not depend on it\n"
    "  --nodes N    positions the search over moves may visit per deal before it answers\n"
    "               unknown (2000000); each search over pairings may visit as many again\n"
    "  --show       print the first deal's answer, the positions searched and a winning sequence\n"
    "  --answers    print every deal's answer (W, N or U), one line per deal\n";

struct TArguments {
  std::string Folder, Layout;
  TSurveyOptions Survey;
  int Variant = 0;
  bool Show = false;
  bool Answers = false;
};

// Reads the whole of `text` as one number within `low` to `high`. T is deduced from both bounds,
// which is why callers mixing a plain 0 with UINT64_MAX name the type themselves.
template <typename T>
T Number(std::string_view flag, std::string_view text, T low, T high) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops quietly at the first character it cannot use, so the end is compared too:
  // "12x" reads 12, stops at the x and is refused. Empty or overflowing text sets `error`.
  if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high)
    throw std::invalid_argument(std::string(flag) + " wants a number from " + std::to_string(low) +
                                " to " + std::to_string(high) + ", not '" + std::string(text) +
                                "'");
  return value;
}

TArguments Parse(const std::vector<std::string_view>& args) {
  if (args.size() < 2) throw std::invalid_argument("a data folder and a layout name are needed");
  // Filled by position: a field added to TArguments or moved there must be matched here.
  TArguments a{std::string(args[0]), std::string(args[1]), {}, 0, false, false};
  for (std::size_t n = 2; n < args.size(); ++n) {
    const std::string_view flag = args[n];
    // Steps `n` onto the flag's value, and the loop's own ++n then moves past it. For "--deals 50"
    // at index 2 it returns argument 3 and the loop goes on at 4. Call it once per flag that takes
    // a value, and not for a switch.
    const auto value = [&] {
      if (++n == args.size()) throw std::invalid_argument(std::string(flag) + " wants a value");
      return args[n];
    };
    // A repeated flag overrides the earlier one. --jobs starts at 1, so the 0 that means every
    // core is reached only by leaving the flag out.
    if (flag == "--deals")
      a.Survey.Deals = Number(flag, value(), 1, 100'000'000);
    else if (flag == "--first")
      a.Survey.First = Number(flag, value(), 0, 100'000'000);
    else if (flag == "--seed")
      a.Survey.Seed = Number<std::uint64_t>(flag, value(), 0, UINT64_MAX);
    else if (flag == "--variant")
      a.Variant = Number(flag, value(), 0, kVariants - 1);
    else if (flag == "--jobs")
      a.Survey.Jobs = Number(flag, value(), 1U, 1024U);
    else if (flag == "--nodes")
      a.Survey.NodeLimit = Number<std::uint64_t>(flag, value(), 1, UINT64_MAX);
    else if (flag == "--classic")
      a.Survey.Classic = true;
    else if (flag == "--uniform")
      a.Survey.Uniform = true;
    else if (flag == "--show")
      a.Show = true;
    else if (flag == "--answers")
      a.Answers = true;
    else
      throw std::invalid_argument("unknown option '" + std::string(flag) + "'");
  }
  return a;
}

// Puts the layout and the variant into the global game model, where the survey finds them. The
// data folder has to be set first, as the later calls pass only names relative to it.
void LoadNamedLayout(const TArguments& a) {
  std::error_code error;
  // With an error code, a path that cannot be examined counts as no folder and gives a usage
  // error, not a filesystem exception.
  if (!std::filesystem::is_directory(a.Folder, error))
    throw std::invalid_argument("data folder '" + a.Folder + "' is not a folder");
  SetDataFolder(a.Folder);
  // The game falls back to its default layout; the tool refuses a name it cannot find.
  if (!DataFileExists("LAYOUTS\\" + a.Layout + ".lyb"))
    throw std::invalid_argument("no layout '" + a.Layout + "' in '" + a.Folder + "'");
  // Set before loading, so that an error reported while the layout loads is thrown and ends the
  // run instead of letting a survey start.
  Hooks.ReportError = [](const std::string& message) { throw std::runtime_error(message); };
  LoadLayout(a.Layout);
  // The cast loses nothing, because Parse has limited the variant to 0 to kVariants - 1.
  Game.VariantCode = static_cast<std::uint8_t>(a.Variant);
  ApplyVariant();
}

// `n` must not be 0, which the lower limit of --deals ensures. Starting from 100.0 keeps the
// division in floating point: 25 of 200 prints 12.500%.
void PrintShare(const char* what, int hits, int n) {
  const TInterval i = WilsonInterval(hits, n);
  std::printf("  %-13s %9d  %7.3f%%  [%.3f%%, %.3f%%]\n", what, hits, 100.0 * hits / n, 100 * i.Low,
              100 * i.High);
}

// Only a winnable deal has pairs to list; the other answers get a single line with the search
// effort.
void PrintSequence(const TSurvey& s) {
  if (s.First.Answer != TSolveAnswer::Winnable) {
    std::printf("deal %d is %s after %llu positions\n", s.FirstDeal,
                s.First.Answer == TSolveAnswer::NotWinnable ? "not winnable" : "unknown",
                static_cast<unsigned long long>(s.First.Nodes));
    return;
  }
  std::printf(
      "deal %d, won after %llu positions, a winning sequence (tile: column,row,layer group):\n",
      s.FirstDeal, static_cast<unsigned long long>(s.First.Nodes));
  for (int k = 0; k < s.First.PairCount; ++k) {
    // The pair holds indices into the tiles of FirstBoard, so board and result must come from the
    // same deal.
    const auto& pair = s.First.Pairs[static_cast<std::size_t>(k)];
    const auto& a = s.FirstBoard.Tiles[pair.First];
    const auto& b = s.FirstBoard.Tiles[pair.Second];
    std::printf("  %3d. %3d: %2d,%2d,%d g%-2d  + %3d: %2d,%2d,%d g%-2d\n", k + 1, pair.First, a.X,
                a.Y, a.Layer, a.Group, pair.Second, b.X, b.Y, b.Layer, b.Group);
  }
}

// Lines to compare between two versions of the solver, or to pick the deals it cannot decide.
void PrintAnswers(const TSurvey& s) {
  // Numbers are those of the whole survey: with --first 500, Answers[3] prints as deal 503, and
  // --first 503 --deals 1 with the same seed and options deals it again.
  for (std::size_t n = 0; n < s.Answers.size(); ++n) {
    const TSolveAnswer answer = s.Answers[n];
    std::printf("deal %zu %c\n", static_cast<std::size_t>(s.FirstDeal) + n,
                answer == TSolveAnswer::Winnable      ? 'W'
                : answer == TSolveAnswer::NotWinnable ? 'N'
                                                      : 'U');
  }
}

void Run(const TArguments& a) {
  LoadNamedLayout(a);
  const TSurvey s = SurveyDeals(a.Survey);
  std::printf("%s, %d tiles, variant %d, %s rule, %s deals: %d deals from seed %llu\n",
              Game.LayoutName.c_str(), Game.TileCount, a.Variant,
              a.Survey.Classic ? "classic" : "game's", a.Survey.Uniform ? "uniform" : "game's",
              s.Deals, static_cast<unsigned long long>(a.Survey.Seed));
  // Unknown deals count in every total, so 900 winnable and 20 unknown of 1000 mean a true share
  // between 90% and 92% of these deals.
  PrintShare("winnable", s.Winnable, s.Deals);
  PrintShare("not winnable", s.NotWinnable, s.Deals);
  PrintShare("unknown", s.Unknown, s.Deals);
  // Relies on Millis being sorted and not empty: the last entry is then the maximum.
  std::printf("  time per deal: median %.3f ms, p95 %.3f ms, p99 %.3f ms, max %.3f ms\n",
              Quantile(s.Millis, 0.5), Quantile(s.Millis, 0.95), Quantile(s.Millis, 0.99),
              s.Millis.back());
  if (a.Show) PrintSequence(s);
  if (a.Answers) PrintAnswers(s);
}

}  // namespace

// Exit codes: 0 for a finished survey, whatever its answers, 2 for bad arguments, 1 for other
// failures. std::invalid_argument derives from std::exception, so its handler has to stay first.
int main(int argc, char** argv) {
  try {
    // The braces build the argument list from a pointer range without the program name; its views
    // point into argv, which lasts as long as the program.
    Run(Parse({argv + 1, argv + argc}));
    return 0;
  } catch (const std::invalid_argument& error) {
    std::fprintf(stderr, "tessaline-solve: %s\n%.*s", error.what(), static_cast<int>(kUsage.size()),
                 kUsage.data());
    return 2;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tessaline-solve: %s\n", error.what());
    return 1;
  }
}
