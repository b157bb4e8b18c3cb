// Scenes of the screen modes: the intro's and the reshuffle's opacities, the pause and end
// screens, the speed label and the frame-rate overlay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/drawing_fixture.h"

namespace {

// Runs the scene routines of the screen modes at chosen moments and checks the pixels they leave
// in SceneBitmap. No time is waited for: the tests set GameClock, or the moment an animation
// counts from, and call a single step. Expected colours of a fade come from BlendPixel with the
// opacity worked out for that moment. The routines also change Game, such as the screen mode and
// the start of play, so table rows set these anew or build on the row before. This colour marks
// pixels that nothing has drawn on.
constexpr TColor32 kBackground = Color32(1, 2, 3);

class SceneTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    Game.GameClock = 100000;
    Game.ScreenMode = ModePlaying;
    // Two pairs, all free: every arrangement of their faces leaves moves.
    Place({{0, 0, 0, 1}, {4, 0, 0, 1}, {8, 0, 0, 2}, {12, 0, 0, 2}});
  }
  static TPoint FaceAt(int tile) { return {FacePosition(tile).X + 1, FacePosition(tile).Y + 1}; }
  static TColor32 SceneAt(TPoint p) { return SceneBitmap.Pixel(p.X, p.Y); }
  static TColor32 Glyph(int g) { return GlyphColour(g); }
};

TEST_F(SceneTest, IntroCoversTheNewBoardThenFadesTheBoardPictureOut) {
  // Prepares the new board without showing it: the tile's place still has the bare board picture,
  // while the indicators are drawn already.
  PrepareNewBoardScene();
  const TPoint tile = FaceAt(1);
  EXPECT_EQ(SceneAt(tile), BoardColour(tile.X, tile.Y)) << "the bare board picture first";
  // No limit: the infinity sign in the middle cell.
  EXPECT_EQ(SceneAt({IndicatorPos[2].X + 1, IndicatorPos[2].Y + 1}), IndicatorColour(2));
  EXPECT_EQ(SceneAt({LevelPos.X + 1, LevelPos.Y + 1}), IndicatorColour(3));
  // The colour the fade has to end on, taken from a separate full drawing. The assertion makes
  // sure a face lies there; on a bare spot both ends of the fade would look alike and the checks
  // below would prove nothing.
  const TColor32 newBoard = FullDraw().Pixel(tile.X, tile.Y);
  ASSERT_EQ(newBoard, FaceColour(1));

  // The cover stays whole for 150 ms and then loses 1 every 3 ms: at 453 ms it is 255 - 303 / 3 =
  // 154 and at 915 ms 0. Play begins one step later, at 918 ms.
  const struct {
    std::uint32_t ms;
    std::uint8_t dim;
    std::uint8_t mode;
  } frames[] = {{0, 255, ModeNewBoard},   {150, 255, ModeNewBoard}, {153, 254, ModeNewBoard},
                {453, 154, ModeNewBoard}, {915, 0, ModeNewBoard},   {918, 0, ModePlaying}};
  const std::uint32_t start = Game.GameClock;
  for (const auto& f : frames) {
    // Reset for each row, because the step itself ends the intro. Score is spoilt on purpose, so
    // that the 1000 below shows the step setting it.
    Game.ScreenMode = ModeNewBoard;
    Game.AnimStartedAt = start;
    Game.GameClock = start + f.ms;
    Game.Score = 5;
    IntroStep();
    EXPECT_EQ(SceneAt(tile), BlendPixel(BoardColour(tile.X, tile.Y), newBoard, f.dim)) << f.ms;
    EXPECT_EQ(Game.ScreenMode, f.mode) << f.ms;
    EXPECT_EQ(Game.GameStartedAt, Game.GameClock) << "the clock starts when the intro ends";
    EXPECT_EQ(Game.Score, 1000) << f.ms;
  }
}

