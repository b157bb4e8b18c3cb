// Tests of the solver: hand-made boards with known answers, winning sequences replayed through
// the game's own clicks, and random small boards checked against an exhaustive search that uses
// the game's board refresh itself.
#include "game/solver.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <vector>

#include "tests/support/rules_fixture.h"
#include "tools/deal_survey.h"
#include "tools/layout_text.h"

namespace {

struct TBoardCase {
  const char* Name;
  bool SumTen;
  std::vector<TPlacedTile> Tiles;
  TSolveAnswer Answer;
};

// Faces: 1..9 are numbers (and their own groups under both rules), 32..34 the dragons.
const std::vector<TBoardCase> kCases = {
    {"empty board", false, {}, TSolveAnswer::Winnable},
    {"one pair side by side", false, {{0, 0, 0, 3}, {2, 0, 0, 3}}, TSolveAnswer::Winnable},
    {"a pair stacked on itself", false, {{0, 0, 0, 3}, {0, 0, 1, 3}}, TSolveAnswer::NotWinnable},
    {"crossed pairs",
     false,
     {{0, 0, 0, 1}, {0, 0, 1, 2}, {6, 0, 0, 2}, {6, 0, 1, 1}},
     TSolveAnswer::NotWinnable},
    {"two stacks of three taken top down",
     false,
     {{0, 0, 0, 3}, {0, 0, 1, 2}, {0, 0, 2, 1}, {6, 0, 0, 3}, {6, 0, 1, 2}, {6, 0, 2, 1}},
     TSolveAnswer::Winnable},
    {"a row A B A B",
     false,
     {{0, 0, 0, 1}, {2, 0, 0, 2}, {4, 0, 0, 1}, {6, 0, 0, 2}},
     TSolveAnswer::NotWinnable},
    {"a row A B B A",
     false,
     {{0, 0, 0, 1}, {2, 0, 0, 2}, {4, 0, 0, 2}, {6, 0, 0, 1}},
     TSolveAnswer::Winnable},
    {"a half-row neighbour blocks a side",
     false,
     {{0, 1, 0, 1}, {2, 0, 0, 2}, {4, 1, 0, 1}, {6, 0, 0, 2}},
     TSolveAnswer::NotWinnable},
    {"dragons match each other", false, {{0, 0, 0, 32}, {4, 0, 0, 34}}, TSolveAnswer::Winnable},
    {"an odd tile", false, {{0, 0, 0, 3}, {2, 0, 0, 3}, {6, 0, 0, 3}}, TSolveAnswer::NotWinnable},
    {"four of a kind in a tower beside a wall",
     false,
     {{0, 0, 0, 5}, {0, 0, 1, 5}, {2, 0, 0, 5}, {2, 0, 1, 5}},
     TSolveAnswer::Winnable},
    {"sum of ten: 4 and 6", true, {{0, 0, 0, 4}, {4, 0, 0, 6}}, TSolveAnswer::Winnable},
    {"sum of ten: two 4s", true, {{0, 0, 0, 4}, {4, 0, 0, 13}}, TSolveAnswer::NotWinnable},
    {"sum of ten: two 5s", true, {{0, 0, 0, 5}, {4, 0, 0, 14}}, TSolveAnswer::Winnable},
    {"sum of ten: 1 on 9 and 9 on 1",
     true,
     {{0, 0, 0, 9}, {0, 0, 1, 1}, {6, 0, 0, 1}, {6, 0, 1, 9}},
     TSolveAnswer::Winnable},
    {"the same stacks under the standard rule",
     false,
     {{0, 0, 0, 9}, {0, 0, 1, 1}, {6, 0, 0, 1}, {6, 0, 1, 9}},
     TSolveAnswer::NotWinnable},
    {"sum of ten: 1 stacked on 9", true, {{0, 0, 0, 9}, {0, 0, 1, 1}}, TSolveAnswer::NotWinnable},
    {"two stacks of one class: the tops pair, then the bottoms",
     false,
     {{0, 0, 0, 3}, {0, 0, 1, 3}, {4, 0, 0, 3}, {4, 0, 1, 3}},
     TSolveAnswer::Winnable},
};

// Lost boards whose dead end lies in a row: a tile there needs one side opened, and each side
// waits on a pair that cannot go first. They are proven before any search.
const std::vector<TBoardCase> kRowDeadEnds = {
    {"a raised row whose middle tile waits on both pairs beside it",
     false,
     {{0, 0, 1, 1}, {2, 0, 1, 3}, {4, 0, 1, 2}, {6, 0, 1, 4}, {8, 0, 1, 2}, {8, 0, 0, 1},
      {0, 4, 0, 3}, {4, 4, 0, 4}, {10, 8, 0, 5}, {14, 8, 0, 5}},
     TSolveAnswer::NotWinnable},
    {"the same with the middle tile one of four",
     false,
     {{0, 0, 1, 1}, {2, 0, 1, 3}, {4, 0, 1, 2}, {6, 0, 1, 4}, {8, 0, 1, 2}, {8, 0, 0, 1},
      {0, 4, 0, 3}, {4, 4, 0, 3}, {8, 4, 0, 3}, {12, 4, 0, 4}},
     TSolveAnswer::NotWinnable},
};

// NewGame on the pyramid below from seed 4242, three times, with the option off: the
// fingerprints of the faces and the generator's state after, as the game dealt them before.
constexpr std::array<std::uint64_t, 3> kOffFingerprints = {
    0xe5402d5edf3a4c73ULL, 0xebcea70a81910519ULL, 0x6a82383ebbd9c913ULL};
constexpr std::uint32_t kOffSeedAfter = 2538980706U;

class SolverTest : public RulesTest {
 protected:
  void PlaceCase(const TBoardCase& c) {
    Game.SumTen = c.SumTen;
    Place(c.Tiles);
  }

