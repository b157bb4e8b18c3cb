// Board drawing: clipped draws, the marks of selected and hinted tiles, dimmed and hidden faces,
// the removal fade, the hover highlight, the concealed board and the partial redraw of a frame.
#include <gtest/gtest.h>

#include "tests/support/drawing_fixture.h"

namespace {

// Fixture with ten tiles that between them are free, blocked, paired, unpaired and stacked. Tiles
// are numbered from 1 in the order of the Place list, whose entries are column, row, layer and
// face; a tile spans two columns and two rows. The tests refer to these numbers and positions
// directly, so moving or inserting an entry changes what they check.
class BoardDrawingTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    // Tests set start times by subtracting an age from the clock. Starting at 10000 keeps those
    // unsigned differences from wrapping below zero.
    Game.GameClock = 10000;
    // 1 and 2 (face 1): tile 1 has a neighbour half a tile lower on its right, so its corner is
    // filled. 3 and 4 (face 2) stand apart. 6 lies between 5 and 7 and is not free. 10 lies on
    // 8 and 9.
    Place({{0, 0, 0, 1},
           {2, 1, 0, 1},
           {6, 0, 0, 2},
           {10, 0, 0, 2},
           {0, 8, 0, 5},
           {2, 8, 0, 6},
           {4, 8, 0, 5},
           {20, 12, 0, 7},
           {22, 12, 0, 7},
           {21, 12, 1, 8}});
  }

  TColor32 At(const TBitmap32& b, TPoint p, int dx = 0, int dy = 0) {
    return b.Pixel(p.X + dx, p.Y + dy);
  }

  // Pixels of tile 1: a rim pixel, a plate pixel, the symbol dot and the corner filler.
  TColor32 Rim(const TBitmap32& b) { return At(b, Face(0, 0), FrameDX, FrameDY); }
  TColor32 PlatePixel(const TBitmap32& b, TPoint face) { return At(b, face, 1, 1); }
  TColor32 SymbolPixel(const TBitmap32& b, TPoint face) {
    return At(b, face, kSymbolDot.X, kSymbolDot.Y);
  }
  // Cell (1, 2) lies just below the right half of tile 1, where the filler towards the lower
  // neighbour, tile 2, is drawn.
  TColor32 CornerPixel(const TBitmap32& b) { return At(b, Face(1, 2), 1, 1); }
};

TEST_F(BoardDrawingTest, ClippedDrawsEqualTheirRegionOfAFullDraw) {
  // A selection, a hint in mid-pulse and a hover in mid-fade are all active, so blended pixels are
  // compared too. The clock stands still during the test, which gives the full and the clipped
  // draws the same fade states.
  Game.Selection = {3, 0};
  Game.Hint = {1, 2};
  Game.HintShownAt = Game.GameClock - 200;
  Game.HoverTile = 10;
  Game.HoverChangedAt = Game.GameClock - 100;
  const TBitmap32 full = FullDraw();
  const struct {
    int w, h, x, y;
  } areas[] = {{65, 13, 1, 2}, {10, 12, 5, 7}, {8, 10, 92, 66}, {1, 1, 13, 12}, {200, 150, 0, 0}};
  for (const auto& a : areas) {
    TBitmap32 part(a.w, a.h);
    // The negative offset moves board pixel (a.x, a.y) to (0, 0) of the small bitmap, so part must
    // match full from that point on.
    DrawBoard(part, -a.x, -a.y);
    EXPECT_TRUE(SameRegion(part, full, a.x, a.y))
        << a.w << " x " << a.h << " at " << a.x << ", " << a.y;
  }
}

TEST_F(BoardDrawingTest, DrawingOutsideTheTargetIsClippedAndTheRestLeftAlone) {
  TBitmap32 target(40, 30);
  target.Clear(Color32(9, 9, 9));
  // With the board's origin at (30, 25) only its first 10 x 5 pixels fit. Target pixel (39, 29) is
  // then board pixel (9, 4), and (29, 24) lies just outside and must keep its old colour.
  DrawBoard(target, 30, 25);
  EXPECT_EQ(target.Pixel(29, 24), Color32(9, 9, 9));
  EXPECT_EQ(target.Pixel(30, 25), BoardColour(0, 0));
  EXPECT_EQ(target.Pixel(39, 29), BoardColour(9, 4));
}

