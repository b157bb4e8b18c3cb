// Tests of picture loading: the grey mask, the key colour and the draw modes that LoadImageFile
// leaves.
#include "render/pictures.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/errors.h"
#include "tests/support/picture_fixture.h"

using PictureMask = PictureFolderTest;

// The grey level weighs the channels unequally: pure green gives alpha 173, red 60 and blue 20.
// These add up to 253 while white gives 255, so the fraction is dropped after the channels are
// added, not before. The mask changes alpha alone, hence the comparison of the low 24 bits.
TEST_F(PictureMask, GreyLevelBecomesAlphaAndColoursStay) {
  const TColor32 greys[5] = {Color32(255, 255, 255), Color32(0, 0, 0), Color32(255, 0, 0),
                             Color32(0, 255, 0), Color32(0, 0, 255)};
  const int alphas[5] = {255, 0, 60, 173, 20};
  TBitmap32 mask(5, 1);
  for (int x = 0; x < 5; ++x) mask.SetPixel(x, 0, greys[x]);
  const TBitmap32 picture = PatternBitmap(5, 1);
  WritePicture("Boards\\DefaultN.Q7B", picture);
  WritePicture("Boards\\DefaultNa.Q7B", mask);
  std::unique_ptr<TBitmap32> b;
  // No mask is named, so the loader takes DefaultNa.Q7B, derived from the picture's own name. It
  // also creates the bitmap, as b is still empty.
  LoadImageFile("Boards\\DefaultN.Q7B", b, true, false);
  EXPECT_EQ(b->DrawMode, dmBlend);
  for (int x = 0; x < 5; ++x) {
    EXPECT_EQ(AlphaOf(b->Pixel(x, 0)), alphas[x]) << x;
    EXPECT_EQ(b->Pixel(x, 0) & 0xFFFFFF, picture.Pixel(x, 0) & 0xFFFFFF) << x;
  }
}

TEST_F(PictureMask, ExplicitNameAndJpegMaskOfAJpegPicture) {
  WritePicture("TileSets\\SetSymb.Q7G", SolidBitmap(8, 8, Color32(10, 10, 10)));
  WritePicture("TileSets\\SetSymba.Q7G", SolidBitmap(8, 8, Color32(255, 255, 255)));
  WritePicture("TileSets\\Half.Q7B", SolidBitmap(8, 8, Color32(128, 128, 128)));
  std::unique_ptr<TBitmap32> b;
  LoadImageFile("TileSets\\SetSymb.Q7G", b, true, false);
  // JPEG is lossy, so an alpha taken from such a mask is checked to within 2 and not exactly.
  EXPECT_NEAR(AlphaOf(b->Pixel(4, 4)), 255, 2);
  // The derived mask is still there and would give about 255; 128 shows that a named mask wins and
  // that it may have another format than its picture.
  LoadImageFile("TileSets\\SetSymb.Q7G", b, true, false, "TileSets\\Half.Q7B");
  EXPECT_EQ(AlphaOf(b->Pixel(4, 4)), 128);
}

TEST_F(PictureMask, MaskOfAnotherSizeIsRefusedNamingBothFiles) {
  WritePicture("TileSets\\AF.Q7B", SolidBitmap(10, 4, Color32(1, 2, 3)));
  WritePicture("TileSets\\A0FA.Q7B", SolidBitmap(10, 5, Color32(1, 2, 3)));
  std::unique_ptr<TBitmap32> b;
  // The widths agree and the heights are 4 and 5, so comparing widths would not be enough. The try
  // block is needed to read the message; FAIL covers the case in which nothing is thrown.
  try {
    LoadImageFile("TileSets\\AF.Q7B", b, true, false, "TileSets\\A0FA.Q7B");
    FAIL() << "loaded";
  } catch (const EConvertError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("TileSets\\AF.Q7B"), std::string::npos) << message;
    EXPECT_NE(message.find("TileSets\\A0FA.Q7B"), std::string::npos) << message;
  }
}

TEST_F(PictureMask, MissingMaskIsAFileOpenError) {
  WritePicture("TileSets\\AE.Q7B", SolidBitmap(2, 2, 0));
  std::unique_ptr<TBitmap32> b;
  // The picture itself exists here, so the error comes from AEa.Q7B: a picture is not loaded
  // without the mask asked for. In the next line the picture is what cannot be opened.
  EXPECT_THROW(LoadImageFile("TileSets\\AE.Q7B", b, true, false), EFileOpenError);
  EXPECT_THROW(LoadImageFile("TileSets\\Missing.Q7B", b, false, false), EFileOpenError);
}

// The last four characters are the dot and the extension, so the rule relies on extensions of
// three characters.
TEST(PictureMaskName, LetterAGoesBeforeTheLastFourCharacters) {
  EXPECT_EQ(DerivedMaskName("TileSets\\MahJonggSymb.Q7G"), "TileSets\\MahJonggSymba.Q7G");
  EXPECT_EQ(DerivedMaskName("Boards\\PurpleN_0.Q7B"), "Boards\\PurpleN_0a.Q7B");
}

using PictureColourKey = PictureFolderTest;

TEST_F(PictureColourKey, OnlyExactMagentaBecomesTransparent) {
  TBitmap32 picture = SolidBitmap(3, 1, Color32(255, 0, 255));
  picture.SetPixel(1, 0, Color32(255, 0, 254));
  picture.SetPixel(2, 0, Color32(254, 0, 255));
  WritePicture("TileSets\\AB.Q7B", picture);
  std::unique_ptr<TBitmap32> b;
  // The neighbours are one step off in blue or red and stay opaque, so the comparison has no
  // tolerance. The keyed pixel keeps its colour and loses its alpha, which takes effect in drawing
  // because the mode becomes dmBlend.
  LoadImageFile("TileSets\\AB.Q7B", b, false, true);
  EXPECT_EQ(b->DrawMode, dmBlend);
  EXPECT_EQ(b->Pixel(0, 0), Color32(255, 0, 255, 0));
  EXPECT_EQ(b->Pixel(1, 0), Color32(255, 0, 254));
  EXPECT_EQ(b->Pixel(2, 0), Color32(254, 0, 255));
}

using PictureLoad = PictureFolderTest;

TEST_F(PictureLoad, PlainPictureIsOpaqueAndReloadsInPlaceWithTheNewSize) {
  WritePicture("Boards\\Big.Q7B", SolidBitmap(6, 5, Color32(1, 2, 3)), 32);
  WritePicture("Boards\\Small.Q7B", SolidBitmap(2, 3, Color32(4, 5, 6)));
  std::unique_ptr<TBitmap32> b;
  LoadImageFile("Boards\\Big.Q7B", b, false, false);
  // A reload must fill the same bitmap object, so that pointers taken earlier stay valid. The load
  // sets DrawMode afresh, from dmBlend back to dmOpaque, but leaves the caller's MasterAlpha of 99
  // alone.
  TBitmap32* const held = b.get();
  b->DrawMode = dmBlend;
  b->MasterAlpha = 99;
  LoadImageFile("Boards\\Small.Q7B", b, false, false);
  EXPECT_EQ(b.get(), held);
  EXPECT_EQ(b->Width(), 2);
  EXPECT_EQ(b->Height(), 3);
  EXPECT_EQ(b->Pixel(1, 2), Color32(4, 5, 6));
  EXPECT_EQ(b->DrawMode, dmOpaque);
  EXPECT_EQ(b->MasterAlpha, 99);
}