  // Clicks the pairs of a winning sequence as a player would; the board must end up empty.
  void Replay(const TSolveResult& result) {
    for (int k = 0; k < result.PairCount; ++k) {
      const auto [a, b] = result.Pairs[static_cast<std::size_t>(k)];
      ASSERT_TRUE(Game.Tiles[a].Free && Game.Tiles[b].Free && TilesMatch(a, b)) << "pair " << k + 1;
      const std::uint16_t before = Game.TilesLeft;
      for (const std::uint16_t tile : {a, b}) {
        Game.HoverTile = tile;
        ClickTile();
      }
      ASSERT_EQ(Game.TilesLeft, before - 2) << "pair " << k + 1;
    }
    EXPECT_EQ(Game.TilesLeft, 0);
  }

  // Exhaustive search over the game's own refresh: removes and puts back tiles of the model.
  bool Clearable(std::uint32_t removed, std::map<std::uint32_t, bool>& known) {
    if (Game.TilesLeft == 0) return true;
    if (const auto it = known.find(removed); it != known.end()) return it->second;
    std::vector<int> free;
    for (int i = 1; i <= Game.TileCount; ++i)
      if (Game.Tiles[i].Face > 0 && Game.Tiles[i].Free) free.push_back(i);
    bool clearable = false;
    for (std::size_t x = 0; x < free.size() && !clearable; ++x) {
      for (std::size_t y = x + 1; y < free.size() && !clearable; ++y) {
        const int a = free[x], b = free[y];
        if (!TilesMatch(a, b)) continue;
        RemoveTile(a), RemoveTile(b), RefreshBoard(false);
        clearable = Clearable(removed | 1U << a | 1U << b, known);
        PutBackTile(a), PutBackTile(b), RefreshBoard(false);
      }
    }
    return known[removed] = clearable;
  }

  // Up to 16 tiles at random non-overlapping places on three layers, faces in pairs of `kinds`.
  std::vector<TPlacedTile> RandomBoard(std::mt19937& dice, int pairs, int kinds, bool sumTen) {
    std::vector<TPlacedTile> tiles;
    std::map<std::tuple<int, int, int>, bool> used;
    while (static_cast<int>(tiles.size()) < 2 * pairs) {
      const int x = static_cast<int>(dice() % 9), y = static_cast<int>(dice() % 4),
                layer = static_cast<int>(dice() % 3);
      bool room = true;
      for (int q = 0; q < 4; ++q) room = room && !used[{x + q % 2, y + q / 2, layer}];
      if (!room) continue;
      for (int q = 0; q < 4; ++q) used[{x + q % 2, y + q / 2, layer}] = true;
      const int kind = static_cast<int>(tiles.size() / 2 % static_cast<std::size_t>(kinds)) + 1;
      const int face = sumTen && tiles.size() % 2 == 1 ? 10 - kind + 9 : kind;
      tiles.push_back({x, y, layer, face});
    }
    std::shuffle(tiles.begin(), tiles.end(), dice);
    return tiles;
  }