TEST_F(BoardDrawingTest, SelectedTileShowsItsRimPlateCornerAndSymbol) {
  const struct {
    bool noPartner;
    int rim;
    TPoint plate;
    int corner;
  } cases[] = {{false, 2, {7, 9}, 2}, {true, 3, {8, 9}, 3}};
  for (const auto& c : cases) {
    // The second slot stays 0, meaning no tile, so tile 1 is the only one selected.
    Game.Selection = {1, 0};
    Game.NoPartner = c.noPartner;
    const TBitmap32 b = FullDraw();
    EXPECT_EQ(Rim(b), FrameColour(c.rim)) << c.noPartner;
    EXPECT_EQ(PlatePixel(b, Face(0, 0)), PlateColour(c.plate)) << c.noPartner;
    EXPECT_EQ(SymbolPixel(b, Face(0, 0)), SymbolColour(1)) << c.noPartner;
    EXPECT_EQ(CornerPixel(b), CornerColour(c.corner)) << c.noPartner;
  }
}

TEST_F(BoardDrawingTest, OrdinaryTileShowsOrdinaryRimFaceAndCorner) {
  const TBitmap32 b = FullDraw();
  EXPECT_EQ(Rim(b), FrameColour(4));
  EXPECT_EQ(PlatePixel(b, Face(0, 0)), FaceColour(1));
  // An ordinary tile gets its face as one picture, so the symbol dot has the face colour as well.
  // Marked tiles get a plate and a separate symbol instead, which is why other tests expect
  // SymbolColour at this spot.
  EXPECT_EQ(SymbolPixel(b, Face(0, 0)), FaceColour(1));
  EXPECT_EQ(CornerPixel(b), CornerColour(0));
  // Inside the rim and below the face the body shows.
  EXPECT_EQ(At(b, Face(0, 0), 1, FaceH + 1), FrameColour(0));
}

TEST_F(BoardDrawingTest, HintedTilePulsesUnlessAnimationsAreOff) {
  // The pulse runs from the plain look at 0 ms to the full hint look at 550 ms, and at 200 ms the
  // hint colours lie over the plain ones with opacity 138. With fewer animations the rim and plate
  // still pulse but the corner stays at its hint colour. With no animations everything shows the
  // hint colour from the start.
  const TColor32 plain = PlateColour(6, 4), hint = PlateColour(6, 9);
  const struct {
    bool noAnim, fewer;
    std::uint32_t t;
    TColor32 rim, plate, corner;
  } cases[] = {
      {false, false, 0, FrameColour(4), plain, CornerColour(0)},
      {false, false, 550, FrameColour(1), hint, CornerColour(1)},
      {false, false, 200, BlendPixel(FrameColour(1), FrameColour(4), 138),
       BlendPixel(hint, plain, 138), BlendPixel(CornerColour(1), CornerColour(0), 138)},
      {false, true, 0, FrameColour(4), plain, CornerColour(1)},
      {false, true, 550, FrameColour(1), hint, CornerColour(1)},
      {true, true, 0, FrameColour(1), hint, CornerColour(1)},
  };
  for (const auto& c : cases) {
    Game.Hint = {1, 2};
    Game.NoAnimations = c.noAnim;
    Game.FewerAnimations = c.fewer;
    // t is the age of the hint, so the start time is moved back and the clock is left alone.
    Game.HintShownAt = Game.GameClock - c.t;
    const TBitmap32 b = FullDraw();
    EXPECT_EQ(Rim(b), c.rim) << c.noAnim << c.fewer << " " << c.t;
    EXPECT_EQ(PlatePixel(b, Face(0, 0)), c.plate) << c.noAnim << c.fewer << " " << c.t;
    EXPECT_EQ(SymbolPixel(b, Face(0, 0)), SymbolColour(1)) << c.noAnim << c.fewer << " " << c.t;
    EXPECT_EQ(CornerPixel(b), c.corner) << c.noAnim << c.fewer << " " << c.t;
  }
}

