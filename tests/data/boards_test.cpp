// The shipped boards and pictures, read from the built data folder through the game's own
// loaders: every board loads in both languages with its own pictures, every layout of the
// library fits each board's play area with every tile set, the panel's elements keep clear of
// the board and of each other, and the menu and start pictures decode at usable sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "datafiles/u_Encrypt.h"
#include "game/game.h"
#include "platform/bitmap32.h"
#include "platform/data_folder.h"
#include "render/assets.h"
#include "render/pictures.h"
#include "render/render_state.h"

namespace {

struct Named {
  std::string Name;
  TRect R;
};

TRect Sized(int left, int top, int width, int height) {
  return {left, top, left + width, top + height};
}
int Width(const TRect& r) { return r.Right - r.Left; }
int Height(const TRect& r) { return r.Bottom - r.Top; }
bool Overlap(const TRect& a, const TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}
bool Inside(const TRect& inner, const TRect& outer) {
  return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
         inner.Bottom <= outer.Bottom;
}
std::string Text(const TRect& r) {
  return "(" + std::to_string(r.Left) + ", " + std::to_string(r.Top) + ", " +
         std::to_string(r.Right) + ", " + std::to_string(r.Bottom) + ")";
}

std::vector<std::string> Names(const std::string& folder, const std::string& extension) {
  std::vector<std::string> names;
  for (std::string file : ListDataFiles(folder, extension)) {
    names.push_back(file.substr(0, file.size() - extension.size()));
  }
  return names;
}

class BoardArtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDataFolder(TESSALINE_DATA_FOLDER);
    ResetGameState();
    ResetRenderState();
    Boards = Names("Boards", ".crd");
    TileSets = Names("TileSets", ".crd");
    ASSERT_GE(Boards.size(), 6u);
    ASSERT_FALSE(TileSets.empty()) << "no tile set in " << TESSALINE_DATA_FOLDER;
  }
  void TearDown() override { ResetRenderState(); }

  // Loads the board in the language as the game does after its tile set.
  void Load(const std::string& tileSet, const std::string& board, int language) {
    LanguageNumber = static_cast<std::uint8_t>(language);
    LoadTileSet(tileSet);
    LoadBoard(board);
  }

  std::vector<std::string> Boards, TileSets;
};

// The widest run of glyphs a counter can show: `digits` of the widest digit, with the
// separator of four or more digits, or the clock's colon.
int NumberWidth(int digits, bool clock) {
  int widest = 0;
  for (int d = 0; d < 10; ++d) widest = std::max(widest, Width(DigitRects[d]));
  int w = digits * (widest + DigitGap);
  if (clock) w += Width(DigitRects[11]) + 2 * ColonGap;
  if (!clock && digits >= 4) w += Width(DigitRects[10]) + 2 * SeparatorGap;
  return w;
}

// Every element of the panel where the scene shows it. The clock and the time bar share one
// place (a game shows one of them), so the time bar is checked against the clock's background.
std::vector<Named> PanelElements() {
  std::vector<Named> e;
  const char* counters[] = {"score", "moves", "tiles", "clock"};
  for (int k = 0; k < 4; ++k) e.push_back({counters[k], CounterBack[k]});
  for (int i = 1; i <= 5; ++i) e.push_back({"button " + std::to_string(i), ButtonRects[i]});
  const int cw = Width(IndicatorCell), ch = Height(IndicatorCell);
  for (int i = 1; i <= 6; ++i) {
    e.push_back(
        {"indicator " + std::to_string(i), Sized(IndicatorPos[i].X, IndicatorPos[i].Y, cw, ch)});
  }
  e.push_back({"level", Sized(LevelPos.X, LevelPos.Y, cw, ch)});
  for (const TPoint& slot : {ViewSlotA, ViewSlotB}) {
    e.push_back({"tile view", Sized(slot.X + FrameDX, slot.Y + FrameDY, FrameW, FrameH)});
  }
  return e;
}

