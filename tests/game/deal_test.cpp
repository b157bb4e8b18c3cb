// Tests of the board: grid sign changes, the free-tile rule and board refresh, the face lists,
// deals and reshuffles, and loading layouts from the data folder.
#include <algorithm>
#include <map>
#include <vector>

#include "datafiles/u_Encrypt.h"
#include "game/layout_file.h"
#include "platform/errors.h"
#include "tests/support/rules_fixture.h"

namespace {

// Tiles two columns apart on layer 0, wrapping onto further rows and layers.
std::vector<TLayoutPosition> FlatPositions(int count) {
  std::vector<TLayoutPosition> positions;
  for (int n = 0; n < count; ++n) {
    positions.push_back({static_cast<std::uint8_t>(n % 16 * 2),
                         static_cast<std::uint8_t>(n / 16 % 9 * 2),
                         static_cast<std::uint8_t>(n / 144)});
  }
  return positions;
}

std::vector<TPlacedTile> Placed(const std::vector<TLayoutPosition>& positions, int face = 0) {
  std::vector<TPlacedTile> tiles;
  for (const TLayoutPosition& p : positions) tiles.push_back({p.X, p.Y, p.Layer, face});
  return tiles;
}

// Tiles with gaps between them, so that every one is free.
std::vector<TPlacedTile> Apart(const std::vector<int>& faces) {
  std::vector<TPlacedTile> tiles;
  for (std::size_t n = 0; n < faces.size(); ++n)
    tiles.push_back({static_cast<int>(n % 8 * 4), static_cast<int>(n / 8 * 4), 0, faces[n]});
  return tiles;
}

std::map<int, int> FaceCounts() {
  std::map<int, int> counts;
  for (int i = 1; i <= Game.TileCount; ++i) ++counts[Game.Tiles[i].Face];
  return counts;
}

std::map<int, int> ListCounts(int count) {
  std::array<std::int8_t, kMaxTiles + 1> faces{};
  BuildFaceList(faces);
  std::map<int, int> counts;
  for (int n = 1; n <= count; ++n) ++counts[faces[n]];
  return counts;
}

int OccupiedCells() {
  int cells = 0;
  for (int layer = 0; layer < kGridLayers; ++layer)
    for (int y = kGridMinY; y <= kGridMaxY; ++y)
      for (int x = kGridMinX; x <= kGridMaxX; ++x) cells += Game.Grid.At(x, y, layer).Tile != 0;
  return cells;
}

}  // namespace

class BoardTest : public RulesTest {
 protected:
  static std::string FileOf(const std::string& name) { return "LAYOUTS\\" + name + ".lyb"; }

  void WriteLayout(const std::string& name, const std::vector<TLayoutPosition>& positions,
                   std::uint8_t minStartMoves = 0) {
    TMemoryStream plain = EncodeLayoutFile({positions, minStartMoves});
    SaveScrambledStream(FileOf(name), DataFileSeed, plain);
  }

  void WriteRaw(const std::string& name, std::vector<std::uint8_t> bytes) {
    TMemoryStream plain(std::move(bytes));
    SaveScrambledStream(FileOf(name), DataFileSeed, plain);
  }

  std::vector<std::string> Reports;
  void RecordReports() {
    Hooks.ReportError = [this](const std::string& message) { Reports.push_back(message); };
  }
};

// ---- Model: sign changes and groups ----

TEST_F(BoardTest, RemovingAndPuttingBackAreExactSignChanges) {
  Place({{31, 17, 0, 5}, {0, 0, 0, 7}});
  const TGrid before = Game.Grid;
  RemoveTile(1);
  EXPECT_EQ(Game.Tiles[1].Face, -5);
  for (int q = 0; q < 4; ++q) {
    const TCell& cell = Game.Grid.At(31 + q % 2, 17 + q / 2, 0);
    EXPECT_EQ(cell.Tile, -1);
    EXPECT_EQ(cell.Quarter, -(q + 1));
    EXPECT_FALSE(Game.Grid.Occupied(31 + q % 2, 17 + q / 2, 0));
  }
  PutBackTile(1);
  EXPECT_EQ(Game.Tiles[1].Face, 5);
  for (int q = 0; q < 4; ++q)
    EXPECT_EQ(Game.Grid.At(31 + q % 2, 17 + q / 2, 0).Quarter,
              before.At(31 + q % 2, 17 + q / 2, 0).Quarter);

  RemoveTile(1);
  RemoveTile(2);
  RestoreAllTiles();
  EXPECT_EQ(Game.Tiles[1].Face, 5);
  EXPECT_EQ(Game.Tiles[2].Face, 7);
  EXPECT_EQ(Game.Grid.At(32, 18, 0).Tile, 1);
  EXPECT_EQ(Game.Grid.At(1, 1, 0).Quarter, 4);

  ClearGrid();
  EXPECT_EQ(OccupiedCells(), 0);
}

