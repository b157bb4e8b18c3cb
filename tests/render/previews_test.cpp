// The menu previews of a layout and of a tile set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datafiles/u_Encrypt.h"
#include "game/layout_file.h"
#include "platform/errors.h"
#include "render/bmp_file.h"
#include "tests/support/drawing_fixture.h"

namespace {

// Draws the menu previews of a layout and of a tile set into Image1 and checks single pixels of
// the result. SetUp builds a 130 x 90 background with a keyed top row, adds a small tile to the
// face sheet and sets the measures for placing it. Each test then writes scrambled data files with
// the helpers below, has the preview routines read them by name and compares the outcome with
// positions worked out by hand.
class ScenePreviewTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    PreviewBack = Sheet(130, 90, dmBlend);
    PreviewBack->Clear(Color32(0, 90, 0));
    // This row becomes see-through, and the layout test samples it to make sure that the finished
    // preview is opaque there too.
    PreviewBack->FillRect({0, 0, 130, 1}, KeyColour);
    ApplyColourKey(*PreviewBack);
    Image1.SetSize(130, 90);
    // A mini tile of 4 x 5 pixels, each its own colour, below the plates.
    TBitmap32 faces(FaceSheet->Width(), FaceSheet->Height() + 5);
    faces.Draw(0, 0, *FaceSheet);
    for (int j = 0; j < 5; ++j)
      for (int i = 0; i < 4; ++i) faces.SetPixel(i, 100 + j, MiniColour(i, j));
    *FaceSheet = faces;
    MiniX = 0, MiniY = 100, MiniW = 4, MiniH = 5;
    // One unit of a position is half a step, rounded down: 7 div 2 = 3 and 9 div 2 = 4 pixels.
    // Tile (2, 0, 0) so lies at x = 2 + 2 x 3 = 8 and y = 10.
    MiniStepX = 7, MiniStepY = 9;  // steps 3 and 4
    MiniOriginX = 2, MiniOriginY = 10, MiniLayerShift = 1;
    MiniTopDX = 1, MiniTopDY = -1, MiniTopInset = 1, MiniTopExtra = 0;
  }
  // Red tells the column and green the row, so one sampled pixel shows which part of the tile
  // landed there; (3, 4) is Color32(120, 160, 5).
  static TColor32 MiniColour(int i, int j) {
    return Color32(static_cast<std::uint8_t>(40 * i), static_cast<std::uint8_t>(40 * j), 5);
  }
  // Takes raw bytes so that malformed files can be written too: a two-byte count, low byte first,
  // then x, y and layer of the positions.
  static void SaveLayoutBytes(const std::string& name, std::vector<std::uint8_t> bytes) {
    TMemoryStream stream(std::move(bytes));
    SaveScrambledStream("LAYOUTS\\" + name + ".lyb", DataFileSeed, stream);
  }
  // At 24 bits a pixel no alpha is stored, so transparency has to come from a separate mask
  // picture.
  static void SavePicture(const std::string& name, const TBitmap32& picture) {
    TMemoryStream stream;
    SaveBmpStream(picture, stream, 24);
    SaveScrambledStream(name, DataFileSeed, stream);
  }
  static TBitmap32 Flat(int w, int h, TColor32 c) {
    TBitmap32 b(w, h);
    b.Clear(c);
    return b;
  }
};

TEST_F(ScenePreviewTest, LayoutPreviewDrawsEachLayerShiftedWithTheSecondPassOnTop) {
  TLayoutFile layout;
  // Sixteen columns by nine rows, two units apart. The last, n = 143, is (30, 16, 0) and lies at 2
  // + 30 x 3 = 92 and 10 + 16 x 4 = 74.
  for (int n = 0; n < 144; ++n)
    layout.Positions.push_back(
        {static_cast<std::uint8_t>(2 * (n % 16)), static_cast<std::uint8_t>(2 * (n / 16)), 0});
  layout.Positions.push_back({31, 0, 1});
  TMemoryStream bytes = EncodeLayoutFile(layout);
  SaveLayoutBytes("Shape", bytes.Bytes);
  Game.TileCount = 36;
  DrawLayoutPreview("Shape");
  EXPECT_EQ(PreviewTileCount, 145);
  EXPECT_EQ(Game.TileCount, 36) << "the layout in play keeps its own count";
  const TBitmap32& shown = Image1.Picture;
  // Tile (2, 0, 0): first pass at (8, 10), second pass one right and one up, from column 1.
  EXPECT_EQ(shown.Pixel(8, 10), MiniColour(0, 0));
  EXPECT_EQ(shown.Pixel(9, 9), MiniColour(1, 0));
  // Both passes cover this pixel. The first leaves row 3 of the tile there and the second row 4,
  // so it proves which one is on top.
  EXPECT_EQ(shown.Pixel(11, 13), MiniColour(3, 4));
  EXPECT_EQ(shown.Pixel(92, 74), MiniColour(0, 0)) << "the last tile, (30, 16, 0)";
  // Tile (31, 0, 1) lies one layer up: one right and one up again.
  EXPECT_EQ(shown.Pixel(96, 9), MiniColour(0, 0));
  EXPECT_EQ(shown.Pixel(97, 8), MiniColour(1, 0));
  EXPECT_EQ(shown.Pixel(120, 80), Color32(0, 90, 0)) << "PreviewBack where no tile is";
  EXPECT_EQ(shown.Pixel(120, 0), Color32(0, 0, 0)) << "its key colour shows a fixed colour, opaque";
}

