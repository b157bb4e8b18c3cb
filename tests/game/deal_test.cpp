// Tests of the face lists, the deals, the reshuffles and the timelines of the reshuffle and the
// new-game intro.
#include <algorithm>
#include <map>
#include <vector>

#include "tests/support/board_fixture.h"

TEST_F(BoardTest, StandardFaceListCopies) {
  struct Case {
    int positions;
    int suitLow, suitHigh;  // copies of face 2 and of face 27
  };
  // With 144 positions, 36 entries go to faces 28 to 42 and the other 108 are four each of faces 1
  // to 27. With 72 positions, 36 remain, which is two each of faces 1 to 18 and none above. With
  // 200 positions, 164 remain, which is 27 times six with two entries over.
  const Case cases[] = {{144, 4, 4}, {72, 2, 0}, {200, 6, 6}};
  for (const Case& c : cases) {
    const std::map<int, int> counts = ListCounts(c.positions);
    for (int f = 28; f <= 34; ++f) EXPECT_EQ(counts.at(f), 4) << c.positions << " face " << f;
    for (int f = 35; f <= 42; ++f) EXPECT_EQ(counts.at(f), 1) << c.positions << " face " << f;
    // A face that is not in the list has no key in the map, and at() would throw for face 27 at 72
    // positions, so the key is checked first.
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
  // Entries count from 1 and are read in pairs. Stopping at n < kMaxTiles keeps faces[n + 1]
  // inside the array, which has kMaxTiles + 1 elements.
  for (int n = 1; n < kMaxTiles; n += 2) {
    EXPECT_EQ(GroupOfFace(faces[n], true) + GroupOfFace(faces[n + 1], true), 10) << n;
    EXPECT_EQ((faces[n] - 1) / 9, (faces[n + 1] - 1) / 9)
        << "a pair stays in its suit, entry " << n;
    // Counts the first 72 pairs, the part that 144 positions use. Three suits with five kinds each
    // make fifteen kinds, and 72 is four rounds of fifteen plus twelve. The expected values below
    // fit a fifth round that breaks off after {20, 26}.
    if (n < 144) ++kinds[{faces[n], faces[n + 1]}];
  }
  // The size has to be read before the lookups below, because operator[] inserts a missing key and
  // would raise it.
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
    // The first 2 * highest entries are as many pairs as the range has faces. Finding that many
    // different faces means that each comes as one pair before any repeats: at level 1, 36 entries
    // hold 18 faces.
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
    // Starts from a fresh model, or the flags and tiles of one row would carry over into the next.
    Game = TGameModel{};
    Game.SumTen = c.sumTen;
    Game.HiddenFaces = c.hidden;
    Place(Placed(FlatPositions(c.positions)), false);
    DealTiles();
    // Compares copies per face and not places, so the check holds wherever the deal puts the
    // faces.
    EXPECT_EQ(FaceCounts(), ListCounts(c.positions)) << c.positions;
    // The group is stored on the tile and depends on the sum-of-ten flag, so it can be wrong even
    // when the face is right.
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
  // Removal changes the grid cell as well as the face, so the deal has to write the tile number
  // back there too.
  EXPECT_EQ(Game.Grid.At(Game.Tiles[9].X, Game.Tiles[9].Y, 0).Tile, 9);
  EXPECT_EQ(Game.MoveCount, 0);
  EXPECT_EQ(Game.GameStartedAt, 5000u);
  // The budget is in seconds and the clock in milliseconds: 5000 + 120 * 1000 = 125000.
  EXPECT_EQ(Game.Deadline, 125000u);
  EXPECT_EQ(Game.Score, 1000);
}

TEST_F(BoardTest, OddLayoutLeavesOneTileWithoutPartner) {
  Place(Placed(FlatPositions(87)), false);
  DealTiles();
  std::map<int, int> groups;
  // Counts by group and not by face, since faces 35 to 42 have one copy each and would all come
  // out odd on their own. With 87 tiles at least one group must be odd; the test allows no second
  // one.
  for (int i = 1; i <= Game.TileCount; ++i) ++groups[Game.Tiles[i].Group];
  int odd = 0;
  for (const auto& [group, count] : groups) odd += count % 2;
  EXPECT_EQ(odd, 1);
}

TEST_F(BoardTest, NewGameDealsUntilTheMinimumOfMoves) {
  std::vector<int> moves;
  // Records the open moves each time NewGame prepares the drawing of a deal, so the list ends with
  // the deal that is kept.
  Hooks.PrepareBoardDrawing = [&] { moves.push_back(Game.MovesAvailable); };
  int resets = 0;
  Hooks.MarkAllowancesForRedraw = [&] { ++resets; };
  Game.ShufflesAllowed = 2;
  Game.HintsAllowed = 3;
  Place(Placed(FlatPositions(144)), false);  // nine rows of sixteen: eighteen free tiles
  Game.MinStartMoves = 3;
  NewGame();
  ASSERT_FALSE(moves.empty());
  // A deal before the last one that already reached the minimum would mean that NewGame threw away
  // a board it had to keep.
  for (std::size_t n = 0; n + 1 < moves.size(); ++n) EXPECT_LT(moves[n], 3) << n;
  EXPECT_GE(moves.back(), 3);
  EXPECT_EQ(Game.MovesAvailable, moves.back());
  // The allowances are marked once per new game, however many deals it took.
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(Game.ShufflesLeft, 2);
  EXPECT_EQ(Game.HintsLeft, 3);
}

TEST_F(BoardTest, UnreachableMinimumKeepsTheBestOfABoundedNumberOfDeals) {
  // Seven stacks of two and two single tiles: nine free tiles, but no group has nine tiles in the
  // list of sixteen faces, so at most seven moves can ever open.
  std::vector<TPlacedTile> tiles;
  // The fields are x, y, layer and face. A tile is two cells wide, so steps of four leave the
  // sides of the stacks open. Face 0 is a placeholder until the deal.
  for (int k = 0; k < 7; ++k) tiles.push_back({4 * k, 0, 0, 0});
  for (int k = 0; k < 7; ++k) tiles.push_back({4 * k, 0, 1, 0});
  tiles.push_back({0, 4, 0, 0});
  tiles.push_back({4, 4, 0, 0});
  Place(tiles, false);
  // A group with n free tiles counts as n - 1 moves, so nine free tiles could give eight if all of
  // them matched. The minimum of eight is therefore not lowered to fit the free tiles, and the
  // search has to stop at its bound on deals.
  Game.MinStartMoves = 8;
  std::vector<int> moves;
  Hooks.PrepareBoardDrawing = [&] { moves.push_back(Game.MovesAvailable); };
  NewGame();
  ASSERT_GT(moves.size(), 2u);
  EXPECT_LE(moves.size(), 1001u);
  // The last entry belongs to the kept deal, so the best is sought among those before it. The size
  // check above keeps this range from being empty.
  const int best = *std::max_element(moves.begin(), moves.end() - 1);
  EXPECT_EQ(Game.MovesAvailable, best);
  EXPECT_EQ(moves.back(), best);
  EXPECT_EQ(FaceCounts(), ListCounts(16));
}

TEST_F(BoardTest, MinimumAboveWhatTheFreeTilesAllowAimsAtWhatTheyAllow) {
  // Rows whose two free ends allow one move at most: the deal keeps one with that move, so the
  // first frame spends no reshuffle.
  for (const int length : {3, 10}) {
    SCOPED_TRACE(length);
    Place(Placed(FlatPositions(length)), false);
    Game.MinStartMoves = 5;
    Game.ShufflesAllowed = 3;
    NewGame();
    EXPECT_EQ(Game.MovesAvailable, 1);
    EXPECT_EQ(Game.ShufflesLeft, 3);
  }
}

// ---- Reshuffles ----

TEST_F(BoardTest, ReshuffleKeepsRemovedTilesAndEmptiesHistory) {
  Place(Placed(FlatPositions(144)), false);
  DealTiles();
  RemoveTile(1);
  RemoveTile(17);
  const int removedFace = Game.Tiles[17].Face;
  std::map<int, int> before = FaceCounts();
  // The history, selection, hint and hover refer to tiles as they were before the faces moved, so
  // a reshuffle must not leave any of them standing.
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
  // A reshuffle by the player costs 40 points and one of the allowed reshuffles, an automatic one
  // costs no points. An allowance of 4 is unlimited and is not counted down. An automatic request
  // starts even with none left, and the count then stays at 0. In a timed game the player needs
  // more than 10 seconds: at clock 10000 a deadline of 20000 is refused and 20001 is accepted.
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
    // Compares a count with a bool: a start must open exactly one scene and a refusal none.
    EXPECT_EQ(scenes, c.starts) << c.what;
    EXPECT_EQ(Game.ReshuffleDone, !c.starts) << c.what;
    if (c.starts) {
      EXPECT_EQ(Effects, std::vector<std::string>{"Reshuffl"}) << c.what;
      EXPECT_EQ(Game.AnimStartedAt, 10000u) << c.what;
      EXPECT_EQ(Game.ScoreTickAt, 10000u) << c.what;
    }
    // Time is charged only when the player starts a reshuffle in a timed game. The cost of 100
    // takes 10000 ms off the deadline, so 20001 becomes 10001.
    const bool paidTime = c.starts && c.timed && c.who == ReshuffleRequest::Player;
    EXPECT_EQ(Game.Deadline, paidTime ? c.deadline - 10000 : c.deadline) << c.what;
  }
  // Holds because the last row of the table starts a reshuffle; a refused row placed last would
  // break it.
  EXPECT_EQ(Effects, std::vector<std::string>{"Reshuffl"});
}