TEST_F(BoardTest, MatchGroups) {
  struct Case {
    int a, b;
    bool sumTen, match;
  };
  const Case cases[] = {
      {32, 34, false, true}, {35, 38, false, true}, {35, 39, false, false}, {39, 42, false, true},
      {31, 31, false, true}, {1, 10, false, false}, {1, 9, true, true},     {10, 27, true, true},
      {5, 14, true, true},   {3, 3, true, false},   {4, 15, true, true},    {2, 9, true, false},
  };
  for (const Case& c : cases) {
    Game.SumTen = c.sumTen;
    Place(Apart({c.a, c.b}));
    EXPECT_EQ(TilesMatch(1, 2), c.match) << c.a << " with " << c.b << " sum-ten " << c.sumTen;
  }
}

// ---- The free rule ----

TEST_F(BoardTest, FreeRuleOnHandMadeLayouts) {
  struct Case {
    const char* what;
    std::vector<TPlacedTile> others;  // tile 1 is always at (4, 2) on layer 0
    bool free, topClear, topPartlyClear;
  };
  const Case cases[] = {
      {"alone", {}, true, true, true},
      {"full neighbour on the left only", {{2, 2, 0, 2}}, true, true, true},
      {"full neighbours on both sides", {{2, 2, 0, 2}, {6, 2, 0, 2}}, false, true, true},
      {"half-higher neighbour on the left only", {{2, 1, 0, 2}}, true, true, true},
      {"half-offset neighbours on both sides", {{2, 1, 0, 2}, {6, 3, 0, 2}}, false, true, true},
      {"neighbours touching only diagonally", {{2, 0, 0, 2}, {6, 4, 0, 2}}, true, true, true},
      {"covered completely", {{4, 2, 1, 2}}, false, false, false},
      {"covered on one quarter", {{5, 3, 1, 2}}, false, false, true},
      {"covered on half", {{4, 3, 1, 2}}, false, false, true},
      {"removed tile on top", {{4, 2, 1, -2}}, true, true, true},
  };
  for (const Case& c : cases) {
    std::vector<TPlacedTile> tiles = {{4, 2, 0, 1}};
    tiles.insert(tiles.end(), c.others.begin(), c.others.end());
    tiles.push_back({20, 10, 0, 3});  // always free, so that a single free tile never ends the game
    Place(tiles);
    const TTile& t = Game.Tiles[1];
    EXPECT_EQ(t.Free, c.free) << c.what;
    EXPECT_EQ(t.TopClear, c.topClear) << c.what;
    EXPECT_EQ(t.TopPartlyClear, c.topPartlyClear) << c.what;
    EXPECT_EQ(t.Visible, c.topClear || c.topPartlyClear) << c.what;
  }
}

TEST_F(BoardTest, SideExposedNeedsAllEightNeighbouringCells) {
  std::vector<TPlacedTile> tiles = {
      {4, 4, 0, 1}, {2, 4, 0, 2}, {6, 4, 0, 3}, {4, 2, 0, 4}, {4, 6, 0, 5}};
  Place(tiles);
  EXPECT_EQ(Game.Tiles[1].SideExposed, 0);
  EXPECT_EQ(Game.Tiles[2].SideExposed, 1);
  RemoveTile(5);
  RefreshBoard(false);
  EXPECT_EQ(Game.Tiles[1].SideExposed, 1);
}

TEST_F(BoardTest, StandardGroupCounts) {
  Place(Apart({33, 32, 33, 1, 7, 7, 7, 7, 7}));
  EXPECT_EQ(Game.GroupCount[32], 3);
  EXPECT_EQ(Game.GroupCount[1], 1);
  EXPECT_EQ(Game.GroupCount[7], 5);
  EXPECT_EQ(Game.MovesAvailable, 2 + 4);  // (3 - 1) + (5 - 1): not pairs
  EXPECT_EQ(Game.GroupTiles[1][32], 1);
  EXPECT_EQ(Game.GroupTiles[2][32], 2);
  EXPECT_EQ(Game.GroupTiles[3][32], 3);
  EXPECT_EQ(Game.GroupTiles[4][32], 0);
  EXPECT_EQ(Game.GroupTiles[4][7], 8);  // the fifth tile of face 7 is not listed
  EXPECT_TRUE(Game.Tiles[2].Playable);
  EXPECT_FALSE(Game.Tiles[4].Playable);
  EXPECT_EQ(Game.TilesLeft, 9);
}