TEST_F(SceneTest, ReshuffleFadesTheCoverInAndOutAndRedistributesOnce) {
  int redistributed = 0;
  // Counts the calls and still does the real work. The lambda refers to a local counter, so it
  // must not be called after the test has returned.
  Hooks.RedrawBoard = [&] {
    ++redistributed;
    RedrawReshuffledBoard();
  };
  DrawSceneBoard();
  const TPoint tile = FaceAt(1);
  const TColor32 plain = PlateColour(6, 4), oldFace = FaceColour(1);
  RequestReshuffle(ReshuffleRequest::Automatic);
  ASSERT_EQ(Game.ScreenMode, ModeReshuffling);
  EXPECT_EQ(SceneAt({ViewSlotA.X + 1, ViewSlotA.Y + 1}), plain);
  EXPECT_EQ(SceneAt({ViewSlotB.X + 1, ViewSlotB.Y + 1}), plain);
  const std::uint32_t start = Game.AnimStartedAt;
  // Kept from before the steps, because the end of the transition moves GameStartedAt.
  const std::uint32_t startedAt = Game.GameStartedAt;

  // The cover's opacity is the elapsed time up to 255 and then 511 minus it, so 300 ms gives 211.
  // The faces are redistributed at 256 ms, while the cover hides them fully, and later frames must
  // not do it again.
  const struct {
    std::uint32_t b;
    std::uint8_t cover;
    int redistributions;
  } frames[] = {{0, 0, 0}, {100, 100, 0}, {255, 255, 0}, {256, 255, 1}, {300, 211, 1}, {511, 0, 1}};
  for (const auto& f : frames) {
    Game.GameClock = start + f.b;
    ReshuffleStep();
    // The new face depends on the redistribution, so it is read from the tile after the step
    // instead of standing in the table.
    const TColor32 under = f.b < 256 ? oldFace : FaceColour(Game.Tiles[1].Face);
    EXPECT_EQ(SceneAt(tile), BlendPixel(plain, under, f.cover)) << f.b;
    EXPECT_EQ(redistributed, f.redistributions) << f.b;
    EXPECT_EQ(Game.ScreenMode, ModeReshuffling) << f.b;
  }
  Game.GameClock = start + 530;
  ReshuffleStep();
  EXPECT_EQ(Game.ScreenMode, ModePlaying);
  EXPECT_EQ(SceneAt(tile), FaceColour(Game.Tiles[1].Face));
  EXPECT_EQ(Game.GameStartedAt, startedAt + 530) << "the transition is not playing time";
  EXPECT_EQ(redistributed, 1);
}

TEST_F(SceneTest, PauseScreenConcealsTheBoardAndShowsTheWordsUnlessTheMenuCoversIt) {
  const TPoint tile = FaceAt(1);
  // The words are sampled from x = 82 to 117 and the line runs from 88 to 111, so both are centred
  // on x = 100. The second word begins at 82 + 20, right behind the first.
  const TPoint first{82, 72}, second{102, 71}, line{88, 89};
  for (const bool noAnimations : {false, true}) {
    Game.NoAnimations = noAnimations;
    SceneBitmap.Clear(kBackground);
    DrawPauseScreen(false);
    EXPECT_EQ(SceneAt(tile), PlateColour(6, 4));
    EXPECT_EQ(SceneAt(first), Glyph(GlyphFirst));
    EXPECT_EQ(SceneAt({first.X + 19, first.Y + 5}), Glyph(GlyphFirst));
    EXPECT_EQ(SceneAt(second), Glyph(GlyphPause));
    EXPECT_EQ(SceneAt({second.X + 15, second.Y + 7}), Glyph(GlyphPause));
    // Without animations the line is drawn in full at once. Otherwise it is left to PauseLineStep,
    // and the board still shows here.
    EXPECT_EQ(SceneAt(line), noAnimations ? Glyph(GlyphPauseLine) : BoardColour(line.X, line.Y));
    EXPECT_EQ(SceneAt({1, 1}), kBackground) << "outside the play area";
    EXPECT_EQ(Scratch->PixelBytes(), 0u) << "no play area's worth of work pixels is kept";
  }
  SceneBitmap.Clear(kBackground);
  DrawPauseScreen(true);
  // Under the menu the board picture is blended over the whole scene, which is why the pixel
  // outside the play area changes here too, unlike above.
  EXPECT_EQ(SceneAt(tile),
            BlendPixel(BoardColour(tile.X, tile.Y), PlateColour(6, 4), MenuDimAlpha));
  EXPECT_EQ(SceneAt(first), BoardColour(first.X, first.Y)) << "no words under the menu";
  EXPECT_EQ(SceneAt({1, 1}), BlendPixel(BoardColour(1, 1), kBackground, MenuDimAlpha));
}

