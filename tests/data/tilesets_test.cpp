// Tests of the drawn tile sets in the built data folder: every set loads in every style with
// pictures that agree with its metrics, the styles' masks differ, the matching families carry
// their marks, and the sheets hold what the board drawing takes from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/data_folder.h"
#include "render/assets.h"
#include "render/pictures.h"
#include "render/render_state.h"

namespace {

const char* const kShippedSets[] = {"MahJongg",  "Jade",          "Midnight",   "Parchment",
                                    "Porcelain", "High Contrast", "Clear Suits"};

class ArtTileSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameState();
    ResetRenderState();
    SetDataFolder(TESSALINE_DATA_FOLDER);
  }
  void TearDown() override { ResetRenderState(); }

  static std::unique_ptr<TBitmap32> Load(const std::string& name, bool mask = false,
                                         const std::string& maskName = "") {
    std::unique_ptr<TBitmap32> picture;
    LoadImageFile(name, picture, mask, false, maskName);
    return picture;
  }
};

// The mean of red, green and blue over a rectangle of the bitmap.
double MeanLevel(const TBitmap32& b, const TRect& r) {
  double sum = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) {
      const TColor32 c = b.Pixel(x, y);
      sum += RedOf(c) + GreenOf(c) + BlueOf(c);
    }
  return sum / (3.0 * r.Width() * r.Height());
}

// Pixels of the rectangle that are more opaque than not.
int InkPixels(const TBitmap32& b, const TRect& r) {
  int count = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) count += AlphaOf(b.Pixel(x, y)) > 128;
  return count;
}

// The mean absolute difference of two equally large rectangles, per channel.
double Difference(const TBitmap32& a, const TRect& ra, const TBitmap32& b, const TRect& rb) {
  double sum = 0;
  for (int y = 0; y < ra.Height(); ++y)
    for (int x = 0; x < ra.Width(); ++x) {
      const TColor32 p = a.Pixel(ra.Left + x, ra.Top + y), q = b.Pixel(rb.Left + x, rb.Top + y);
      sum += std::abs(RedOf(p) - RedOf(q)) + std::abs(GreenOf(p) - GreenOf(q)) +
             std::abs(BlueOf(p) - BlueOf(q));
    }
  return sum / (3.0 * ra.Width() * ra.Height());
}

TRect Cell(int column, int row) {
  return {column * FaceW, row * FaceH, (column + 1) * FaceW, (row + 1) * FaceH};
}

TRect FaceCell(int face) { return Cell((face - 1) % 9, (face - 1) / 9); }

TEST_F(ArtTileSetTest, EveryShippedSetIsThereWithItsOwnMetrics) {
  const std::vector<std::string> found = ListDataFiles("TileSets", ".crd");
  for (const char* set : kShippedSets) {
    EXPECT_NE(std::find(found.begin(), found.end(), std::string(set) + ".crd"), found.end()) << set;
  }
  // Every metrics file names a set the catalogue shows; the fallbacks are no set of their own.
  EXPECT_EQ(std::find(found.begin(), found.end(), "Default.crd"), found.end());
}

TEST_F(ArtTileSetTest, EverySetLoadsInEveryStyleWithPicturesThatFitItsMetrics) {
  for (const std::string& file : ListDataFiles("TileSets", ".crd")) {
    const std::string set = file.substr(0, file.size() - 4);
    for (std::uint8_t style = 0; style < 3; ++style) {
      SCOPED_TRACE(set + " style " + std::to_string(style));
      Game.TileStyle = style;
      ASSERT_NO_THROW(LoadTileSet(set));
      EXPECT_EQ(Game.TileSetName, set) << "the set must not fall back";
      EXPECT_EQ(FaceSheet->Width(), 9 * FaceW);
      EXPECT_EQ(FaceSheet->Height(), 10 * FaceH);
      EXPECT_EQ(SymbolSheet->Width(), 9 * FaceW);
      EXPECT_EQ(SymbolSheet->Height(), 5 * FaceH);
      EXPECT_EQ(TileFrames->Width(), 5 * FrameW);
      EXPECT_EQ(CornerFrames->Width(), 4 * CornerW);
      EXPECT_EQ(HoverFrames->Width(), 2 * FaceW);
      EXPECT_EQ(HoverFrames->Height(), FaceH);
      // The frames hold the whole face, and the rows of the corner filler that the style shows
      // fit below the face.
      EXPECT_LE(FrameDX, 0);
      EXPECT_LE(FrameDY, 0);
      EXPECT_GE(FrameW, FaceW - FrameDX);
      EXPECT_GE(FrameH, FaceH - FrameDY + std::min<int>(CornerH, TileShape.Wall));
      EXPECT_LE(CornerW, HalfW);
      // The mini tile lies in the face sheet's one unused cell (8, 4).
      const TRect unused = Cell(8, 4);
      EXPECT_GE(MiniX, unused.Left);
      EXPECT_GE(MiniY, unused.Top);
      EXPECT_LE(MiniX + MiniW, unused.Right);
      EXPECT_LE(MiniY + MiniH, unused.Bottom);
      // Its own masks, not the defaults, and the preview pictures with theirs.
      const std::string prefix = "TileSets\\" + set;
      const std::string n = std::to_string(style);
      EXPECT_TRUE(DataFileExists(prefix + n + "FA.Q7B"));
      const auto preview = Load(prefix + "Pr.Q7B", true, prefix + n + "PrA.Q7B");
      EXPECT_EQ(preview->Width(), PreviewBack->Width());
      EXPECT_EQ(preview->Height(), PreviewBack->Height());
      const auto hover = Load(prefix + "C.Q7B", true);
      EXPECT_EQ(hover->Width(), 2 * FaceW);
    }
  }
}