TEST_F(BoardTest, SumTenCountsDisjointPairs) {
  Game.SumTen = true;
  Place(Apart({3, 12, 25, 5, 14, 23, 1, 2, 2}));  // numbers 3, 3, 7, 5, 5, 5, 1, 2, 2
  EXPECT_EQ(Game.MovesAvailable, 2);
  EXPECT_EQ(Game.GroupCount[3], 1);
  EXPECT_EQ(Game.GroupCount[7], 1);
  EXPECT_EQ(Game.GroupCount[5], 1);
  EXPECT_EQ(Game.GroupTiles[2][3], 2);  // listed before the reduction
  for (int i = 1; i <= 6; ++i) EXPECT_TRUE(Game.Tiles[i].Playable) << i;
  for (int i = 7; i <= 9; ++i) EXPECT_FALSE(Game.Tiles[i].Playable) << i;
}

TEST_F(BoardTest, RemovedTilesDoNotCount) {
  Place(Apart({4, 4, 4, 9}));
  RemoveTile(1);
  RemoveTile(2);
  RefreshBoard(false);
  EXPECT_EQ(Game.TilesLeft, 2);
  EXPECT_EQ(Game.GroupCount[4], 1);
  EXPECT_EQ(Game.MovesAvailable, 0);
}

TEST_F(BoardTest, ChangeTrackingListsTilesFreedAndCoveredAgain) {
  Game.ShowFreeTiles = true;
  Game.ShowPlayableTiles = false;
  // A row of three: removing the outer pair frees the middle one; a far pair keeps two free.
  Place({{0, 0, 0, 1}, {2, 0, 0, 2}, {4, 0, 0, 1}, {20, 10, 0, 3}, {24, 10, 0, 3}});
  EXPECT_EQ(Game.ChangedCount, 0);

  RemoveTile(1);
  RemoveTile(3);
  RefreshBoard(false);
  ASSERT_EQ(Game.ChangedCount, 1);
  EXPECT_EQ(Game.ChangedTiles[0], 2);

  PutBackTile(1);
  PutBackTile(3);
  RefreshBoard(false);
  ASSERT_EQ(Game.ChangedCount, 1);
  EXPECT_EQ(Game.ChangedTiles[0], 2);
  EXPECT_EQ(Game.Tiles[2].Free, 0);
}

TEST_F(BoardTest, ChangeTrackingOfPlayableTiles) {
  Game.ShowPlayableTiles = true;
  Place({{0, 0, 0, 5}, {4, 0, 0, 5}, {8, 0, 0, 6}, {8, 0, 1, 7}, {20, 0, 0, 6}, {24, 0, 0, 7}});
  EXPECT_EQ(Game.ChangedCount, 0);
  EXPECT_FALSE(Game.Tiles[5].Playable);
  // Taking the 7s uncovers a second 6: both 6s become playable, the removed 7s are not listed.
  RemoveTile(4);
  RemoveTile(6);
  RefreshBoard(false);
  ASSERT_EQ(Game.ChangedCount, 2);
  EXPECT_EQ(Game.ChangedTiles[0], 3);
  EXPECT_EQ(Game.ChangedTiles[1], 5);
}

TEST_F(BoardTest, ExactlyOneFreeTileLosesTheGame) {
  Game.ScreenMode = ModePlaying;
  Place({{0, 0, 0, 1}, {0, 0, 1, 1}});
  EXPECT_EQ(Game.ScreenMode, ModeGameOver);
  EXPECT_NE(std::find(Effects.begin(), Effects.end(), "Lost"), Effects.end());

  Game.ScreenMode = ModePlaying;
  Effects.clear();
  Place({{0, 0, 0, 1}, {4, 0, 0, 2}});  // two free tiles without a match: no moves, not lost here
  EXPECT_EQ(Game.ScreenMode, ModePlaying);
  EXPECT_TRUE(Effects.empty());
}

// ---- Face lists and deals ----

TEST_F(BoardTest, StandardFaceListCopies) {
  struct Case {
    int positions;
    int suitLow, suitHigh;  // copies of face 2 and of face 27
  };
  const Case cases[] = {{144, 4, 4}, {72, 2, 0}, {200, 6, 6}};
  for (const Case& c : cases) {
    const std::map<int, int> counts = ListCounts(c.positions);
    for (int f = 28; f <= 34; ++f) EXPECT_EQ(counts.at(f), 4) << c.positions << " face " << f;
    for (int f = 35; f <= 42; ++f) EXPECT_EQ(counts.at(f), 1) << c.positions << " face " << f;
    EXPECT_EQ(counts.count(2) ? counts.at(2) : 0, c.suitLow) << c.positions;
    EXPECT_EQ(counts.count(27) ? counts.at(27) : 0, c.suitHigh) << c.positions;
  }
  const std::map<int, int> full = ListCounts(144);
  for (int f = 1; f <= 34; ++f) EXPECT_EQ(full.at(f), 4) << f;
  EXPECT_EQ(ListCounts(72).count(19), 0u);
  EXPECT_EQ(ListCounts(72).at(18), 2);
}