void ExpectGeometryPlays(const std::string& where) {
  SCOPED_TRACE(where);
  const TRect scene{0, 0, 800, 600};
  const std::vector<Named> elements = PanelElements();
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const Named& a = elements[i];
    EXPECT_TRUE(Inside(a.R, scene)) << a.Name << " " << Text(a.R);
    EXPECT_FALSE(Overlap(a.R, PlayArea)) << a.Name << " " << Text(a.R) << " in the play area";
    // The intro and the reshuffle repaint the scene area every frame.
    EXPECT_FALSE(Overlap(a.R, SceneArea)) << a.Name << " " << Text(a.R) << " in the scene area";
    for (std::size_t j = i + 1; j < elements.size(); ++j) {
      EXPECT_FALSE(Overlap(a.R, elements[j].R)) << a.Name << " " << Text(a.R) << " overlaps "
                                                << elements[j].Name << " " << Text(elements[j].R);
    }
  }
  // Each counter's widest value lies inside the background that is restored under it.
  const int digits[] = {5, 3, 3, 4};
  for (int k = 0; k < 4; ++k) {
    const TRect drawn = Sized(CounterPos[k].X, CounterPos[k].Y, NumberWidth(digits[k], k == 3),
                              Height(DigitRects[0]));
    EXPECT_TRUE(Inside(drawn, CounterBack[k])) << "counter " << k << " " << Text(drawn);
  }
  const TRect bar = Sized(TimeBarPos.X, TimeBarPos.Y, TimeBarSrc.W, TimeBarSrc.H);
  EXPECT_TRUE(Inside(bar, CounterBack[3])) << "time bar " << Text(bar);
}

// The words and lines of the pause and end screens, centred on the board picture as the game
// places them: inside the play area and clear of each other.
void ExpectScreenWordsFit(const std::string& where) {
  SCOPED_TRACE(where);
  const int w = BoardImage->Width(), h = BoardImage->Height();
  auto centred = [&](const TRect& glyph, int dy) {
    return Sized((w - Width(glyph)) / 2, (h - Height(glyph)) / 2 + dy, Width(glyph), Height(glyph));
  };
  auto pair = [&](const TRect& second) {
    const int left = (w - (Width(FirstWordRect) + Width(second))) / 2;
    const int top = std::min((h - Height(FirstWordRect)) / 2, (h - Height(second)) / 2);
    const int bottom = std::max((h + Height(FirstWordRect)) / 2, (h + Height(second)) / 2);
    return TRect{left, top, left + Width(FirstWordRect) + Width(second), bottom};
  };
  const TRect pauseWords = pair(PauseWordRect);
  const TRect pauseLine = centred(PauseLineRect, 2 * Height(PauseWordRect));
  const TRect endWords =
      pair(Width(SolvedWordRect) > Width(LostWordRect) ? SolvedWordRect : LostWordRect);
  const TRect record = centred(NewRecordRect, 2 * Height(SolvedWordRect));
  // Why a game was lost stands where a record would.
  const TRect timeUp = centred(TimeUpLineRect, 2 * Height(SolvedWordRect));
  const TRect noPair = centred(NoPairLineRect, 2 * Height(SolvedWordRect));
  const TRect prompt = centred(ContinueLineRect, 5 * Height(ContinueLineRect));
  for (const Named& n : {Named{"pause words", pauseWords},
                         {"pause line", pauseLine},
                         {"end words", endWords},
                         {"new record", record},
                         {"prompt", prompt},
                         {"time ran out", timeUp},
                         {"no pair left", noPair}}) {
    EXPECT_TRUE(Inside(n.R, PlayArea)) << n.Name << " " << Text(n.R);
  }
  EXPECT_FALSE(Overlap(pauseWords, pauseLine));
  EXPECT_FALSE(Overlap(endWords, record));
  EXPECT_FALSE(Overlap(endWords, prompt));
  EXPECT_FALSE(Overlap(record, prompt)) << Text(record) << " " << Text(prompt);
  for (const TRect& reason : {timeUp, noPair}) {
    EXPECT_FALSE(Overlap(endWords, reason)) << Text(reason);
    EXPECT_FALSE(Overlap(reason, prompt)) << Text(reason) << " " << Text(prompt);
  }
  EXPECT_LE(Width(SpeedLabelRect), Width(PlayArea));
}