TEST_F(SceneTest, PauseLinePulsesFromThePauseTime) {
  const TPoint line{88, 89};
  const TColor32 board = BoardColour(line.X, line.Y);
  const struct {
    std::uint32_t ms;
    std::uint8_t opacity;
  } frames[] = {{0, 0}, {215, 0}, {216, 98}, {275, 98}, {864, 255}};  // in steps of 216 ms
  for (const auto& f : frames) {
    // Moving the pause time back has the effect of letting f.ms pass. A look lasts 216 ms, so 215
    // still has opacity 0 and 275 the 98 that began at 216; 864 ms is the fourth step and fully
    // opaque.
    Game.PausedAt = Game.GameClock - f.ms;
    PauseLineStep();
    EXPECT_EQ(SceneAt(line), BlendPixel(Glyph(GlyphPauseLine), board, f.opacity)) << f.ms;
    EXPECT_EQ(SceneAt({line.X + 23, line.Y + 2}),
              BlendPixel(Glyph(GlyphPauseLine), BoardColour(line.X + 23, line.Y + 2), f.opacity));
  }
  EXPECT_EQ(SceneAt({line.X + 24, line.Y}), kBackground) << "nothing beside the line";
}

// Each look of the pulse is drawn once; a board changed under the line shows at once, whether
// the pause screen was drawn anew or something else drew over the line.
TEST_F(SceneTest, PauseLineLooksAreKeptWhileTheBoardUnderThemStays) {
  const TPoint line{88, 89};
  const TColor32 glyph = Glyph(GlyphPauseLine);
  const auto step = [&](std::uint32_t ms) {
    Game.PausedAt = Game.GameClock - ms;
    PauseLineStep();
    return SceneAt(line);
  };
  DrawPauseScreen(false);
  // Sixteen steps over two rounds of 1728 ms need just five looks, because the pulse falls through
  // the same opacities by which it rose.
  for (std::uint32_t ms = 0; ms < 2 * 1728; ms += 216)
    EXPECT_EQ(step(ms), BlendPixel(glyph, BoardColour(line.X, line.Y), PulseOpacity(ms))) << ms;
  EXPECT_EQ(PulseLooks.Looks.size(), 5u) << "0, 98, 180, 236 and 255";

  const struct {
    const char* What;
    bool Redrawn;  // the pause screen drawn anew after the change
  } cases[] = {{"the pause screen drawn anew", true}, {"the line drawn over", false}};
  TColor32 board = Color32(200, 10, 10);
  for (const auto& c : cases) {
    // Flips the colour bits and leaves alpha alone, so the board differs from the kept looks in
    // both cases: (200, 10, 10) becomes (55, 245, 245) and then turns back.
    board ^= 0x00FFFFFFu;
    BoardImage->SetPixel(line.X, line.Y, board);
    if (c.Redrawn) {
      DrawPauseScreen(false);
    } else {
      // The pause screen is not drawn again in this case, so the step has to find out by itself
      // that the line was drawn over.
      SceneBitmap.SetPixel(line.X, line.Y, kBackground);
    }
    EXPECT_EQ(step(864), BlendPixel(glyph, board, 255)) << c.What;
    // This opacity was kept from before the change as well, so all looks have to be renewed and
    // not just the first one asked for.
    EXPECT_EQ(step(216), BlendPixel(glyph, board, 98)) << c.What;
  }
}

TEST_F(SceneTest, EndScreenShowsLostOrSolvedAndTheRecordLine) {
  const struct {
    bool lost, noAnim, record;
    TPoint first, word;
    int glyph;
    bool line;
  } cases[] = {{true, false, false, {84, 71}, {104, 71}, GlyphLost, false},
               {false, false, true, {83, 72}, {103, 72}, GlyphSolved, false},
               {false, true, true, {83, 72}, {103, 72}, GlyphSolved, true},
               {false, true, false, {83, 72}, {103, 72}, GlyphSolved, false}};
  const TPoint record{85, 84};
  // The record line appears at once when there is a record and animations are off. With animations
  // it is left to NewRecordStep, which is why the second row expects the bare board.
  for (const auto& c : cases) {
    SceneBitmap.Clear(kBackground);
    Game.NoAnimations = c.noAnim;
    Game.NewRecord = c.record;
    DrawEndScreen(c.lost);
    EXPECT_EQ(SceneAt({c.first.X, 72}), Glyph(GlyphFirst)) << c.lost;
    EXPECT_EQ(SceneAt(c.word), Glyph(c.glyph)) << c.lost;
    EXPECT_EQ(SceneAt({c.word.X - 1, c.word.Y + 1}), Glyph(GlyphFirst)) << "the pair is one block";
    EXPECT_EQ(SceneAt(record), c.line ? Glyph(GlyphNewRecord) : BoardColour(record.X, record.Y));
    EXPECT_EQ(SceneAt(FaceAt(3)), PlateColour(6, 4));
  }
  // The record line pulses like the pause line and also counts from PausedAt, so 864 ms shows it
  // fully opaque.
  Game.PausedAt = Game.GameClock - 864;
  NewRecordStep();
  EXPECT_EQ(SceneAt(record), Glyph(GlyphNewRecord));
  DrawEndPrompt();
  EXPECT_EQ(SceneAt({86, 93}), Glyph(GlyphContinue));
  EXPECT_EQ(SceneAt({86 + 27, 96}), Glyph(GlyphContinue));
}