TEST_F(BoardTest, SumTenFaceListIsPairsAddingToTen) {
  Game.SumTen = true;
  Game.HiddenFaces = true;  // sum-of-ten wins over hidden faces
  std::array<std::int8_t, kMaxTiles + 1> faces{};
  BuildFaceList(faces);
  std::map<std::pair<int, int>, int> kinds;
  for (int n = 1; n < kMaxTiles; n += 2) {
    EXPECT_EQ(GroupOfFace(faces[n], true) + GroupOfFace(faces[n + 1], true), 10) << n;
    EXPECT_EQ((faces[n] - 1) / 9, (faces[n + 1] - 1) / 9)
        << "a pair stays in its suit, entry " << n;
    if (n < 144) ++kinds[{faces[n], faces[n + 1]}];
  }
  EXPECT_EQ(kinds.size(), 15u);
  EXPECT_EQ((kinds[{1, 9}]), 5);
  EXPECT_EQ((kinds[{20, 26}]), 5);
  EXPECT_EQ((kinds[{21, 25}]), 4);
  EXPECT_EQ((kinds[{23, 23}]), 4);
}

TEST_F(BoardTest, HiddenFacesUseOneSuitPerLevel) {
  Game.HiddenFaces = true;
  for (int level = 0; level <= 2; ++level) {
    Game.Level = static_cast<std::uint8_t>(level);
    std::array<std::int8_t, kMaxTiles + 1> faces{};
    BuildFaceList(faces);
    const int highest = 9 * (level + 1);
    for (int n = 1; n < kMaxTiles; n += 2) {
      EXPECT_EQ(faces[n], faces[n + 1]) << level << " entry " << n;
      EXPECT_GE(faces[n], 1);
      EXPECT_LE(faces[n], highest) << level;
    }
    EXPECT_EQ(ListCounts(2 * highest).size(), static_cast<std::size_t>(highest)) << level;
  }
}

TEST_F(BoardTest, DealHandsOutTheListPrefixOnEveryTile) {
  struct Case {
    int positions;
    bool sumTen, hidden;
  };
  const Case cases[] = {{144, false, false},
                        {87, false, false},
                        {452, false, false},
                        {144, true, false},
                        {144, false, true}};
  for (const Case& c : cases) {
    Game = TGameModel{};
    Game.SumTen = c.sumTen;
    Game.HiddenFaces = c.hidden;
    Place(Placed(FlatPositions(c.positions)), false);
    DealTiles();
    EXPECT_EQ(FaceCounts(), ListCounts(c.positions)) << c.positions;
    for (int i = 1; i <= Game.TileCount; ++i)
      EXPECT_EQ(Game.Tiles[i].Group, GroupOfFace(Game.Tiles[i].Face, c.sumTen)) << i;
    EXPECT_EQ(Game.TilesLeft, c.positions);
  }
}

TEST_F(BoardTest, DealBringsBackRemovedTilesAndEmptiesHistory) {
  Game.GameClock = 5000;
  Game.TimeBudget = 120;
  Place(Placed(FlatPositions(144)), false);
  DealTiles();
  RemoveTile(3);
  RemoveTile(9);
  Game.MoveCount = 1;
  DealTiles();
  EXPECT_EQ(Game.TilesLeft, 144);
  EXPECT_GT(Game.Tiles[3].Face, 0);
  EXPECT_EQ(Game.Grid.At(Game.Tiles[9].X, Game.Tiles[9].Y, 0).Tile, 9);
  EXPECT_EQ(Game.MoveCount, 0);
  EXPECT_EQ(Game.GameStartedAt, 5000u);
  EXPECT_EQ(Game.Deadline, 125000u);
  EXPECT_EQ(Game.Score, 1000);
}

TEST_F(BoardTest, OddLayoutLeavesOneTileWithoutPartner) {
  Place(Placed(FlatPositions(87)), false);
  DealTiles();
  std::map<int, int> groups;
  for (int i = 1; i <= Game.TileCount; ++i) ++groups[Game.Tiles[i].Group];
  int odd = 0;
  for (const auto& [group, count] : groups) odd += count % 2;
  EXPECT_EQ(odd, 1);
}