// The glyph rectangles lie in the sheet, hold ink, and do not reach into one another.
void ExpectGlyphSheetAgrees(const std::string& where) {
  SCOPED_TRACE(where);
  std::vector<Named> glyphs{{"speed", SpeedLabelRect},        {"first", FirstWordRect},
                            {"paused", PauseWordRect},        {"solved", SolvedWordRect},
                            {"lost", LostWordRect},           {"pause line", PauseLineRect},
                            {"continue", ContinueLineRect},   {"record", NewRecordRect},
                            {"time ran out", TimeUpLineRect}, {"no pair left", NoPairLineRect}};
  for (int k = 0; k < 12; ++k) glyphs.push_back({"digit " + std::to_string(k), DigitRects[k]});
  // The game centres the speed label by its right edge, which is its width only at left 0.
  EXPECT_EQ(SpeedLabelRect.Left, 0);
  const TRect sheet{0, 0, GlyphSheet->Width(), GlyphSheet->Height()};
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const Named& g = glyphs[i];
    ASSERT_TRUE(Inside(g.R, sheet)) << g.Name << " " << Text(g.R);
    int inked = 0;
    for (int y = g.R.Top; y < g.R.Bottom; ++y) {
      for (int x = g.R.Left; x < g.R.Right; ++x) inked += AlphaOf(GlyphSheet->Pixel(x, y)) > 200;
    }
    EXPECT_GE(inked, 4) << g.Name << " is empty";
    for (std::size_t j = i + 1; j < glyphs.size(); ++j) {
      EXPECT_FALSE(Overlap(g.R, glyphs[j].R)) << g.Name << " overlaps " << glyphs[j].Name;
    }
  }
}

int Luma(TColor32 c) { return (299 * RedOf(c) + 587 * GreenOf(c) + 114 * BlueOf(c)) / 1000; }

// The digits stand out from the tray they are drawn on.
void ExpectDigitsLegible(const std::string& where) {
  SCOPED_TRACE(where);
  long sum = 0, count = 0;
  const TRect& seven = DigitRects[7];
  for (int y = seven.Top; y < seven.Bottom; ++y) {
    for (int x = seven.Left; x < seven.Right; ++x) {
      const TColor32 c = GlyphSheet->Pixel(x, y);
      if (AlphaOf(c) == 255) sum += Luma(c), ++count;
    }
  }
  ASSERT_GT(count, 0);
  const TRect& back = CounterBack[0];
  const int tray =
      Luma(BoardImage->Pixel((back.Left + back.Right) / 2, (back.Top + back.Bottom) / 2));
  EXPECT_GT(sum / count - tray, 120) << "digit " << sum / count << " on tray " << tray;
}

long CellDifference(int button, int a, int b) {
  long diff = 0;
  for (int y = 0; y < ButtonStrip.H; ++y) {
    for (int x = 0; x < ButtonStrip.W; ++x) {
      const int top = ButtonStrip.Top + (button - 1) * ButtonStrip.H + y;
      const TColor32 p = ButtonSheet->Pixel(ButtonStrip.Left + a * ButtonStrip.W + x, top);
      const TColor32 q = ButtonSheet->Pixel(ButtonStrip.Left + b * ButtonStrip.W + x, top);
      diff += std::abs(Luma(p) - Luma(q));
    }
  }
  return diff / (ButtonStrip.W * ButtonStrip.H);
}

// All cells in the sheet, and the three states of each button plainly different.
void ExpectButtonSheetAgrees(const std::string& where) {
  SCOPED_TRACE(where);
  const TRect sheet{0, 0, ButtonSheet->Width(), ButtonSheet->Height()};
  const TRect buttons =
      Sized(ButtonStrip.Left, ButtonStrip.Top, 3 * ButtonStrip.W, 5 * ButtonStrip.H);
  EXPECT_TRUE(Inside(buttons, sheet)) << Text(buttons);
  const int cw = Width(IndicatorCell), ch = Height(IndicatorCell), gap = IndicatorCell.Top;
  const TRect cells = Sized(IndicatorCell.Left, gap, cw, 9 * (gap + ch) - gap);
  EXPECT_TRUE(Inside(cells, sheet)) << Text(cells);
  const TRect bar = Sized(TimeBarSrc.Left, TimeBarSrc.Top, 3 * TimeBarSrc.W, TimeBarSrc.H);
  EXPECT_TRUE(Inside(bar, sheet)) << Text(bar);
  EXPECT_FALSE(Overlap(buttons, cells));
  EXPECT_FALSE(Overlap(buttons, bar));
  EXPECT_FALSE(Overlap(cells, bar));
  for (int i = 1; i <= 5; ++i) {
    EXPECT_TRUE(Width(ButtonRects[i]) == ButtonStrip.W && Height(ButtonRects[i]) == ButtonStrip.H)
        << "button " << i << " " << Text(ButtonRects[i]);
    for (const auto& [a, b] : {std::pair{0, 1}, {0, 2}, {1, 2}}) {
      EXPECT_GE(CellDifference(i, a, b), 8) << "button " << i << " states " << a << " and " << b;
    }
  }
}