  // Solves `boards` boards that `makeBoard(board)` places within `nodeLimit` positions, each
  // answer checked against the exhaustive search and each win replayed. Both answers must come
  // up often for the comparison to mean anything.
  void AgreeWithExhaustiveSearch(int boards, std::uint64_t nodeLimit,
                                 const std::function<void(int)>& makeBoard) {
    int winnable = 0, lost = 0;
    for (int board = 0; board < boards; ++board) {
      Game = TGameModel{};
      makeBoard(board);
      std::map<std::uint32_t, bool> known;
      const bool expected = Clearable(0, known);
      const TSolveResult result = Solver.Solve(BoardOfGame(), nodeLimit);
      ASSERT_EQ(result.Answer, expected ? TSolveAnswer::Winnable : TSolveAnswer::NotWinnable)
          << "board " << board;
      (expected ? winnable : lost) += 1;
      if (expected) Replay(result);
    }
    EXPECT_GT(winnable, boards / 8);
    EXPECT_GT(lost, boards / 16);
  }

  TSolver Solver{12};
};

TEST_F(SolverTest, HandMadeBoardsHaveTheirKnownAnswers) {
  for (const TBoardCase& c : kCases) {
    SCOPED_TRACE(c.Name);
    PlaceCase(c);
    const TSolveResult result = Solver.Solve(BoardOfGame());
    ASSERT_EQ(result.Answer, c.Answer);
    if (c.Answer == TSolveAnswer::Winnable) Replay(result);
  }
}

TEST_F(SolverTest, RowDeadEndsAreProvenWithoutSearching) {
  for (const TBoardCase& c : kRowDeadEnds) {
    SCOPED_TRACE(c.Name);
    PlaceCase(c);
    EXPECT_EQ(Solver.Solve(BoardOfGame(), 0).Answer, c.Answer);
    EXPECT_EQ(Solver.Solve(BoardOfGame()).Answer, c.Answer);
  }
}

TEST_F(SolverTest, StacksAreTakenFromTheTopDown) {
  PlaceCase(kCases[4]);
  const TSolveResult result = Solver.Solve(BoardOfGame());
  ASSERT_EQ(result.PairCount, 3);
  const std::vector<std::pair<int, int>> expected = {{3, 6}, {2, 5}, {1, 4}};
  for (std::size_t k = 0; k < expected.size(); ++k) {
    const auto [a, b] = result.Pairs[k];
    EXPECT_EQ(std::make_pair(std::min<int>(a, b), std::max<int>(a, b)), expected[k])
        << "pair " << k + 1;
  }
}

TEST_F(SolverTest, RemovedTilesStayOffTheBoard) {
  PlaceCase(kCases[4]);
  RemoveTile(3), RemoveTile(6), RefreshBoard(false);
  const TSolveResult result = Solver.Solve(BoardOfGame());
  ASSERT_EQ(result.Answer, TSolveAnswer::Winnable);
  EXPECT_EQ(result.PairCount, 2);
  Replay(result);
}

TEST_F(SolverTest, ClassicDragonsMatchOnlyThemselves) {
  Place({{0, 0, 0, 32}, {4, 0, 0, 34}, {8, 0, 0, 35}, {12, 0, 0, 38}});
  EXPECT_EQ(Solver.Solve(BoardOfGame(TDragonRule::OneGroup)).Answer, TSolveAnswer::Winnable);
  EXPECT_EQ(Solver.Solve(BoardOfGame(TDragonRule::EachItsOwn)).Answer, TSolveAnswer::NotWinnable);
  EXPECT_EQ(ClassicGroupOfFace(33), 33);
  EXPECT_EQ(ClassicGroupOfFace(36), 35);
  EXPECT_EQ(ClassicGroupOfFace(42), 36);
}

TEST_F(SolverTest, NodeLimitGivesUnknown) {
  std::mt19937 dice(7);
  Place(RandomBoard(dice, 8, 2, false));
  EXPECT_EQ(Solver.Solve(BoardOfGame(), 0).Answer, TSolveAnswer::Unknown);
}

TEST_F(SolverTest, AgreesWithAnExhaustiveSearchOnRandomBoards) {
  std::mt19937 dice(2026);
  AgreeWithExhaustiveSearch(400, kDefaultNodeLimit, [&](int board) {
    const bool sumTen = board % 3 == 2;
    Game.SumTen = sumTen;
    Place(RandomBoard(dice, 5 + board % 4, 1 + board % 3, sumTen));
  });
}

// Without a single position searched, the choice of every class's pairing decides boards
// whose classes have four tiles each: lost ones are proven lost, won ones cleared.
TEST_F(SolverTest, ChosenPairingsDecideBoardsOfFoursWithoutSearching) {
  std::mt19937 dice(2027);
  AgreeWithExhaustiveSearch(300, 0, [&](int board) {
    const int pairs = 6 + board % 2 * 2;
    Place(RandomBoard(dice, pairs, pairs / 2, false));
  });
}

// Three classes of four where each way of one class, with some way of any other, still clears
// the easier game: only all three chosen together show the board lost.
TEST_F(SolverTest, ALossSeenOnlyWithEveryClassPairedIsProven) {
  Place({{6, 0, 1, 3}, {0, 0, 0, 3}, {3, 0, 0, 1}, {1, 3, 0, 2}, {1, 3, 2, 3}, {0, 0, 1, 1},
         {4, 1, 1, 2}, {8, 0, 1, 1}, {5, 0, 2, 2}, {1, 3, 1, 1}, {3, 2, 0, 3}, {7, 3, 1, 2}});
  EXPECT_EQ(Solver.Solve(BoardOfGame(), 0).Answer, TSolveAnswer::NotWinnable);
}

// A lost deal of the big layout that a search of 250 million positions did not settle: the ways
// its classes can pair off, ruled out at the start, leave the search little to try.
TEST_F(SolverTest, WaysRuledOutAtTheStartSettleAHardLostDeal) {
  std::ifstream file(std::filesystem::path(TESSALINE_SOURCE_DIR) / "data/layouts/Traditional.txt");
  std::stringstream text;
  text << file.rdbuf();
  std::vector<TPlacedTile> tiles;
  for (const auto& p : LayoutFromText(text.str()).Positions)
    tiles.push_back({p.X, p.Y, p.Layer, 0});
  Place(tiles, false);
  TSurveyOptions options;
  options.First = 1141;
  options.Deals = 1;
  options.Classic = options.Uniform = true;
  options.Jobs = 1;
  EXPECT_EQ(SurveyDeals(options).Answers, std::vector{TSolveAnswer::NotWinnable});
}

struct TLineCase {
  const char* Name;
  std::vector<TPlacedTile> Tiles;
  std::vector<int> Taken;  // tiles the player has taken before the line is followed
  std::vector<TPair<std::uint16_t>> Line;
  bool Clears;
};

const std::vector<TPlacedTile> kTwoStacks = {{0, 0, 0, 3}, {0, 0, 1, 2}, {0, 0, 2, 1},
                                             {6, 0, 0, 3}, {6, 0, 1, 2}, {6, 0, 2, 1}};
// Four of a kind: tile 2 lies on tile 1.
const std::vector<TPlacedTile> kFourOfAKind = {
    {0, 0, 0, 1}, {0, 0, 1, 1}, {6, 0, 0, 1}, {12, 0, 0, 1}};
const std::vector<TPlacedTile> kTwoPairsApart = {
    {0, 0, 0, 1}, {2, 0, 0, 1}, {10, 0, 0, 2}, {12, 0, 0, 2}};

const std::vector<TLineCase> kLineCases = {
    {"the whole line", kTwoStacks, {}, {{3, 6}, {2, 5}, {1, 4}}, true},
    {"its first pair taken", kTwoStacks, {3, 6}, {{3, 6}, {2, 5}, {1, 4}}, true},
    {"its last pair taken first", kTwoPairsApart, {3, 4}, {{1, 2}, {3, 4}}, true},
    {"a pair not free at its turn", kTwoStacks, {}, {{2, 5}, {3, 6}, {1, 4}}, false},
    {"a pair that does not match", kTwoStacks, {}, {{3, 5}, {6, 2}, {1, 4}}, false},
    {"tiles left over", kTwoStacks, {}, {{3, 6}, {2, 5}}, false},
    {"the player paired otherwise", kFourOfAKind, {2, 4}, {{2, 3}, {1, 4}}, false},
};

TEST_F(SolverTest, AWinningLineClearsWhileOnlyItsPairsAreTaken) {
  for (const TLineCase& c : kLineCases) {
    Game = TGameModel{};
    Place(c.Tiles);
    TSolverBoard board = BoardOfGame();
    for (const int tile : c.Taken) board.Tiles[static_cast<std::size_t>(tile)].OnBoard = false;
    EXPECT_EQ(Solver.LineClears(board, c.Line), c.Clears) << c.Name;
  }
}

// ---- The solver in play ----

// Stacked rectangles, each layer shifted by half a tile: 144 positions.
std::vector<TPlacedTile> Pyramid() {
  std::vector<TPlacedTile> tiles;
  for (int layer = 0; layer <= 8 && tiles.size() < 144; ++layer)
    for (int y = layer; y <= 16 - layer && tiles.size() < 144; y += 2)
      for (int x = layer; x <= 30 - layer && tiles.size() < 144; x += 2)
        tiles.push_back({x, y, layer, 0});
  return tiles;
}

std::uint64_t DealFingerprint() {
  std::uint64_t hash = 1469598103934665603ULL;
  for (int i = 1; i <= Game.TileCount; ++i)
    hash = (hash ^ static_cast<std::uint8_t>(Game.Tiles[i].Face)) * 1099511628211ULL;
  return hash;
}

class WinnableDealsTest : public SolverTest {
 protected:
  void SetUp() override {
    SolverTest::SetUp();
    Place(Pyramid(), false);
    Game.MinStartMoves = 3;
    SetRandomSeed(4242);
  }