TEST_F(BoardTest, NewGameDealsUntilTheMinimumOfMoves) {
  std::vector<int> moves;
  Hooks.PrepareBoardDrawing = [&] { moves.push_back(Game.MovesAvailable); };
  int resets = 0;
  Hooks.MarkAllowancesForRedraw = [&] { ++resets; };
  Game.ShufflesAllowed = 2;
  Game.HintsAllowed = 3;
  Place(Placed(FlatPositions(144)), false);  // nine rows of sixteen: eighteen free tiles
  Game.MinStartMoves = 3;
  NewGame();
  ASSERT_FALSE(moves.empty());
  for (std::size_t n = 0; n + 1 < moves.size(); ++n) EXPECT_LT(moves[n], 3) << n;
  EXPECT_GE(moves.back(), 3);
  EXPECT_EQ(Game.MovesAvailable, moves.back());
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(Game.ShufflesLeft, 2);
  EXPECT_EQ(Game.HintsLeft, 3);
}

TEST_F(BoardTest, UnreachableMinimumKeepsTheBestOfABoundedNumberOfDeals) {
  // Seven stacks of two and two single tiles: nine free tiles, but no group has nine tiles in the
  // list of sixteen faces, so at most seven moves can ever open.
  std::vector<TPlacedTile> tiles;
  for (int k = 0; k < 7; ++k) tiles.push_back({4 * k, 0, 0, 0});
  for (int k = 0; k < 7; ++k) tiles.push_back({4 * k, 0, 1, 0});
  tiles.push_back({0, 4, 0, 0});
  tiles.push_back({4, 4, 0, 0});
  Place(tiles, false);
  Game.MinStartMoves = 8;
  std::vector<int> moves;
  Hooks.PrepareBoardDrawing = [&] { moves.push_back(Game.MovesAvailable); };
  NewGame();
  ASSERT_GT(moves.size(), 2u);
  EXPECT_LE(moves.size(), 1001u);
  const int best = *std::max_element(moves.begin(), moves.end() - 1);
  EXPECT_EQ(Game.MovesAvailable, best);
  EXPECT_EQ(moves.back(), best);
  EXPECT_EQ(FaceCounts(), ListCounts(16));
}

TEST_F(BoardTest, MinimumAboveWhatTheFreeTilesAllowStopsAfterOneDeal) {
  int deals = 0;
  Hooks.PrepareBoardDrawing = [&] { ++deals; };
  Place(Placed(FlatPositions(3)), false);  // a row of three: two free tiles
  Game.MinStartMoves = 5;
  NewGame();
  EXPECT_EQ(deals, 1);
}

// ---- Reshuffles ----

TEST_F(BoardTest, ReshuffleKeepsRemovedTilesAndEmptiesHistory) {
  Place(Placed(FlatPositions(144)), false);
  DealTiles();
  RemoveTile(1);
  RemoveTile(17);
  const int removedFace = Game.Tiles[17].Face;
  std::map<int, int> before = FaceCounts();
  Game.MoveCount = 1;
  Game.Selection = {5, 0};
  Game.Hint = {6, 7};
  Game.HoverTile = 8;
  Reshuffle();
  EXPECT_EQ(FaceCounts(), before);
  EXPECT_EQ(Game.Tiles[17].Face, removedFace);
  EXPECT_EQ(Game.Grid.At(Game.Tiles[1].X, Game.Tiles[1].Y, 0).Tile, -1);
  EXPECT_EQ(Game.MoveCount, 0);
  EXPECT_EQ(Game.Selection, (TPair<std::uint16_t>{0, 0}));
  EXPECT_EQ(Game.Hint, (TPair<std::uint16_t>{0, 0}));
  EXPECT_EQ(Game.HoverTile, 0);
  EXPECT_EQ(Game.TilesLeft, 142);
}

