// The play-screen panel: digit and clock layouts, the time bar's segments, indicators, the level
// cell, the buttons' states, the counters' caches and the tile-view slots.
#include <gtest/gtest.h>

#include <vector>

#include "platform/errors.h"
#include "tests/support/drawing_fixture.h"

namespace {

// Draws parts of the panel into SceneBitmap and checks single pixels against the colours the
// drawing fixture gives to glyphs, cells, buttons and faces. SetUp clears the scene to this
// colour, so a pixel that still has it was not drawn on; that is how a skipped redraw is told from
// a repeated one. Game holds what is to be shown and Panel what was last shown. Both keep their
// values between calls, so later steps of a test start from what the earlier ones left.
constexpr TColor32 kBackground = Color32(1, 2, 3);

// GlyphsOnRow returns these and the tests compare whole vectors, which needs the equality; the
// stream operator below makes a failed comparison print as 7@20.
struct TGlyphRun {
  int Glyph, X;
  bool operator==(const TGlyphRun&) const = default;
};

std::ostream& operator<<(std::ostream& os, const TGlyphRun& r) {
  return os << r.Glyph << "@" << r.X;
}

class PanelTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    SceneBitmap.Clear(kBackground);
    // Start times are set by subtracting from the clock, so it begins well above zero. 100000 ms
    // is enough for the 61 s used below, while the counter test needs 3725 s and raises it.
    Game.GameClock = 100000;
    Game.ScreenMode = ModePlaying;
    // Tiles count from 1 in this order, with 0 for none: tiles 1 and 2 have face 1, 3 and 4 face
    // 2, 5 and 6 face 3.
    Place({{0, 0, 0, 1}, {4, 0, 0, 1}, {8, 0, 0, 2}, {12, 0, 0, 2}, {16, 0, 0, 3}, {20, 0, 0, 3}});
  }

  // The glyphs on row y of the scene from x on, left to right, by their colours.
  static std::vector<TGlyphRun> GlyphsOnRow(int x, int y, int until = 118) {
    // A run starts where the colour differs from the pixel to its left and is one of the twelve
    // glyph colours: digits 0 to 9, 10 for the separator, 11 for the colon. Board pixels match
    // none and add nothing. Two equal digits count as two because the gap resets last: 99 gives
    // 9@20, a gap at 23 and 9@24.
    std::vector<TGlyphRun> runs;
    TColor32 last = kBackground;
    for (int i = x; i < until; ++i) {
      const TColor32 c = SceneBitmap.Pixel(i, y);
      if (c != last && c != kBackground) {
        for (int g = 0; g < 12; ++g)
          if (c == GlyphColour(g)) runs.push_back({g, i});
      }
      last = c;
    }
    return runs;
  }
  static TColor32 SceneAt(TPoint p, int dx = 1, int dy = 1) {
    return SceneBitmap.Pixel(p.X + dx, p.Y + dy);
  }
};

TEST_F(PanelTest, NumbersShowWithoutLeadingZerosAndASeparatorFromFourDigits) {
  // Digit d is 3 + d % 3 wide, the separator 2; one pixel after each digit, two around the
  // separator.
  const struct {
    int value;
    std::vector<TGlyphRun> glyphs;
  } cases[] = {
      {0, {{0, 20}}},
      {7, {{7, 20}}},
      {100, {{1, 20}, {0, 25}, {0, 29}}},
      {1234, {{1, 20}, {10, 27}, {2, 31}, {3, 37}, {4, 41}}},
      {99999, {{9, 20}, {9, 24}, {10, 30}, {9, 34}, {9, 38}, {9, 42}}},
  };
  // Worked through for 1234 from x = 20: the 1 is 4 wide and ends with its gap at 25, two more
  // pixels put the separator at 27, its width of 2 and two more put the 2 at 31, then 5 + 1 and 3
  // + 1 lead to 37 and 41.
  for (const auto& c : cases) {
    SceneBitmap.Clear(kBackground);
    DrawNumber(c.value, 20, 30);
    EXPECT_EQ(GlyphsOnRow(0, 32), c.glyphs) << c.value;
  }
  // 99999 is the largest number; one more is refused with an exception, not cut short.
  EXPECT_THROW(DrawNumber(100000, 20, 30), ERangeError);
}