TEST_F(BoardDrawingTest, TilesThatCannotBePlayedShowTheirDimmedFaces) {
  // Tile 6 (face 6) is neither free nor has it a partner; tile 5 (face 5) is both.
  const struct {
    bool free, playable;
    TColor32 six, five;
  } cases[] = {
      {false, false, FaceColour(6), FaceColour(5)},
      {false, true, PlateColour(5, 5), FaceColour(5)},
      {true, false, PlateColour(5, 5), FaceColour(5)},
  };
  for (const auto& c : cases) {
    // Either option alone is enough to dim tile 6. Tile 5 keeps its face under both, being free
    // and having tile 7 as its partner.
    Game.ShowFreeTiles = c.free;
    Game.ShowPlayableTiles = c.playable;
    const TBitmap32 b = FullDraw();
    EXPECT_EQ(PlatePixel(b, Face(2, 8)), c.six) << c.free << c.playable;
    EXPECT_EQ(PlatePixel(b, Face(0, 8)), c.five) << c.free << c.playable;
  }
}

// Under hidden faces a plate one layer below the top keeps 234 of 256 of its brightness.
TColor32 OneLayerDown(TColor32 c) {
  // The product is computed as int, so it cannot overflow a byte before the shift, and the shift
  // drops the fraction: 100 * 234 = 23400, which gives 91. Alpha is passed on unchanged.
  auto keep = [](std::uint8_t v) { return static_cast<std::uint8_t>(v * 234 >> 8); };
  return Color32(keep(RedOf(c)), keep(GreenOf(c)), keep(BlueOf(c)), AlphaOf(c));
}

TEST_F(BoardDrawingTest, HiddenFacesShowOnlyPlatesAndTheSymbolsOfMarkedTiles) {
  Game.HiddenFaces = true;
  Game.NoAnimations = Game.FewerAnimations = true;
  // Tiles 5 and 6 lie a layer below the top one.
  const TColor32 plain = OneLayerDown(PlateColour(6, 4)),
                 freePlate = OneLayerDown(PlateColour(7, 4));
  const struct {
    bool free, playable;
    TColor32 five, six;
  } cases[] = {{false, false, plain, plain},
               {true, false, freePlate, plain},
               {false, true, freePlate, plain}};
  for (const auto& c : cases) {
    Game.ShowFreeTiles = c.free;
    Game.ShowPlayableTiles = c.playable;
    // Tiles 3 and 1 are marked so that their symbols must show despite the hidden faces. Those
    // symbols are expected at full brightness although both tiles lie on the lower layer.
    Game.Selection = {3, 0};
    Game.Hint = {1, 2};
    const TBitmap32 b = FullDraw();
    EXPECT_EQ(PlatePixel(b, Face(0, 8)), c.five) << c.free << c.playable;
    // The same colour as the plate pixel means that no symbol was drawn.
    EXPECT_EQ(SymbolPixel(b, Face(0, 8)), c.five) << c.free << c.playable;
    EXPECT_EQ(PlatePixel(b, Face(2, 8)), c.six) << c.free << c.playable;
    EXPECT_EQ(SymbolPixel(b, Face(6, 0)), SymbolColour(2)) << "selected";
    EXPECT_EQ(SymbolPixel(b, Face(0, 0)), SymbolColour(1)) << "hinted";
    // Tile 10 on the top layer is free but has no partner.
    EXPECT_EQ(PlatePixel(b, Face(21, 12, 1)), c.free ? PlateColour(7, 4) : PlateColour(6, 4))
        << "the top layer as it is";
  }
}

// Starts each test with tiles 3 and 4 gone and recorded as the latest move, the state a match
// leaves behind. How far the fade has come is up to each test, which sets SettleAt to the clock
// minus an age.
class BoardDrawingRemovalTest : public BoardDrawingTest {
 protected:
  // Tiles 3 and 4 are the last pair taken, sliding left and right.
  void SetUp() override {
    BoardDrawingTest::SetUp();
    RemoveTile(3);
    RemoveTile(4);
    // Moves are counted from 1, so the first move is stored at index 1 of both history arrays.
    Game.MoveCount = 1;
    Game.HistFirst[1] = 3;
    Game.HistSecond[1] = 4;
    Game.RemovedPair = {3, 4};
    Game.ExitDir = {-1, 1};
  }
  // A faded face pixel over its faded body over the board.
  static TColor32 Faded(TColor32 face, TPoint at, std::uint8_t opacity) {
    // The body is blended over the board first and the face over that result, both with the same
    // opacity. The position must include the slide, because the tile moves while the board picture
    // beneath it stays still.
    return BlendPixel(face, BlendPixel(FrameColour(0), BoardColour(at.X, at.Y), opacity), opacity);
  }
};