TEST_F(ArtTileSetTest, TheThreeStylesHaveDifferentMasks) {
  for (const char* set : kShippedSets) {
    SCOPED_TRACE(set);
    const std::string prefix = std::string("TileSets\\") + set;
    std::vector<std::unique_ptr<TBitmap32>> masks;
    for (const char* n : {"0", "1", "2"}) masks.push_back(Load(prefix + n + "FA.Q7B"));
    const TRect all = masks[0]->BoundsRect();
    for (int a = 0; a < 3; ++a)
      for (int b = a + 1; b < 3; ++b)
        EXPECT_GT(Difference(*masks[a], all, *masks[b], all), 1.0)
            << "styles " << a << " and " << b;
    // The body casts a shadow that the rims do not.
    Game.TileStyle = 0;
    LoadTileSet(set);
    const TRect body = {0, 0, FrameW, FrameH}, rim = {4 * FrameW, 0, 5 * FrameW, FrameH};
    EXPECT_GT(Difference(*masks[0], body, *masks[0], rim), 1.0);
  }
}

// The outline of a lone tile as the board draws it: its face cut to the style and the rim frame
// where the style puts it, over a window around the face (the face at (kMargin, kMargin)).
constexpr int kMargin = 12;
std::vector<bool> Silhouette() {
  const int w = FaceW + 2 * kMargin, h = FaceH + 2 * kMargin;
  std::vector<bool> inside(static_cast<std::size_t>(w * h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int fx = x - kMargin, fy = y - kMargin;
      const int rx = fx - FrameDX, ry = fy - FrameDY;
      const bool face = fx >= 0 && fy >= 0 && fx < FaceW && fy < FaceH &&
                        FaceCoverage(TileShape, fx, fy, FaceW, FaceH) > 128;
      const bool rim = rx >= 0 && ry >= 0 && rx < FrameW && ry < FrameH &&
                       AlphaOf(TileFrames->Pixel(4 * FrameW + rx, ry)) > 128;
      inside[static_cast<std::size_t>(y * w + x)] = face || rim;
    }
  }
  return inside;
}

// The pixels of wall colour (not the outline's, which fills the frame's top left) left of the
// face, half way down.
int WallDepth() {
  const TColor32 outline = TileFrames->Pixel(4 * FrameW, 0) & 0xFFFFFFu;
  int depth = 0;
  for (int fx = -kMargin; fx < 0; ++fx) {
    const int rx = fx - FrameDX, ry = FaceH / 2 - FrameDY;
    if (rx < 0 || rx >= FrameW) continue;
    const TColor32 p = TileFrames->Pixel(4 * FrameW + rx, ry);
    depth += AlphaOf(p) > 128 && (p & 0xFFFFFFu) != outline;
  }
  return depth;
}

// The styles are a choice a player sees: their silhouettes differ by a sixteenth of a face or more,
// and the deeper a style's walls, the more of them shows left of the face.
TEST_F(ArtTileSetTest, TheThreeStylesDifferInSilhouetteAndDepth) {
  for (const char* set : kShippedSets) {
    SCOPED_TRACE(set);
    std::vector<std::vector<bool>> silhouettes;
    std::vector<int> walls, depths;
    for (std::uint8_t style = 0; style < 3; ++style) {
      Game.TileStyle = style;
      LoadTileSet(set);
      silhouettes.push_back(Silhouette());
      walls.push_back(TileShape.Wall);
      depths.push_back(WallDepth());
    }
    for (int a = 0; a < 3; ++a) {
      for (int b = a + 1; b < 3; ++b) {
        int differing = 0;
        for (std::size_t i = 0; i < silhouettes[a].size(); ++i)
          differing += silhouettes[a][i] != silhouettes[b][i];
        EXPECT_GE(differing, FaceW * FaceH / 16) << "styles " << a << " and " << b;
        EXPECT_EQ(walls[a] > walls[b], depths[a] > depths[b]) << "styles " << a << " and " << b;
      }
    }
  }
}