// A lost game says why, on the line where a record would stand: the time bar ran empty in a
// timed game, or no pair was left; a board whose layout has no such lines shows none.
TEST_F(SceneTest, LostEndScreenNamesWhyTheGameWasLost) {
  // Stand-ins with glyphs of their own colours.
  TimeUpLineRect = NewRecordRect;
  NoPairLineRect = PauseLineRect;
  const struct {
    const char* name;
    std::uint8_t bonus;        // not 0 in a timed game
    std::uint32_t timeLeftMs;  // at the end, which was 5 s ago
    bool boardHasReasons;
    int glyph;  // -1: the board itself
  } cases[] = {{"time ran out", 5, 1100, true, GlyphNewRecord},
               {"no pair with time left", 5, 60000, true, GlyphPauseLine},
               {"no pair, the clock run on past the deadline since", 5, 3000, true, GlyphPauseLine},
               {"no pair untimed", 0, 0, true, GlyphPauseLine},
               {"a board without the lines", 5, 0, false, -1}};
  // The reason is judged by the moment the game ended. In the third row the deadline is 3000 ms
  // after an end that was 5000 ms ago, so it has passed by now, and comparing it with GameClock
  // would wrongly blame the time. 1100 ms left still counts as an empty bar, and an untimed game's
  // deadline must not count at all.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SceneBitmap.Clear(kBackground);
    Game.BonusNormal = c.bonus;
    Game.GameEndedAt = Game.GameClock - 5000;
    Game.Deadline = Game.GameEndedAt + c.timeLeftMs;
    // The rectangles are not set again for later rows, so the row without lines has to come last.
    if (!c.boardHasReasons) TimeUpLineRect = NoPairLineRect = TRect{};
    DrawEndScreen(true);
    const TRect& line = c.glyph == GlyphNewRecord ? NewRecordRect : PauseLineRect;
    // The middle of the line: centred on the board, then two heights of the solved word further
    // down, although the word shown here is the lost one.
    const TPoint centre{BoardImage->Width() / 2, (BoardImage->Height() - line.Height()) / 2 +
                                                     2 * SolvedWordRect.Height() +
                                                     line.Height() / 2};
    EXPECT_EQ(SceneAt(centre), c.glyph < 0 ? BoardColour(centre.X, centre.Y) : Glyph(c.glyph));
  }
}

TEST_F(SceneTest, GameEndDrawsTheEndScreenAndPlainTileViews) {
  Game.HoverTile = 2;
  DrawTileViews();
  ASSERT_EQ(SceneAt({ViewSlotA.X + 1, ViewSlotA.Y + 1}), FaceColour(1));
  // Tile 2 is still hovered at this point, so the plate in the slot comes from the game's end and
  // not from the pointer having left.
  EndGame(true);
  EXPECT_EQ(SceneAt({84, 72}), Glyph(GlyphFirst));
  EXPECT_EQ(SceneAt({104, 71}), Glyph(GlyphLost));
  EXPECT_EQ(SceneAt({ViewSlotA.X + 1, ViewSlotA.Y + 1}), PlateColour(6, 4));
}