TEST_F(BoardDrawingRemovalTest, RemovedPairFadesAndSlidesAside) {
  // Far enough left, tile 3 would slide under tile 1; only tile 4 is looked at then.
  const struct {
    bool fewer;
    std::uint32_t e;
    int slide;
    std::uint8_t opacity;
    bool left;
  } cases[] = {{false, 100, 10, 155, true}, {true, 100, 0, 155, true},
               {false, 0, 0, 255, true},    {false, 59, 5, 196, true},
               {false, 150, 15, 105, true}, {false, 255, 25, 0, false}};
  for (const auto& c : cases) {
    Game.FewerAnimations = c.fewer;
    Game.SettleAt = Game.GameClock - c.e;
    // Cleared before each draw, so that the check below proves this draw set it.
    Drawing.RemovalDrawn = false;
    const TBitmap32 b = FullDraw();
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(Drawing.RemovalSlide, (TPair<std::int16_t>{static_cast<std::int16_t>(-c.slide),
                                                         static_cast<std::int16_t>(c.slide)}))
        << c.e;
    EXPECT_TRUE(Drawing.RemovalDrawn) << c.e;
    // 6 and 10 are the columns where tiles 3 and 4 stood. The left one moves by minus the slide,
    // the right one by plus the slide.
    for (const auto& [x, dx] : {std::pair{6, -c.slide}, std::pair{10, c.slide}}) {
      if (x == 6 && !c.left) continue;
      const TPoint p{Face(x, 0).X + dx + 1, Face(x, 0).Y + 1};
      EXPECT_EQ(b.Pixel(p.X, p.Y), Faded(FaceColour(2), p, c.opacity)) << c.e << " tile at " << x;
    }
  }
}

TEST_F(BoardDrawingRemovalTest, FadeEndsAfter255MillisecondsAndHiddenFacesStayHidden) {
  const TPoint p{Face(6, 0).X + 1, Face(6, 0).Y + 1};
  // One millisecond past the last age at which the pair is still drawn, so the bare board must
  // show.
  Game.SettleAt = Game.GameClock - 256;
  TBitmap32 b = FullDraw();
  EXPECT_FALSE(Drawing.RemovalDrawn);
  EXPECT_EQ(b.Pixel(p.X, p.Y), BoardColour(p.X, p.Y));

  Game.HiddenFaces = true;
  // Without the slide the tile fades in place, so p still lies on it. At 100 ms the opacity is
  // 155, and the hidden plate is expected without the darkening that standing tiles of this layer
  // get.
  Game.FewerAnimations = true;
  Game.SettleAt = Game.GameClock - 100;
  b = FullDraw();
  EXPECT_EQ(b.Pixel(p.X, p.Y), Faded(PlateColour(6, 4), p, 155));
}