  // A free matching pair other than `hint` whose removal keeps the board winnable, or (0, 0).
  TPair<std::uint16_t> AnotherWinningPair(TPair<std::uint16_t> hint) {
    const auto free = [](int t) { return Game.Tiles[t].Face > 0 && Game.Tiles[t].Free; };
    for (int a = 1; a <= Game.TileCount; ++a) {
      for (int b = a + 1; b <= Game.TileCount; ++b) {
        const bool hinted = (a == hint.First && b == hint.Second) ||
                            (a == hint.Second && b == hint.First);
        if (hinted || !free(a) || !free(b) || !TilesMatch(a, b)) continue;
        TSolverBoard board = BoardOfGame();
        board.Tiles[static_cast<std::size_t>(a)].OnBoard = false;
        board.Tiles[static_cast<std::size_t>(b)].OnBoard = false;
        if (Solver.Solve(board).Answer == TSolveAnswer::Winnable)
          return {static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b)};
      }
    }
    return {0, 0};
  }
};

TEST_F(WinnableDealsTest, SurveyAnswersDoNotDependOnTheThreads) {
  TSurveyOptions options;
  options.Deals = 16;
  options.Seed = 9;
  options.NodeLimit = 100'000;
  std::vector<TSurvey> surveys;
  for (const unsigned jobs : {1U, 4U}) {
    options.Jobs = jobs;
    surveys.push_back(SurveyDeals(options));
  }
  EXPECT_EQ(surveys[0].Winnable + surveys[0].NotWinnable + surveys[0].Unknown, 16);
  EXPECT_EQ(surveys[0].Winnable, surveys[1].Winnable);
  EXPECT_EQ(surveys[0].NotWinnable, surveys[1].NotWinnable);
  EXPECT_EQ(surveys[0].Unknown, surveys[1].Unknown);
  EXPECT_EQ(surveys[0].Answers, surveys[1].Answers);
  EXPECT_EQ(surveys[0].Answers.size(), 16U);
  EXPECT_EQ(surveys[0].First.PairCount, surveys[1].First.PairCount);
}