TEST_F(BoardArtTest, EveryBoardLoadsWithItsOwnPicturesInBothLanguages) {
  std::unique_ptr<TBitmap32> preview, boardPreview;
  LoadImageFile("Graphics\\Preview.Q7G", preview, false, false);
  for (const std::string& board : Boards) {
    for (const int language : {0, 1}) {
      const std::string where = board + " in language " + std::to_string(language);
      SCOPED_TRACE(where);
      const std::string base = "Boards\\" + board, n = std::to_string(language);
      for (const std::string& own :
           {base + "N_" + n + ".Q7B", base + "_L" + n + ".Q7G", base + "B_L" + n + ".Q7B"}) {
        EXPECT_TRUE(DataFileExists(own)) << own;
      }
      Load(TileSets.front(), board, language);
      ASSERT_EQ(Game.BoardName, board);
      EXPECT_EQ(BoardImage->Width(), 800);
      EXPECT_EQ(BoardImage->Height(), 600);
      ExpectGlyphSheetAgrees(where);
      ExpectButtonSheetAgrees(where);
      ExpectDigitsLegible(where);
      ExpectScreenWordsFit(where);
    }
    // The options page draws the board preview into a box of the preview background's size.
    LoadImageFile("Boards\\" + board + "Pr.Q7B", boardPreview, false, false);
    EXPECT_EQ(boardPreview->Width(), preview->Width()) << board;
    EXPECT_EQ(boardPreview->Height(), preview->Height()) << board;
  }
}

// A board that brings only its picture and layout files borrows the Default pictures, which
// therefore share the places of the default board's own.
TEST_F(BoardArtTest, DefaultFallbacksHaveTheDefaultBoardsSizes) {
  struct Case {
    std::string Own, Default;
    bool Mask;
  };
  const Case cases[] = {{"Boards\\PurpleN_0.Q7B", "Boards\\DefaultN_L0.Q7B", true},
                        {"Boards\\PurpleN_1.Q7B", "Boards\\DefaultN_L1.Q7B", true},
                        {"Boards\\PurpleN_0.Q7B", "Boards\\DefaultN.Q7B", true},
                        {"Boards\\Purple_L0.Q7G", "Boards\\Default_L0.Q7G", false},
                        {"Boards\\Purple_L1.Q7G", "Boards\\Default_L1.Q7G", false},
                        {"Boards\\PurpleB_L0.Q7B", "Boards\\DefaultB_L0.Q7B", false},
                        {"Boards\\PurpleB_L1.Q7B", "Boards\\DefaultB_L1.Q7B", false}};
  std::unique_ptr<TBitmap32> own, fallback;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Default);
    LoadImageFile(c.Own, own, c.Mask, false);
    LoadImageFile(c.Default, fallback, c.Mask, false);
    EXPECT_EQ(fallback->Width(), own->Width());
    EXPECT_EQ(fallback->Height(), own->Height());
  }
}

TEST_F(BoardArtTest, PanelKeepsClearOfTheBoardWithEveryTileSet) {
  for (const std::string& tileSet : TileSets) {
    for (const std::string& board : Boards) {
      for (const int language : {0, 1}) {
        Load(tileSet, board, language);
        ExpectGeometryPlays(tileSet + " on " + board + " in language " + std::to_string(language));
      }
    }
  }
}