TEST_F(BoardDrawingTest, HoverHighlightFadesInToItsCeilingAndOutAgain) {
  const struct {
    bool fewer;
    std::uint32_t age;
    // The expected values fit three quarters of a step per millisecond: 100 ms gives 75, 2 ms
    // gives 1.5 rounded to 2, and 1000 ms stops at the ceiling of 250. With fewer animations the
    // highlight has full opacity at once.
    std::uint8_t opacity;
  } fadeIn[] = {{false, 1000, 250}, {false, 100, 75}, {false, 2, 2}, {true, 0, 255}};
  for (const auto& c : fadeIn) {
    Game.FewerAnimations = c.fewer;
    Game.HoverTile = 5;
    Game.HoverChangedAt = Game.GameClock - c.age;
    EXPECT_EQ(PlatePixel(FullDraw(), Face(0, 8)),
              BlendPixel(HoverColour(0), FaceColour(5), c.opacity))
        << c.age;
  }
  Game.FewerAnimations = false;
  Game.HoverTile = 7;
  Game.PrevHoverTile = 5;
  Game.HoverChangedAt = Game.GameClock - 100;
  // The fade-out starts from the ceiling: 250 - 75 = 175 after 100 ms. PrevHoverTile must survive
  // until the fade is over, since it names the tile still fading.
  EXPECT_EQ(PlatePixel(FullDraw(), Face(0, 8)), BlendPixel(HoverColour(0), FaceColour(5), 175));
  EXPECT_EQ(Game.PrevHoverTile, 5);
  // At 400 ms the fall would be 300, more than 250, so nothing is left. The draw itself then
  // resets PrevHoverTile.
  Game.HoverChangedAt = Game.GameClock - 400;
  EXPECT_EQ(PlatePixel(FullDraw(), Face(0, 8)), FaceColour(5));
  EXPECT_EQ(Game.PrevHoverTile, 0) << "the fade-out is over";

  // The last hover change is still 400 ms old, long enough for a full highlight, so a plain face
  // here can only come from the switch.
  HoverHighlight = false;
  Game.HoverTile = 5;
  EXPECT_EQ(PlatePixel(FullDraw(), Face(0, 8)), FaceColour(5));
}

TEST_F(BoardDrawingTest, HoveredTileThatCannotBePlayedTakesTheSecondHighlight) {
  // Tile 10 is free but its face has no partner; tile 6 is not free.
  const struct {
    bool playable;
    std::uint16_t tile;
    TPoint at;
    int cell;
  } cases[] = {{true, 10, Face(21, 12, 1), 1},
               {true, 5, Face(0, 8), 0},
               {false, 10, Face(21, 12, 1), 0},
               {false, 6, Face(2, 8), 1}};
  // Gives the highlight full opacity, so the pixel is the pure highlight colour whatever face lies
  // below.
  Game.FewerAnimations = true;
  for (const auto& c : cases) {
    // With playable tiles shown, a tile needs a partner as well as being free, so tile 10 takes
    // cell 1. Without that option being free is enough and tile 10 takes cell 0, while tile 6
    // takes cell 1 because it is blocked.
    Game.ShowPlayableTiles = c.playable;
    Game.HoverTile = c.tile;
    EXPECT_EQ(PlatePixel(FullDraw(), c.at), HoverColour(c.cell)) << c.tile << " " << c.playable;
  }
}

TEST_F(BoardDrawingTest, ConcealedBoardShowsOnePlateAndNoMarks) {
  // Selection, hint and hover are set only to show that the concealed draw ignores them.
  Game.Selection = {1, 0};
  Game.Hint = {3, 4};
  Game.HoverTile = 5;
  Game.FewerAnimations = true;
  TBitmap32 b(kBoardW, kBoardH);
  DrawBoardConcealed(b, 0, 0, 6, 4);
  EXPECT_EQ(Rim(b), FrameColour(4));
  EXPECT_EQ(CornerPixel(b), CornerColour(0));
  // The list includes a tile of the top layer and four of the lower one: all must have the same
  // plate colour, without darkening by layer.
  for (const TPoint face : {Face(0, 0), Face(6, 0), Face(0, 8), Face(2, 8), Face(21, 12, 1)}) {
    EXPECT_EQ(PlatePixel(b, face), PlateColour(6, 4));
    EXPECT_EQ(SymbolPixel(b, face), PlateColour(6, 4));
  }
  RemoveTile(3);
  Game.MoveCount = 1;
  Game.HistFirst[1] = 3;
  // After 10 ms an ordinary draw would still show the fading tile. The bitmap is also reused
  // without clearing, so the board must be painted over the tile drawn there before.
  Game.SettleAt = Game.GameClock - 10;
  DrawBoardConcealed(b, 0, 0, 6, 4);
  const TPoint p{Face(6, 0).X + 1, Face(6, 0).Y + 1};
  EXPECT_EQ(b.Pixel(p.X, p.Y), BoardColour(p.X, p.Y)) << "a removed tile is not drawn";
}