TEST_F(ScenePreviewTest, LayoutPreviewRefusesPositionsBeyondItsGridAndShortFiles) {
  // x may reach 32 and the layer 9, as Edge below shows, so 33 and 10 are refused. Short promises
  // two positions and ends within the second.
  SaveLayoutBytes("Wide", {1, 0, 33, 0, 0, 0});
  EXPECT_THROW(DrawLayoutPreview("Wide"), ERangeError);
  SaveLayoutBytes("Deep", {1, 0, 0, 0, 10, 0});
  EXPECT_THROW(DrawLayoutPreview("Deep"), ERangeError);
  SaveLayoutBytes("Short", {2, 0, 0, 0, 0, 4});
  EXPECT_THROW(DrawLayoutPreview("Short"), EStreamReadError);
  EXPECT_THROW(DrawLayoutPreview("Missing"), EFileOpenError);
  SaveLayoutBytes("Edge", {1, 0, 32, 18, 9});
  EXPECT_NO_THROW(DrawLayoutPreview("Edge")) << "the final byte is not read";
}

TEST_F(ScenePreviewTest, TileSetPreviewCentresTheTilesOnTheBoardAndAddsTheHighlight) {
  Game.TileStyle = 1;
  SavePicture("Boards\\BluePr.Q7B", Flat(130, 90, Color32(0, 0, 160)));
  TBitmap32 tiles = Flat(150, 20, Color32(200, 0, 0));
  SavePicture("TileSets\\JadePr.Q7B", tiles);
  // Jade has no style-1 mask of its own; the default one shows the left half only.
  TBitmap32 mask = Flat(150, 20, Color32(0, 0, 0));
  mask.FillRect({0, 0, 75, 20}, Color32(255, 255, 255));
  SavePicture("TileSets\\Default1PrA.Q7B", mask);
  // A decoy: this all-white mask belongs to style 0, and using it would show the right half of the
  // tiles as well and turn (65, 40) red.
  SavePicture("TileSets\\Jade0PrA.Q7B", Flat(150, 20, Color32(255, 255, 255)));
  TBitmap32 hover = Flat(10, 6, Color32(0, 250, 250));
  hover.FillRect({5, 0, 10, 6}, Color32(250, 250, 0));
  SavePicture("TileSets\\DefaultC.Q7B", hover);
  // The highlight's mask is opaque throughout, so the cut to its left half comes from the preview
  // routine and not from the mask.
  SavePicture("TileSets\\DefaultCa.Q7B", Flat(10, 6, Color32(255, 255, 255)));

  for (const bool highlight : {false, true}) {
    DrawTileSetPreview("Blue", "Jade", highlight);
    const TBitmap32& shown = Image1.Picture;
    // Centred at (-10, 35): the masked half reaches x 64.
    EXPECT_EQ(shown.Pixel(0, 40), Color32(200, 0, 0));
    EXPECT_EQ(shown.Pixel(64, 54), Color32(200, 0, 0));
    EXPECT_EQ(shown.Pixel(65, 40), Color32(0, 0, 160));
    EXPECT_EQ(shown.Pixel(10, 34), Color32(0, 0, 160));
    EXPECT_EQ(shown.Pixel(110, 71), highlight ? Color32(0, 250, 250) : Color32(0, 0, 160));
    EXPECT_EQ(shown.Pixel(114, 76), highlight ? Color32(0, 250, 250) : Color32(0, 0, 160));
    EXPECT_EQ(shown.Pixel(115, 71), Color32(0, 0, 160)) << "only the left half of the highlight";
  }
  ShowPreviewBack();
  EXPECT_EQ(Image1.Picture.Pixel(60, 60), Color32(0, 90, 0));
}

}  // namespace