TEST_F(BoardTest, ReshuffleRequests) {
  struct Case {
    const char* what;
    ReshuffleRequest who;
    int score, shufflesAllowed, shufflesLeft;
    bool timed;
    std::uint32_t deadline;
    bool starts;
    int scoreAfter, shufflesLeftAfter;
  };
  const Case cases[] = {
      {"player at 41", ReshuffleRequest::Player, 41, 3, 2, false, 0, true, 1, 1},
      {"player at 40", ReshuffleRequest::Player, 40, 3, 2, false, 0, true, 0, 1},
      {"player, unlimited", ReshuffleRequest::Player, 500, 4, 4, false, 0, true, 460, 4},
      {"player, none left", ReshuffleRequest::Player, 500, 3, 0, false, 0, false, 500, 0},
      {"automatic", ReshuffleRequest::Automatic, 500, 3, 2, false, 0, true, 500, 1},
      {"automatic, none left", ReshuffleRequest::Automatic, 500, 3, 0, false, 0, true, 500, 0},
      {"timed, 10 s left", ReshuffleRequest::Player, 500, 3, 2, true, 20000, false, 500, 2},
      {"timed, more left", ReshuffleRequest::Player, 500, 3, 2, true, 20001, true, 460, 1},
      {"timed, automatic", ReshuffleRequest::Automatic, 500, 3, 2, true, 10000, true, 500, 1},
  };
  for (const Case& c : cases) {
    Game = TGameModel{};
    Effects.clear();
    int scenes = 0;
    Hooks.StartReshuffleScene = [&] { ++scenes; };
    Game.GameClock = 10000;
    Game.ScreenMode = ModePlaying;
    Game.Score = c.score;
    Game.ShufflesAllowed = static_cast<std::uint8_t>(c.shufflesAllowed);
    Game.ShufflesLeft = static_cast<std::uint8_t>(c.shufflesLeft);
    Game.BonusNormal = c.timed ? 30 : 0;
    Game.ShuffleTimeCost = 100;
    Game.Deadline = c.deadline;
    Game.ReshuffleDone = true;
    RequestReshuffle(c.who);
    EXPECT_EQ(Game.Score, c.scoreAfter) << c.what;
    EXPECT_EQ(Game.ShufflesLeft, c.shufflesLeftAfter) << c.what;
    EXPECT_EQ(Game.ScreenMode, c.starts ? ModeReshuffling : ModePlaying) << c.what;
    EXPECT_EQ(scenes, c.starts) << c.what;
    EXPECT_EQ(Game.ReshuffleDone, !c.starts) << c.what;
    if (c.starts) {
      EXPECT_EQ(Effects, std::vector<std::string>{"Reshuffl"}) << c.what;
      EXPECT_EQ(Game.AnimStartedAt, 10000u) << c.what;
      EXPECT_EQ(Game.ScoreTickAt, 10000u) << c.what;
    }
    const bool paidTime = c.starts && c.timed && c.who == ReshuffleRequest::Player;
    EXPECT_EQ(Game.Deadline, paidTime ? c.deadline - 10000 : c.deadline) << c.what;
  }
  EXPECT_EQ(Effects, std::vector<std::string>{"Reshuffl"});
}

TEST_F(BoardTest, RefusedTimedReshufflePlaysTheErrorEffect) {
  Game.GameClock = 10000;
  Game.BonusNormal = 30;
  Game.Deadline = 15000;
  Game.ShufflesAllowed = Game.ShufflesLeft = 2;
  Game.ScreenMode = ModePlaying;
  RequestReshuffle(ReshuffleRequest::Player);
  EXPECT_EQ(Effects, std::vector<std::string>{"Error"});
}

TEST_F(BoardTest, ReshuffleTimeline) {
  int redraws = 0;
  Hooks.RedrawBoard = [&] { ++redraws; };
  Place(Placed(FlatPositions(144)), false);
  DealTiles();
  Game.GameClock = 20000;
  Game.GameStartedAt = 1000;
  RequestReshuffle(ReshuffleRequest::Automatic);
  const std::map<int, int> faces = FaceCounts();

  Game.GameClock = 20200;
  RunReshuffleTimeline();
  EXPECT_FALSE(Game.ReshuffleDone);
  Game.GameClock = 20300;
  RunReshuffleTimeline();
  EXPECT_TRUE(Game.ReshuffleDone);
  EXPECT_EQ(redraws, 1);
  EXPECT_GT(Game.MovesAvailable, 0);
  EXPECT_EQ(FaceCounts(), faces);
  Game.GameClock = 20400;
  RunReshuffleTimeline();
  EXPECT_EQ(redraws, 1);
  EXPECT_EQ(Game.ScreenMode, ModeReshuffling);
  Game.GameClock = 20520;
  RunReshuffleTimeline();
  EXPECT_EQ(Game.ScreenMode, ModePlaying);
  EXPECT_EQ(Game.GameStartedAt, 1520u);
}

TEST_F(BoardTest, ReshuffleWithoutAnyPossibleMoveLosesOnce) {
  int redraws = 0;
  Hooks.RedrawBoard = [&] { ++redraws; };
  Place(Apart({35, 39, 1}));  // three free tiles that no arrangement can pair
  Game.ScreenMode = ModePlaying;
  RequestReshuffle(ReshuffleRequest::Automatic);
  Effects.clear();
  Game.GameClock += 600;
  RunReshuffleTimeline();
  EXPECT_EQ(Game.ScreenMode, ModeGameOver);
  EXPECT_EQ(Effects, std::vector<std::string>{"Lost"});
  EXPECT_EQ(redraws, 0);
}