// Every tile of every layout, with its frame and its layers' shift, inside the play area.
TEST_F(BoardArtTest, EveryLayoutFitsThePlayAreaWithEveryTileSet) {
  const std::vector<std::string> layouts = Names("LAYOUTS", ".lyb");
  ASSERT_GE(layouts.size(), 80u);
  for (const std::string& tileSet : TileSets) {
    for (const std::string& board : Boards) {
      Load(tileSet, board, 0);
      for (const std::string& layout : layouts) {
        LoadLayout(layout);
        TRect box{32767, 32767, -32768, -32768};
        for (int i = 1; i <= Game.TileCount; ++i) {
          const TTile& t = Game.Tiles[static_cast<std::size_t>(i)];
          const int x = t.X * HalfW + t.Layer * LayerDX + BoardOrigin.X + FrameDX;
          const int y = t.Y * HalfH + t.Layer * LayerDY + BoardOrigin.Y + FrameDY;
          box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + FrameW),
                 std::max(box.Bottom, y + FrameH)};
        }
        EXPECT_TRUE(Inside(box, PlayArea)) << layout << " with " << tileSet << " on " << board
                                           << ": " << Text(box) << " outside " << Text(PlayArea);
      }
    }
  }
}

// The menus' miniature of every layout lies inside the preview box, its tiles side by side
// as on the board: one tile's step is less than a mini tile, so neighbours touch.
TEST_F(BoardArtTest, EveryLayoutPreviewFitsThePreviewBoxWithTilesSideBySide) {
  const std::vector<std::string> layouts = Names("LAYOUTS", ".lyb");
  for (const std::string& tileSet : TileSets) {
    LoadTileSet(tileSet);
    const int sx = MiniStepX / 2, sy = MiniStepY / 2;
    EXPECT_LT(2 * sx, MiniW) << tileSet;
    EXPECT_LT(2 * sy, MiniH) << tileSet;
    const TRect preview{0, 0, PreviewBack->Width(), PreviewBack->Height()};
    for (const std::string& layout : layouts) {
      LoadLayout(layout);
      TRect box{32767, 32767, -32768, -32768};
      for (int i = 1; i <= Game.TileCount; ++i) {
        const TTile& t = Game.Tiles[static_cast<std::size_t>(i)];
        const int x = t.X * sx + MiniOriginX + t.Layer * MiniLayerShift;
        const int y = t.Y * sy + MiniOriginY - t.Layer * MiniLayerShift;
        // The first pass's whole mini tile and the second pass's part of it.
        const int topX = x + MiniTopDX, topY = y + MiniTopDY;
        box = {std::min({box.Left, x, topX}), std::min({box.Top, y, topY}),
               std::max({box.Right, x + MiniW, topX + MiniW - MiniTopInset}),
               std::max({box.Bottom, y + MiniH, topY + MiniH + MiniTopExtra})};
      }
      EXPECT_TRUE(Inside(box, preview))
          << layout << " with " << tileSet << ": " << Text(box) << " outside " << Text(preview);
    }
  }
}

struct PictureCase {
  std::string File;
  int MinWidth, MinHeight;
};

// The menu panel takes its size from its picture (plus a caption bar of 21 pixels) and must fit
// the 800 x 600 window; the main and name pages have the panel's design size.
TEST_F(BoardArtTest, MenuAndStartPicturesDecodeAtSizesThatFitTheWindow) {
  const PictureCase cases[] = {{"Menu\\DEFAULT.Q7G", 473, 345},   {"Menu\\Main.Q7G", 473, 345},
                               {"Menu\\Name.Q7G", 473, 345},      {"Menu\\NewGame.Q7G", 473, 345},
                               {"Menu\\Options.Q7G", 473, 345},   {"Menu\\Info.Q7G", 473, 345},
                               {"Menu\\Help.Q7G", 473, 345},      {"Menu\\Assist.Q7G", 300, 160},
                               {"Menu\\Quit.Q7G", 300, 160},      {"Splash\\Start.Q7G", 320, 200},
                               {"Splash\\Start-l1.Q7G", 320, 200}};
  std::unique_ptr<TBitmap32> picture;
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.File);
    LoadImageFile(c.File, picture, false, false);
    EXPECT_GE(picture->Width(), c.MinWidth);
    EXPECT_GE(picture->Height(), c.MinHeight);
    EXPECT_LE(picture->Width(), 800);
    EXPECT_LE(picture->Height() + 21, 600);
  }
  for (const char* page : {"Menu\\Main.Q7G", "Menu\\Name.Q7G"}) {
    LoadImageFile(page, picture, false, false);
    EXPECT_EQ(picture->Width(), 473) << page;
    EXPECT_EQ(picture->Height(), 345) << page;
  }
}

}  // namespace