TEST_F(BoardDrawingTest, TilesAtTheGridsLastColumnAndRowDraw) {
  // The board picture and the target are enlarged because these tiles lie beyond the usual board
  // size.
  BoardImage->SetSize(400, 300);
  TBitmap32 b(400, 300);
  Place({{31, 17, 0, 1}, {29, 16, 0, 1}});
  EXPECT_NO_THROW(DrawBoard(b, 0, 0));
  EXPECT_EQ(PlatePixel(b, Face(31, 17)), FaceColour(1));
  // A tile reaching the grid's last cells: its corner test looks beyond the grid.
  Place({{32, 18, 0, 1}}, false);
  Game.Tiles[1].Visible = Game.Tiles[1].SideExposed = 1;
  EXPECT_NO_THROW(DrawBoard(b, 0, 0));
  EXPECT_EQ(PlatePixel(b, Face(32, 18)), FaceColour(1));
  EXPECT_NO_THROW(DrawBoardConcealed(b, 0, 0, 6, 4));
}

// Keeps a scene bitmap up to date through partial redraws and compares it with a fresh full draw.
// SetUp draws the whole scene once, as RedrawChangedTiles only repaints what changed and needs a
// correct picture to start from.
class BoardDrawingRedrawTest : public BoardDrawingTest {
 protected:
  void SetUp() override {
    BoardDrawingTest::SetUp();
    BoardImage->SetSize(kSceneWidth, kSceneHeight);
    BoardImage->Clear(Color32(40, 50, 60));
    DrawSceneBoard();
  }
  // One play frame, ms after the last: the hit test's result, then the redraw.
  void Frame(std::uint16_t hover, std::uint32_t ms = 16) {
    // The clock advances first, so a hover change is stamped with the time of this frame. The
    // stamp is set only when the tile differs; otherwise a resting pointer would restart the fade
    // in each frame.
    Game.GameClock += ms;
    if (hover != Game.HoverTile) {
      // Must be saved before HoverTile is overwritten, or the tile the pointer left would not fade
      // out.
      Game.PrevHoverTile = Game.HoverTile;
      Game.HoverTile = hover;
      Game.HoverChangedAt = Game.GameClock;
    }
    RedrawChangedTiles();
  }
  ::testing::AssertionResult SceneIsCurrent() {
    // Drawn at the same clock value as the last frame, so both pictures hold the same stage of
    // each fade.
    TBitmap32 full(kSceneWidth, kSceneHeight);
    DrawBoard(full, 0, 0);
    return SameRegion(SceneBitmap, full, 0, 0);
  }
};

TEST_F(BoardDrawingRedrawTest, ChangedTilesKeepTheSceneEqualToAFullDraw) {
  // Without animations each change reaches its final look in one frame, so one redraw per step is
  // enough.
  Game.NoAnimations = Game.FewerAnimations = true;
  const struct {
    const char* what;
    void (*change)();
    std::uint16_t hover;
  } steps[] = {
      {"select",
       [] {
         Game.Selection = {1, 0};
       },
       1},
      {"hover another", [] {}, 3},
      {"deselect",
       [] {
         // The old selection is kept in PrevSelection so that the redraw can find the tile that
         // lost its mark. The hint is cleared in the same way through PrevHint.
         Game.PrevSelection = 1, Game.Selection = {0, 0};
       },
       3},
      {"hint",
       [] {
         Game.Hint = {3, 4};
       },
       0},
      {"hint gone",
       [] {
         Game.PrevHint = Game.Hint, Game.Hint = {0, 0};
       },
       7},
      {"hover off", [] {}, 0},
  };
  // The steps build on each other, so their order matters: deselecting needs the selection made
  // two steps earlier.
  for (const auto& s : steps) {
    s.change();
    Frame(s.hover);
    EXPECT_TRUE(SceneIsCurrent()) << s.what;
  }
  // The redraw has to clear both fields once it has repainted their tiles.
  EXPECT_EQ(Game.PrevSelection, 0);
  EXPECT_EQ(Game.PrevHint, (TPair<std::uint16_t>{0, 0}));
}