TEST(DealSurveyFigures, WilsonIntervalAndQuantiles) {
  const TInterval none = WilsonInterval(0, 10), half = WilsonInterval(5, 10);
  EXPECT_DOUBLE_EQ(none.Low, 0);
  EXPECT_NEAR(none.High, 0.2775, 1e-4);
  EXPECT_NEAR(half.Low, 0.2366, 1e-4);
  EXPECT_NEAR(half.High, 0.7634, 1e-4);
  const std::vector<double> times = {1, 2, 3, 4};
  EXPECT_EQ(Quantile(times, 0.5), 2);
  EXPECT_EQ(Quantile(times, 0.99), 4);
}

TEST_F(WinnableDealsTest, OffDealsExactlyAsBefore) {
  // The faces of three new games from this seed as dealt before the option existed.
  std::vector<std::uint64_t> fingerprints;
  for (int game = 0; game < 3; ++game) {
    NewGame();
    fingerprints.push_back(DealFingerprint());
  }
  EXPECT_EQ(fingerprints,
            (std::vector<std::uint64_t>{kOffFingerprints.begin(), kOffFingerprints.end()}));
  EXPECT_EQ(RandomSeed(), kOffSeedAfter);
}

TEST_F(WinnableDealsTest, OnNewGamesAreWinnableAndFollowingHintsClearsThem) {
  Game.WinnableDeals = true;
  for (int game = 0; game < 3; ++game) {
    SCOPED_TRACE(game);
    NewGame();
    Game.ScreenMode = ModePlaying;
    ASSERT_GE(Game.MovesAvailable, Game.MinStartMoves);
    ASSERT_EQ(Solver.Solve(BoardOfGame()).Answer, TSolveAnswer::Winnable);
    while (Game.TilesLeft > 0) {
      Game.HintsLeft = 1;
      RequestHint();
      const auto [a, b] = Game.Hint;
      ASSERT_TRUE(a != 0 && b != 0) << Game.TilesLeft << " tiles left";
      // Now and then the player leaves the hinted line for another winning pair.
      const TPair<std::uint16_t> other =
          Game.MoveCount % 4 == 3 ? AnotherWinningPair(Game.Hint) : TPair<std::uint16_t>{0, 0};
      const auto click = [](std::uint16_t tile) {
        Game.HoverTile = tile;
        ClickTile();
      };
      if (other.First != 0) {
        click(other.First);
        click(other.Second);
      } else {
        click(a);
      }
      ASSERT_EQ(Solver.Solve(BoardOfGame()).Answer, TSolveAnswer::Winnable)
          << Game.TilesLeft << " tiles left";
    }
  }
}