TEST_F(BoardTest, RefusedTimedReshufflePlaysTheErrorEffect) {
  Game.GameClock = 10000;
  Game.BonusNormal = 30;
  Game.Deadline = 15000;
  // Reshuffles are left, so the refusal comes from the 5 seconds on the clock.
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

  // The animation began at 20000. The faces are still unchanged after 200 ms, are rearranged with
  // one redraw at 300 ms, and play resumes at 520 ms.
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
  // The start moves forward by the 520 ms of the animation, 1000 + 520, so the reshuffle does not
  // count as playing time.
  EXPECT_EQ(Game.GameStartedAt, 1520u);
}

TEST_F(BoardTest, ReshuffleWithoutAnyPossibleMoveLosesOnce) {
  int redraws = 0;
  Hooks.RedrawBoard = [&] { ++redraws; };
  Place(Apart({35, 39, 1}));  // three free tiles that no arrangement can pair
  Game.ScreenMode = ModePlaying;
  RequestReshuffle(ReshuffleRequest::Automatic);
  Effects.clear();
  // A single step of 600 ms passes both the rearranging and the end of the animation. The loss
  // must still sound once, and the mode must not return to playing.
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
  // 300 ms is the moment of the rearranging, so the loss comes there and does not wait for the end
  // of the animation.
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
  // The score is set and not added to, so the 5 from before is gone. With hidden faces it starts
  // at 10000, against 1000 after the plain deal above.
  EXPECT_EQ(Game.Score, 10000);
  EXPECT_EQ(Game.GameStartedAt, 1918u);

  Game.ScreenMode = ModeNewBoard;
  Game.GameClock = 1000 + 917;
  RunIntroTimeline();
  EXPECT_EQ(Game.ScreenMode, ModeNewBoard);
  // The start follows the clock while the intro still runs, so the intro takes no playing time.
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
    // A partial reset keeps the selection; the other fields are reset in both modes.
    EXPECT_EQ(Game.Selection.First, full ? 0 : 3);
    EXPECT_EQ(Game.HoverTile, 0);
    EXPECT_EQ(Game.LastMatchAt + Game.SettleAt + Game.ScoreTickAt, 0u);
    EXPECT_EQ(Game.LastActionAt, 900u);
    EXPECT_EQ(Game.ShufflesLeft, 1);
  }
  EXPECT_EQ(pressed, 2);
}