TEST_F(BoardDrawingRedrawTest, HoverFadesAreRedrawnUntilTheyEnd) {
  // Repeated numbers let a fade go on, and a new number starts the next one. The second 7 comes
  // 120 ms after the change, when tile 5 is still fading out.
  for (const std::uint16_t hover : {5, 5, 7, 7, 7, 0}) {
    Frame(hover, 120);
    EXPECT_TRUE(SceneIsCurrent()) << "hover " << hover;
  }
  // Leaving tile 7 starts its fade-out at the end of the loop above. These frames add 480 ms,
  // enough to finish it and to leave no hover redraw pending.
  for (int n = 0; n < 4; ++n) Frame(0, 120);
  EXPECT_TRUE(SceneIsCurrent());
  EXPECT_EQ(Game.PrevHoverTile, 0);
  EXPECT_EQ(Drawing.HoverRedraw, 0);
  EXPECT_EQ(Drawing.FadingHoverRedraw, 0);
}

TEST_F(BoardDrawingRedrawTest, RemovedPairIsRedrawnWhileItFadesAndWipedAfter) {
  for (const bool fewer : {true, false}) {
    Place({{0, 0, 0, 1}, {6, 0, 0, 1}, {0, 4, 0, 2}, {4, 4, 0, 2}, {12, 4, 0, 3}, {16, 4, 0, 3}});
    DrawSceneBoard();
    Game.FewerAnimations = fewer;
    // Puts the pointer on tile 2, as if the pair were completed by a click there.
    Frame(2);
    Game.Selection = {1, 2};
    TryMatch();
    // Shows that the match really took place; without a removal the frames below would test
    // nothing.
    ASSERT_EQ(Game.Tiles[1].Face, -1);
    // The pointer now lies over no tile.
    for (int n = 0; n < 20; ++n) {
      Frame(0, 15);
      // From the second frame on the whole pair is redrawn in every frame.
      if (fewer && n > 0) {
        EXPECT_TRUE(SceneIsCurrent()) << "frame " << n;
      }
    }
    EXPECT_FALSE(Drawing.RemovalDrawn);
    EXPECT_TRUE(SceneIsCurrent()) << "fewer animations " << fewer;
  }
}

TEST_F(BoardDrawingRedrawTest, PairRemovedWhileTheLastOneFadesLeavesNothingOfIt) {
  Place({{0, 0, 0, 1}, {6, 0, 0, 1}, {0, 4, 0, 2}, {6, 4, 0, 2}, {12, 4, 0, 3}, {16, 4, 0, 3}});
  DrawSceneBoard();
  // Each pair is taken by a click on its second tile, 100 ms after the one before.
  for (const std::uint16_t first : {1, 3}) {
    // first + 1 is an int, and the braces below would reject narrowing it to 16 bits without the
    // cast.
    const auto second = static_cast<std::uint16_t>(first + 1);
    Frame(second, 25);
    Game.Selection = {first, second};
    TryMatch();
    // These three frames and the one before the next match add up to 100 ms, so the second pair
    // goes while the first is still fading.
    for (int n = 0; n < 3; ++n) Frame(0, 25);
  }
  for (int n = 0; n < 12; ++n) Frame(0, 25);
  EXPECT_FALSE(Drawing.RemovalDrawn);
  EXPECT_TRUE(SceneIsCurrent());
}

TEST_F(BoardDrawingRedrawTest, SpeedLabelAndChangedFacesAreWiped) {
  // The white box stands in for a label drawn at the stored position, and the second fill spoils
  // part of tile 5. One frame must repair both, the tile because it is listed in ChangedTiles.
  SceneBitmap.FillRect({50, 50, 60, 54}, Color32(255, 255, 255));
  Drawing.SpeedLabelPos = {50, 50};
  SceneBitmap.FillRect({Face(0, 8).X, Face(0, 8).Y, Face(0, 8).X + 8, Face(0, 8).Y + 10}, 0);
  Game.ChangedTiles[0] = 5;
  Game.ChangedCount = 1;
  Frame(0);
  EXPECT_TRUE(SceneIsCurrent());
  // The redraw resets the position and the count, so the next frame does not repeat the work.
  EXPECT_EQ(Drawing.SpeedLabelPos.X, 0);
  EXPECT_EQ(Game.ChangedCount, 0);
}

}  // namespace