TEST_F(WinnableDealsTest, OnReshufflesUntilTheBoardIsWinnable) {
  Game.WinnableDeals = true;
  NewGame();
  // Half the tiles gone by the solver's own sequence, then a reshuffle of what is left.
  const TSolveResult result = Solver.Solve(BoardOfGame());
  for (int k = 0; k < result.PairCount / 2; ++k) {
    RemoveTile(result.Pairs[static_cast<std::size_t>(k)].First);
    RemoveTile(result.Pairs[static_cast<std::size_t>(k)].Second);
  }
  RefreshBoard(false);
  Game.ScreenMode = ModePlaying;
  RequestReshuffle(ReshuffleRequest::Player);
  Game.GameClock += 300;
  RunReshuffleTimeline();
  ASSERT_EQ(Game.ScreenMode, ModeReshuffling);
  EXPECT_EQ(Solver.Solve(BoardOfGame()).Answer, TSolveAnswer::Winnable);
}

}  // namespace

namespace {

class WatchTest : public SolverTest {
 protected:
  // Four of a kind: tile 2 lies on tile 1, tiles 3 and 4 stand apart. Taking 3 and 4 together
  // leaves a pair stacked on itself.
  void SetUp() override {
    SolverTest::SetUp();
    Place({{0, 0, 0, 1}, {0, 0, 1, 1}, {6, 0, 0, 1}, {12, 0, 0, 1}});
    Game.ScreenMode = ModePlaying;
  }
  void Take(int a, int b) {
    for (const int tile : {a, b}) {
      Game.HoverTile = static_cast<std::uint16_t>(tile);
      ClickTile();
    }
  }
};

TEST_F(WatchTest, TheMoveThatLosesIsNamedAndUndoShowsTheWayBack) {
  Game.WinnabilityWatch = true;
  WatchWinnability();
  EXPECT_EQ(MovesBackToWinnable(), 0);
  Take(3, 4);
  ASSERT_EQ(Game.MoveCount, 1);
  EXPECT_EQ(MovesBackToWinnable(), 1);
  Undo();
  EXPECT_EQ(MovesBackToWinnable(), 0);
  Take(2, 3);
  EXPECT_EQ(MovesBackToWinnable(), 0);
}

TEST_F(WatchTest, OffSaysNothing) {
  WatchWinnability();
  Take(3, 4);
  EXPECT_EQ(MovesBackToWinnable(), 0);
}

}  // namespace