TEST_F(PanelTest, ClockShowsMinutesAndSecondsAndStopsAt99_59) {
  const struct {
    unsigned seconds;
    std::vector<TGlyphRun> glyphs;
  } cases[] = {
      {0, {{0, 20}, {0, 24}, {11, 29}, {0, 32}, {0, 36}}},
      {3725, {{6, 20}, {2, 24}, {11, 31}, {0, 34}, {5, 38}}},
      {5999, {{9, 20}, {9, 24}, {11, 29}, {5, 32}, {9, 38}}},
      {6000, {{9, 20}, {9, 24}, {11, 29}, {5, 32}, {9, 38}}},
      {65535, {{9, 20}, {9, 24}, {11, 29}, {5, 32}, {9, 38}}},
  };
  // 3725 s are 62 min 5 s, so minutes run on past 59 and no hours appear. The colon stands one
  // pixel after the gap of the digit before it and the next digit three further on: the 2 at 24 is
  // 5 wide, hence 31 and 34. From 5999 s on the display stays at 99:59.
  for (const auto& c : cases) {
    SceneBitmap.Clear(kBackground);
    DrawClock(c.seconds, 20, 30);
    EXPECT_EQ(GlyphsOnRow(0, 32), c.glyphs) << c.seconds;
  }
}

TEST_F(PanelTest, TimeBarFillsFromTheWarningSegmentAtFifteenPercentAndBelow) {
  // Segments are 20 pixels wide; the fill is p x 20 div 100 of them.
  const struct {
    int p, fillSegment, filled;
  } cases[] = {{100, 0, 20}, {16, 0, 3}, {15, 1, 3}, {5, 1, 1}, {4, 1, 0}, {0, 1, 0}};
  // Segment 0 is the normal fill, 1 the warning fill, 2 the empty part. 16 percent gives 16 x 20
  // div 100 = 3 columns of segment 0, 15 percent the same 3 of segment 1, and 4 percent rounds
  // down to none.
  for (const auto& c : cases) {
    SceneBitmap.Clear(kBackground);
    DrawTimeBar(c.p, 40, 60);
    for (int i = 0; i < 20; ++i) {
      // The empty part goes on at column i of its own segment instead of starting again at column
      // 0, so its pattern stays in line with the fill's.
      const TColor32 want = i < c.filled ? TimeBarColour(c.fillSegment, i) : TimeBarColour(2, i);
      EXPECT_EQ(SceneBitmap.Pixel(40 + i, 61), want) << "p " << c.p << " column " << i;
    }
    EXPECT_EQ(SceneBitmap.Pixel(60, 61), kBackground) << c.p;
    EXPECT_EQ(SceneBitmap.Pixel(40, 63), kBackground) << c.p;
  }
}

// No limit shows one infinity sign in the middle, the cells beside it the board's empty tray
// (cell -1).
TEST_F(PanelTest, IndicatorsShowAvailableUsedAndUnlimitedCells) {
  // Cell -1 is compared with the board picture at the same place, because the empty tray is part
  // of that picture.
  const auto expected = [](int cell, TPoint at, int dx, int dy) {
    return cell < 0 ? BoardImage->Pixel(at.X + dx, at.Y + dy) : IndicatorColour(cell);
  };
  // Cell 0 is one still available, 1 a used one, 2 the infinity sign. An allowance of 4 means no
  // limit, whatever is left. With 3 allowed and 1 left the cells read 0, 1, 1; with 2 allowed and
  // none left the third cell shows as used as well.
  const struct {
    std::uint8_t allowed, left;
    int cells[3];
  } cases[] = {{4, 0, {-1, 2, -1}},
               {4, 3, {-1, 2, -1}},
               {3, 1, {0, 1, 1}},
               {3, 3, {0, 0, 0}},
               {2, 0, {1, 1, 1}}};
  for (const auto& c : cases) {
    Game.ShufflesAllowed = Game.HintsAllowed = c.allowed;
    Game.ShufflesLeft = c.left;
    Game.HintsLeft = c.left;
    DrawShuffleIndicators();
    DrawHintIndicators();
    for (int i = 0; i < 3; ++i) {
      // Positions 1 to 3 belong to the reshuffles and 4 to 6 to the hints.
      const TPoint shuffle = IndicatorPos[static_cast<std::size_t>(1 + i)];
      const TPoint hint = IndicatorPos[static_cast<std::size_t>(4 + i)];
      EXPECT_EQ(SceneAt(shuffle), expected(c.cells[i], shuffle, 1, 1))
          << int{c.allowed} << "/" << int{c.left} << " reshuffle " << i;
      EXPECT_EQ(SceneAt(hint, 4, 2), expected(c.cells[i], hint, 4, 2))
          << int{c.allowed} << "/" << int{c.left} << " hint " << i;
    }
    EXPECT_EQ(Panel.ShownShuffles, c.left);
    EXPECT_EQ(Panel.ShownHints, c.left);
  }
}