TEST_F(SceneTest, SpeedLabelRisesFadesAndStaysInsideThePlayArea) {
  SpeedLabelRect = {0, 40, 10, 44};
  GlyphSheet->FillRect(SpeedLabelRect, Glyph(GlyphSpeed));
  // Entries beyond the four placed tiles serve as anchors for the label, the second so far right
  // and so high that the label would leave the play area.
  Game.Tiles[200].X = 20, Game.Tiles[200].Y = 12, Game.Tiles[200].Layer = 0;
  Game.Tiles[201].X = 46, Game.Tiles[201].Y = 0, Game.Tiles[201].Layer = 1;
  const struct {
    std::uint16_t tile;
    bool noAnim, fewer;
    std::uint32_t age;
    TPoint at;
    std::uint8_t o;
  } cases[] = {
      {200, false, false, 300, {85, 48}, 155}, {200, false, true, 300, {85, 68}, 155},
      {200, true, true, 300, {85, 68}, 255},   {200, false, false, 0, {85, 68}, 255},
      {201, true, true, 0, {180, 6}, 255},      // at the right edge of the play area
      {201, false, false, 300, {180, 2}, 155},  // risen to its top
  };
  // After 300 ms the label has risen 20 pixels, from 68 to 48, and lost 300 / 3 = 100 of its
  // opacity, leaving 155. Fewer animations keep the fade but not the rise; no animations stop
  // both. For tile 201 the rise would lead to 6 - 20 = -14 and is held at 2.
  for (const auto& c : cases) {
    SceneBitmap.Clear(kBackground);
    Game.NoAnimations = c.noAnim;
    Game.FewerAnimations = c.fewer;
    Game.SpeedLabelTile = c.tile;
    Game.SpeedShownAt = Game.GameClock - c.age;
    DrawSpeedLabel();
    EXPECT_EQ(Drawing.SpeedLabelPos, c.at) << c.tile << " " << c.age;
    EXPECT_EQ(SceneAt({c.at.X + 9, c.at.Y + 3}), BlendPixel(Glyph(GlyphSpeed), kBackground, c.o));
    EXPECT_EQ(SceneAt({c.at.X + 10, c.at.Y}), kBackground);
  }
  Drawing.SpeedLabelPos = {0, 0};
  // At 1 for every 3 ms the opacity is used up after 765 ms. One later the label is over: its tile
  // is cleared, and the position zeroed above stays, as nothing is placed any more.
  Game.SpeedShownAt = Game.GameClock - 766;
  DrawSpeedLabel();
  EXPECT_EQ(Game.SpeedLabelTile, 0);
  EXPECT_EQ(Drawing.SpeedLabelPos.X, 0);
}

TEST_F(SceneTest, FrameRateOverlayRestoresItsAreaAndWritesTheRate) {
  struct TText {
    int x, y;
    std::string text;
    TColor32 colour;
    bool operator==(const TText&) const = default;
  };
  std::vector<TText> written;
  // Text goes into a list instead of the bitmap, so the overlay's area holds nothing but the
  // restored scene and can be compared whole.
  SceneTextOut = [&](TBitmap32& target, int x, int y, std::string_view text, TColor32 colour) {
    EXPECT_EQ(&target, &SceneBitmap);
    written.push_back({x, y, std::string(text), colour});
  };
  // 1 / 0.0005 is 2000 and is capped at 999; 1 / 0.0010011 is about 998.9 and is rounded up to
  // 999; 1 / 0.3 gives 3.
  const struct {
    double seconds;
    const char* text;
  } cases[] = {{0.0005, "FPS: 999"}, {0.0010011, "FPS: 999"}, {0.02, "FPS: 50"}, {0.3, "FPS: 3"}};
  const TBitmap32 full = FullDraw();
  for (const auto& c : cases) {
    written.clear();
    // Spoils more than the overlay's own 65 x 13 pixels from (1, 2). Inside them the scene must
    // come back, while x = 66, just beside them, must keep the spoilt colour.
    SceneBitmap.FillRect({0, 0, 80, 20}, kBackground);
    DrawFrameRate(true, c.seconds);
    // The black text goes first, one pixel further right and down, so that the green text lies
    // over it and it shows as a shadow.
    EXPECT_EQ(written, (std::vector<TText>{{2, 2, c.text, Color32(0, 0, 0)},
                                           {1, 1, c.text, Color32(0, 255, 0)}}));
    TBitmap32 area(65, 13);
    area.Draw(0, 0, {1, 2, 66, 15}, SceneBitmap);
    EXPECT_TRUE(SameRegion(area, full, 1, 2));
    EXPECT_EQ(SceneAt({66, 2}), kBackground);
  }
  written.clear();
  DrawFrameRate(false, 0.02);
  EXPECT_TRUE(written.empty());
}

}  // namespace