TEST_F(ArtTileSetTest, FacesAreDistinctAndTheirDimmedCellsDarker) {
  for (const char* set : kShippedSets) {
    SCOPED_TRACE(set);
    LoadTileSet(set);
    const TBitmap32& sheet = *FaceSheet;
    for (int f = 1; f <= 42; ++f) {
      for (int g = f + 1; g <= 42; ++g)
        EXPECT_GT(Difference(sheet, FaceCell(f), sheet, FaceCell(g)), 2.0)
            << "faces " << f << ", " << g;
      const TRect face = FaceCell(f);
      const TRect dim = {face.Left, face.Top + DimRows, face.Right, face.Bottom + DimRows};
      EXPECT_LT(MeanLevel(sheet, dim), 0.8 * MeanLevel(sheet, face)) << "face " << f;
      // Every symbol has ink and a clear margin.
      EXPECT_GT(InkPixels(*SymbolSheet, face), 40) << "face " << f;
      // The mask is a JPEG: its background is black give or take a few levels.
      EXPECT_LT(AlphaOf(SymbolSheet->Pixel(face.Left, face.Top)), 16) << "face " << f;
    }
  }
}

// Faces that all match one another say so: the three dragons wear one corner mark, and the
// flowers and the seasons are numbered each in an ink of their own.
TEST_F(ArtTileSetTest, EachMatchingFamilyWearsOneCornerMarkInItsOwnInk) {
  constexpr int kDragons[] = {32, 33, 34}, kFirstFlower = 35, kFirstSeason = 39;
  const auto corner = [](int face) {
    const TRect f = FaceCell(face);
    return TRect{f.Left + 1, f.Top + 1, f.Left + 13, f.Top + 13};
  };
  for (const char* set : kShippedSets) {
    SCOPED_TRACE(set);
    LoadTileSet(set);
    // The symbols without the faces' grain and veins.
    const TBitmap32& sheet = *SymbolSheet;
    for (int dragon : kDragons) {
      EXPECT_LT(Difference(sheet, corner(kDragons[0]), sheet, corner(dragon)), 2.5)
          << "dragon " << dragon;
      EXPECT_GT(InkPixels(*SymbolSheet, corner(dragon)), 12) << "dragon " << dragon;
    }
    for (int k = 0; k < 4; ++k)
      EXPECT_GT(Difference(sheet, corner(kFirstFlower + k), sheet, corner(kFirstSeason + k)), 4.0)
          << "flower and season " << k + 1 << " in one ink";
  }
}

TEST_F(ArtTileSetTest, StatePlatesStandApartFromEachOtherAndFromThePlainPlate) {
  const struct {
    TPoint A, B;
  } pairs[] = {{{6, 4}, {7, 4}}, {{6, 4}, {6, 9}}, {{6, 4}, {7, 9}}, {{6, 4}, {8, 9}},
               {{6, 9}, {7, 9}}, {{7, 9}, {8, 9}}, {{6, 9}, {8, 9}}};
  for (const char* set : kShippedSets) {
    SCOPED_TRACE(set);
    LoadTileSet(set);
    for (const auto& p : pairs)
      EXPECT_GT(Difference(*FaceSheet, Cell(p.A.X, p.A.Y), *FaceSheet, Cell(p.B.X, p.B.Y)), 8.0)
          << "(" << p.A.X << ", " << p.A.Y << ") and (" << p.B.X << ", " << p.B.Y << ")";
  }
}

TEST_F(ArtTileSetTest, CornerFillersAndMiniTileKeepTheKeyColourWhereTheyHaveNoPixel) {
  for (const char* set : kShippedSets) {
    SCOPED_TRACE(set);
    LoadTileSet(set);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(AlphaOf(CornerFrames->Pixel(k * CornerW, 0)), 255) << "corner " << k;
      EXPECT_EQ(AlphaOf(CornerFrames->Pixel((k + 1) * CornerW - 1, CornerH - 1)), 0)
          << "corner " << k;
    }
    EXPECT_EQ(AlphaOf(FaceSheet->Pixel(MiniX, MiniY)), 0) << "the mini tile's oblique corner";
    EXPECT_EQ(AlphaOf(FaceSheet->Pixel(MiniX + MiniW / 2, MiniY + MiniH / 2)), 255);
  }
}

}  // namespace