TEST_F(PanelTest, LevelIndicatorTakesTheCellOfLevelAndRule) {
  const struct {
    bool sumTen;
    std::uint8_t level;
    int cell;
  } cases[] = {{false, 0, 3}, {false, 2, 5}, {true, 0, 6}, {true, 2, 8}};
  // The cell is 3 + level, and 3 more under the sum-of-ten rule: level 2 gives 5 without it and 8
  // with it. The samples at offsets 4 and 5 lie on both sides of the cell's right edge.
  for (const auto& c : cases) {
    Game.SumTen = c.sumTen;
    Game.Level = c.level;
    DrawLevelIndicator();
    EXPECT_EQ(SceneAt(LevelPos), IndicatorColour(c.cell)) << c.sumTen << int{c.level};
    EXPECT_EQ(SceneAt(LevelPos, 4, 2), IndicatorColour(c.cell)) << c.sumTen << int{c.level};
    EXPECT_EQ(SceneAt(LevelPos, 5, 0), kBackground);
  }
}

TEST_F(PanelTest, ButtonsShowPressedHoveredAndReturnToNormalOnceLeft) {
  const TPoint at{ButtonRects[2].Left, ButtonRects[2].Top};
  // The input handling marks the button under the pointer each frame.
  HoveredButton = 2;
  ButtonPressed = true;
  // The mark gets a button drawn. It is kept while the pointer stays, and the first draw after the
  // pointer has left paints the normal state and then clears it; without that last paint the
  // button would go on looking hovered.
  Panel.ButtonMarked[2] = true;
  DrawButtons();
  EXPECT_EQ(SceneAt(at), ButtonColour(2, 2));
  EXPECT_EQ(SceneAt(at, 5, 3), ButtonColour(2, 2));
  ButtonPressed = false;
  DrawButtons();
  EXPECT_EQ(SceneAt(at), ButtonColour(2, 1));
  EXPECT_TRUE(Panel.ButtonMarked[2]);
  HoveredButton = 0;
  DrawButtons();
  EXPECT_EQ(SceneAt(at), ButtonColour(2, 0));
  EXPECT_FALSE(Panel.ButtonMarked[2]);
  // Buttons left alone are not drawn.
  EXPECT_EQ(SceneAt({ButtonRects[3].Left, ButtonRects[3].Top}), kBackground);
}

TEST_F(PanelTest, CountersRedrawOnlyChangedValuesOverTheirRestoredBackground) {
  Game.DisplayedScore = 1234;
  Game.MovesAvailable = 5;
  Game.TilesLeft = 144;
  Game.GameClock = 5000000;
  Game.GameStartedAt = Game.GameClock - 3725 * 1000;
  ForceCounterRedraw();
  DrawCounters();
  // Counter k stands at y = 10 + 12k and is read two rows down, just as the number tests draw at
  // 30 and read row 32. The clock, counter 3, is read at row 48.
  const auto row = [](int k) { return 10 + 12 * k + 2; };
  EXPECT_EQ(GlyphsOnRow(118, row(0), 190),
            (std::vector<TGlyphRun>{{1, 120}, {10, 127}, {2, 131}, {3, 137}, {4, 141}}));
  EXPECT_EQ(GlyphsOnRow(118, row(1), 190), (std::vector<TGlyphRun>{{5, 120}}));
  EXPECT_EQ(GlyphsOnRow(118, row(2), 190), (std::vector<TGlyphRun>{{1, 120}, {4, 125}, {4, 130}}));
  EXPECT_EQ(GlyphsOnRow(118, row(3), 190),
            (std::vector<TGlyphRun>{{6, 120}, {2, 124}, {11, 131}, {0, 134}, {5, 138}}));
  EXPECT_EQ(Game.ShownSecond, 3725);
  // The pixel left of the first digit shows the board, so a counter restores its background before
  // it writes.
  EXPECT_EQ(SceneBitmap.Pixel(119, row(0)), BoardColour(119, row(0)));

  // A smaller score leaves nothing of the longer one; an unchanged counter is not touched.
  Game.DisplayedScore = 7;
  // Wiping the second counter by hand makes a redraw visible: its value is still 5, so
  // DrawCounters must leave the hole, and it is filled again after ForceCounterRedraw below.
  SceneBitmap.FillRect(CounterBack[1], kBackground);
  DrawCounters();
  EXPECT_EQ(GlyphsOnRow(118, row(0), 190), (std::vector<TGlyphRun>{{7, 120}}));
  EXPECT_EQ(GlyphsOnRow(118, row(1), 190), (std::vector<TGlyphRun>{}));

  ForceCounterRedraw();
  DrawCounters();
  EXPECT_EQ(GlyphsOnRow(118, row(1), 190), (std::vector<TGlyphRun>{{5, 120}}));
}