TEST_F(BoardTest, ReshuffleLeavingOneFreeTileLosesOnce) {
  Place({{0, 0, 0, 1}, {0, 0, 1, 2}, {8, 0, 0, 3}, {8, 0, 1, 1}});
  Game.ScreenMode = ModePlaying;
  RemoveTile(4);  // as a match would: one free tile is left once refreshed
  RequestReshuffle(ReshuffleRequest::Automatic);
  Effects.clear();
  Game.GameClock += 300;
  RunReshuffleTimeline();
  EXPECT_EQ(Game.ScreenMode, ModeGameOver);
  EXPECT_EQ(Effects, std::vector<std::string>{"Lost"});
}

TEST_F(BoardTest, IntroTimeline) {
  Game.AnimStartedAt = 1000;
  Game.ScreenMode = ModeNewBoard;
  Game.HiddenFaces = true;
  Game.GameClock = 1000 + 918;  // 918 div 3 = 306 ends the intro; 917 would not
  Game.Score = 5;
  RunIntroTimeline();
  EXPECT_EQ(Game.ScreenMode, ModePlaying);
  EXPECT_EQ(Game.Score, 10000);
  EXPECT_EQ(Game.GameStartedAt, 1918u);

  Game.ScreenMode = ModeNewBoard;
  Game.GameClock = 1000 + 917;
  RunIntroTimeline();
  EXPECT_EQ(Game.ScreenMode, ModeNewBoard);
  EXPECT_EQ(Game.GameStartedAt, 1917u);
}

TEST_F(BoardTest, ResetPlayState) {
  int pressed = 0;
  Hooks.ClearPressedButton = [&] { ++pressed; };
  for (bool full : {true, false}) {
    Game.Selection = {3, 0};
    Game.HoverTile = 4;
    Game.LastMatchAt = Game.SettleAt = Game.ScoreTickAt = 77;
    Game.GameClock = 900;
    Game.ShufflesAllowed = 1;
    Game.ShufflesLeft = 0;
    ResetPlayState(full);
    EXPECT_EQ(Game.Selection.First, full ? 0 : 3);
    EXPECT_EQ(Game.HoverTile, 0);
    EXPECT_EQ(Game.LastMatchAt + Game.SettleAt + Game.ScoreTickAt, 0u);
    EXPECT_EQ(Game.LastActionAt, 900u);
    EXPECT_EQ(Game.ShufflesLeft, 1);
  }
  EXPECT_EQ(pressed, 2);
}

// ---- Layouts ----

TEST_F(BoardTest, LoadLayoutSetsPositionsBoundsAndMinimum) {
  const std::vector<TLayoutPosition> positions = {{3, 5, 0}, {5, 5, 0}, {31, 17, 0}, {4, 6, 8}};
  WriteLayout("Cross", positions, 3);
  LoadLayout("Cross");
  EXPECT_EQ(Game.LayoutName, "Cross");
  ASSERT_EQ(Game.TileCount, 4);
  EXPECT_EQ(Game.MinStartMoves, 3);
  EXPECT_EQ(Game.MinX, 3);
  EXPECT_EQ(Game.MaxX, 31);
  EXPECT_EQ(Game.MinY, 5);
  EXPECT_EQ(Game.MaxY, 17);
  EXPECT_EQ(Game.MaxLayer, 8);
  EXPECT_EQ(Game.Tiles[4].Layer, 8);
  EXPECT_EQ(Game.Grid.At(32, 18, 0).Tile, 3);
  EXPECT_EQ(Game.Grid.At(5, 7, 8).Quarter, 4);
}

TEST_F(BoardTest, MissingLayoutFallsBackToTraditionalSilently) {
  RecordReports();
  WriteLayout("Traditional", FlatPositions(144), 5);
  LoadLayout("Nowhere");
  EXPECT_EQ(Game.LayoutName, "Traditional");
  EXPECT_EQ(Game.TileCount, 144);
  EXPECT_TRUE(Reports.empty());
}

TEST_F(BoardTest, LowerCaseNameLoadsTheSameFile) {
  WriteLayout("Traditional", FlatPositions(20), 2);
  LoadLayout("traditional");
  EXPECT_EQ(Game.TileCount, 20);
  EXPECT_EQ(Game.MinStartMoves, 2);
  EXPECT_EQ(Game.Tiles[20].X, FlatPositions(20).back().X);
}