TEST_F(PanelTest, ClockStandsStillOnceTheGameIsOverAndATimedGameShowsTheBar) {
  Game.GameStartedAt = Game.GameClock - 61 * 1000;
  ForceCounterRedraw();
  Game.ScreenMode = ModeGameOver;
  DrawCounters();
  EXPECT_EQ(SceneAt(CounterPos[3]), kBackground);

  Game.ScreenMode = ModePlaying;
  // A value other than 0 makes the game timed, and the bar is drawn instead of the clock. 50
  // percent of 20 columns are 10, so column 0 has the fill and column 10 is the first empty one.
  Game.BonusNormal = 5;
  Game.Deadline = Game.GameClock + 60 * 1000;  // half of the two minutes: 50 %
  DrawCounters();
  EXPECT_EQ(Game.ShownPercent, 50);
  EXPECT_EQ(SceneBitmap.Pixel(TimeBarPos.X, TimeBarPos.Y + 1), TimeBarColour(0, 0));
  EXPECT_EQ(SceneBitmap.Pixel(TimeBarPos.X + 10, TimeBarPos.Y + 1), TimeBarColour(2, 10));
  EXPECT_EQ(SceneAt(CounterPos[3]), kBackground);
}

TEST_F(PanelTest, TileViewsShowTheSelectedAndTheHoveredFaces) {
  const TColor32 plain = PlateColour(6, 4);
  // Each step: selection and hover, then what the slots show (kBackground: not drawn yet).
  const struct {
    std::uint16_t selected, hover;
    TColor32 a, b;
  } steps[] = {
      {0, 3, FaceColour(2), kBackground},   {0, 0, plain, kBackground},
      {1, 5, FaceColour(1), FaceColour(3)}, {1, 1, FaceColour(1), plain},
      {1, 3, FaceColour(1), FaceColour(2)}, {0, 0, plain, plain},
  };
  // Slot A shows the selected tile, or the hovered one when nothing is selected. Slot B shows the
  // hovered tile beside a selection, and a plate when that is the selected tile itself. The steps
  // build on one another: B is first drawn in the third, so the last finds a plate where the
  // second found nothing.
  for (const auto& s : steps) {
    Game.Selection = {s.selected, 0};
    Game.HoverTile = s.hover;
    DrawTileViews();
    EXPECT_EQ(SceneAt(ViewSlotA), s.a) << s.selected << " " << s.hover;
    EXPECT_EQ(SceneAt(ViewSlotB), s.b) << s.selected << " " << s.hover;
  }
}

TEST_F(PanelTest, TileViewsRedrawOnlyOnChangeExceptUnderHiddenFaces) {
  Game.HoverTile = 3;
  DrawTileViews();
  // The hover still names tile 3, so the wiped slot must stay empty.
  SceneBitmap.FillRect({ViewSlotA.X, ViewSlotA.Y, ViewSlotA.X + 8, ViewSlotA.Y + 10}, kBackground);
  DrawTileViews();
  EXPECT_EQ(SceneAt(ViewSlotA), kBackground) << "nothing changed";

  Game.HiddenFaces = true;
  Game.Selection = {5, 0};
  Game.HoverTile = 1;
  // Under hidden faces the selected tile's slot is drawn anew in both rounds though nothing
  // changed, and slot B does not give away the hovered face.
  for (int n = 0; n < 2; ++n) {
    SceneBitmap.FillRect({ViewSlotA.X, ViewSlotA.Y, ViewSlotA.X + 8, ViewSlotA.Y + 10},
                         kBackground);
    DrawTileViews();
    EXPECT_EQ(SceneAt(ViewSlotA), FaceColour(3));
    EXPECT_EQ(SceneAt(ViewSlotB), kBackground);
  }
  // Without a selection slot A would take the hovered tile 1, but hidden faces turn it into a
  // plate; SlotShownA records 1 all the same.
  Game.Selection = {0, 0};
  DrawTileViews();
  EXPECT_EQ(SceneAt(ViewSlotA), PlateColour(6, 4));
  EXPECT_EQ(Panel.SlotShownA, 1);
  EXPECT_EQ(Panel.SlotShownB, 0);
}

}  // namespace