TEST_F(BoardTest, SmallerLayoutAfterLargerLeavesNoTrace) {
  WriteLayout("Large", FlatPositions(300));
  WriteLayout("Small", {{10, 10, 0}, {12, 10, 0}});
  LoadLayout("Large");
  Place(Placed(FlatPositions(300), 1));  // as a game would leave faces and removed tiles behind
  RemoveTile(7);
  LoadLayout("Small");
  EXPECT_EQ(Game.TileCount, 2);
  EXPECT_EQ(OccupiedCells(), 8);
  EXPECT_EQ(Game.MaxLayer, 0);
  EXPECT_EQ(Game.MinX, 10);
  EXPECT_EQ(Game.MaxX, 12);
}

namespace {

std::vector<std::uint8_t> RawLayout(int count, const std::vector<TLayoutPosition>& positions,
                                    int extraBytes = 0) {
  std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(count & 0xFF),
                                     static_cast<std::uint8_t>(count >> 8)};
  for (const TLayoutPosition& p : positions) bytes.insert(bytes.end(), {p.X, p.Y, p.Layer});
  bytes.push_back(0);
  if (extraBytes < 0) bytes.resize(bytes.size() - static_cast<std::size_t>(-extraBytes));
  bytes.insert(bytes.end(), static_cast<std::size_t>(std::max(extraBytes, 0)), 0);
  return bytes;
}

}  // namespace

TEST_F(BoardTest, DamagedLayoutIsReportedAndFallsBack) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  const std::vector<TLayoutPosition> two = {{0, 0, 0}, {4, 0, 0}};
  const Case cases[] = {
      {"no tiles", RawLayout(0, {}), "tile count 0"},
      {"too many tiles", RawLayout(453, FlatPositions(453)), "tile count 453"},
      {"column 32", RawLayout(2, {{0, 0, 0}, {32, 0, 0}}), "tile 2 at column 32"},
      {"row 18", RawLayout(2, {{0, 18, 0}, {4, 0, 0}}), "tile 1 at column 0, row 18"},
      {"layer 9", RawLayout(2, {{0, 0, 0}, {4, 0, 9}}), "layer 9"},
      {"same cell", RawLayout(2, {{0, 0, 0}, {0, 0, 0}}), "shares a cell with tile 1"},
      {"half overlap", RawLayout(2, {{0, 0, 0}, {1, 1, 0}}), "shares a cell with tile 1"},
      {"one byte short", RawLayout(2, two, -1), "8 bytes long"},
      {"one byte too long", RawLayout(2, two, 1), "10 bytes long"},
      {"no count", {7}, "ends before the tile count"},
  };
  WriteLayout("Traditional", FlatPositions(10));
  for (const Case& c : cases) {
    Reports.clear();
    RecordReports();
    WriteRaw("Bad", c.bytes);
    LoadLayout("Bad");
    EXPECT_EQ(Game.LayoutName, "Traditional") << c.what;
    EXPECT_EQ(Game.TileCount, 10) << c.what;
    ASSERT_EQ(Reports.size(), 1u) << c.what;
    EXPECT_NE(Reports[0].find("LAYOUTS\\Bad.lyb"), std::string::npos) << Reports[0];
    EXPECT_NE(Reports[0].find(c.reason), std::string::npos) << Reports[0];
  }
}

TEST_F(BoardTest, DamagedOrMissingTraditionalRaisesAndKeepsTheModel) {
  WriteLayout("Good", FlatPositions(6));
  LoadLayout("Good");
  EXPECT_THROW(LoadLayout("Nowhere"), EFileOpenError);
  WriteRaw("Traditional", RawLayout(2, {{0, 0, 0}, {1, 0, 0}}));
  EXPECT_THROW(LoadLayout("Nowhere"), ELayoutError);
  EXPECT_THROW(LoadLayout("Traditional"), ELayoutError);
  EXPECT_EQ(Game.LayoutName, "Good");
  EXPECT_EQ(Game.TileCount, 6);
  EXPECT_EQ(OccupiedCells(), 24);
}

TEST_F(BoardTest, LayoutFileRoundTrip) {
  const TLayoutFile layout{{{0, 0, 0}, {31, 17, 8}, {2, 1, 0}}, 9};
  const TLayoutFile back = ParseLayoutFile(EncodeLayoutFile(layout), "round trip");
  EXPECT_EQ(back.Positions, layout.Positions);
  EXPECT_EQ(back.MinStartMoves, 9);
  EXPECT_EQ(EncodeLayoutFile(layout).Size(), 3u + 3 * 3);
  EXPECT_EQ(LayoutProblem(layout), "");
}
