// Tests of picture loading: BMP round trips and damaged BMP and JPEG files, the grey mask, the key
// colour and the draw modes that LoadImageFile leaves.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <memory>

#include "platform/errors.h"
#include "render/bmp_file.h"
#include "render/pictures.h"
#include "render/u_ConvJPGBMP.h"
#include "tests/support/picture_fixture.h"

namespace {

void ExpectSamePixels(const TBitmap32& a, const TBitmap32& b) {
  ASSERT_EQ(a.Width(), b.Width());
  ASSERT_EQ(a.Height(), b.Height());
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) ASSERT_EQ(a.Pixel(x, y), b.Pixel(x, y)) << x << "," << y;
  }
}

void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

TBitmap32 LoadBmpBytes(std::vector<std::uint8_t> bytes) {
  TMemoryStream s(std::move(bytes));
  TBitmap32 b;
  LoadBmpStream(s, b, "test.bmp");
  return b;
}

// The same pixels stored top-down: negative height, rows in reverse order.
std::vector<std::uint8_t> TopDown(const std::vector<std::uint8_t>& bottomUp, int height) {
  std::vector<std::uint8_t> out = bottomUp;
  const std::size_t offset = 54, stride = (bottomUp.size() - offset) / height;
  Put32(out, 22, static_cast<std::uint32_t>(-height));
  for (int y = 0; y < height; ++y) {
    std::memcpy(out.data() + offset + y * stride,
                bottomUp.data() + offset + (height - 1 - y) * stride, stride);
  }
  return out;
}

}  // namespace

TEST(PictureBmp, RoundTripsAt24And32BitsBottomUpAndTopDown) {
  // 5 pixels wide: 24-bit rows need padding.
  const TBitmap32 picture = PatternBitmap(5, 3, 77);
  TBitmap32 opaque = picture;
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) opaque.SetPixel(x, y, picture.Pixel(x, y) | 0xFF000000);
  }
  ExpectSamePixels(LoadBmpBytes(BmpBytes(picture, 24)), opaque);
  ExpectSamePixels(LoadBmpBytes(BmpBytes(picture, 32)), picture);
  ExpectSamePixels(LoadBmpBytes(TopDown(BmpBytes(picture, 24), 3)), opaque);
  ExpectSamePixels(LoadBmpBytes(TopDown(BmpBytes(picture, 32), 3)), picture);
}

TEST(PictureBmp, ReadsEightBitPaletted) {
  // 3 x 2, palette of 2 colours, rows padded to 4 bytes, bottom row first.
  std::vector<std::uint8_t> f(14 + 40 + 8 + 8, 0);
  f[0] = 'B', f[1] = 'M';
  Put32(f, 2, static_cast<std::uint32_t>(f.size()));
  Put32(f, 10, 14 + 40 + 8);
  Put32(f, 14, 40);
  Put32(f, 18, 3);
  Put32(f, 22, 2);
  f[26] = 1, f[28] = 8;
  Put32(f, 46, 2);
  const std::uint8_t palette[8] = {30, 20, 10, 0, 3, 2, 1, 0};  // blue, green, red, unused
  std::memcpy(f.data() + 54, palette, 8);
  const std::uint8_t rows[8] = {0, 1, 0, 0, 1, 1, 0, 0};
  std::memcpy(f.data() + 62, rows, 8);
  const TBitmap32 b = LoadBmpBytes(f);
  EXPECT_EQ(b.Pixel(0, 1), Color32(10, 20, 30));
  EXPECT_EQ(b.Pixel(1, 1), Color32(1, 2, 3));
  EXPECT_EQ(b.Pixel(0, 0), Color32(1, 2, 3));
  EXPECT_EQ(b.Pixel(2, 0), Color32(10, 20, 30));
}

struct TDamagedBmp {
  const char* What;
  void (*Damage)(std::vector<std::uint8_t>&);
};

class PictureDamagedBmp : public PictureFolderTest,
                          public ::testing::WithParamInterface<TDamagedBmp> {};

TEST_P(PictureDamagedBmp, IsRefusedNamingTheFile) {
  std::vector<std::uint8_t> bytes = BmpBytes(PatternBitmap(4, 4), 24);
  GetParam().Damage(bytes);
  WriteRaw("TileSets\\Bad.Q7B", bytes);
  std::unique_ptr<TBitmap32> b;
  try {
    LoadImageFile("TileSets\\Bad.Q7B", b, false, false);
    FAIL() << "loaded";
  } catch (const EPlatformError& e) {
    EXPECT_NE(std::string(e.what()).find("TileSets\\Bad.Q7B"), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PictureDamagedBmp,
    ::testing::Values(
        TDamagedBmp{"wrong magic", [](auto& f) { f[0] = 'X'; }},
        TDamagedBmp{"truncated pixels", [](auto& f) { f.resize(f.size() - 5); }},
        TDamagedBmp{"truncated header", [](auto& f) { f.resize(20); }},
        TDamagedBmp{"empty", [](auto& f) { f.clear(); }},
        TDamagedBmp{"huge width", [](auto& f) { Put32(f, 18, 100000); }},
        TDamagedBmp{"overflowing size", [](auto& f) { Put32(f, 18, 0x7FFFFFFF), Put32(f, 22, 0x7FFFFFFF); }},
        TDamagedBmp{"most negative height", [](auto& f) { Put32(f, 22, 0x80000000); }},
        TDamagedBmp{"negative width", [](auto& f) { Put32(f, 18, static_cast<std::uint32_t>(-4)); }},
        TDamagedBmp{"zero height", [](auto& f) { Put32(f, 22, 0); }},
        TDamagedBmp{"16 bits", [](auto& f) { f[28] = 16; }},
        TDamagedBmp{"run-length compressed", [](auto& f) { Put32(f, 30, 1); }},
        TDamagedBmp{"pixels beyond the file", [](auto& f) { Put32(f, 10, 0xFFFFFFF0); }},
        TDamagedBmp{"pixels inside the header", [](auto& f) { Put32(f, 10, 20); }},
        TDamagedBmp{"tiny info header", [](auto& f) { Put32(f, 14, 12); }},
        TDamagedBmp{"palette beyond the file", [](auto& f) { f[28] = 8, Put32(f, 46, 200); }}),
    [](const auto& info) {
      std::string name = info.param.What;
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST(PictureBmpPalette, ColourIndexBeyondThePaletteIsRefused) {
  std::vector<std::uint8_t> f(14 + 40 + 4 + 4, 0);
  f[0] = 'B', f[1] = 'M';
  Put32(f, 10, 14 + 40 + 4);
  Put32(f, 14, 40);
  Put32(f, 18, 1);
  Put32(f, 22, 1);
  f[26] = 1, f[28] = 8;
  Put32(f, 46, 1);
  f[58] = 1;  // index 1 of a one-colour palette
  EXPECT_THROW(LoadBmpBytes(f), EConvertError);
}

using PictureJpeg = PictureFolderTest;

TEST_F(PictureJpeg, DecodesToOpaqueColourOfTheBmpStreamKind) {
  TMemoryStream s(JpegBytes(SolidBitmap(16, 8, Color32(200, 40, 90))));
  EXPECT_TRUE(ConvertJpegStream(s, "x.Q7G"));
  EXPECT_EQ(s.Position, 0u);
  ASSERT_GE(s.Size(), 30u);
  EXPECT_EQ(s.Bytes[0], 'B');
  EXPECT_EQ(s.Bytes[28], 24);
  TBitmap32 b;
  LoadBmpStream(s, b, "x.Q7G");
  ASSERT_EQ(b.Width(), 16);
  ASSERT_EQ(b.Height(), 8);
  const TColor32 c = b.Pixel(7, 3);
  EXPECT_EQ(AlphaOf(c), 255);
  EXPECT_NEAR(RedOf(c), 200, 3);
  EXPECT_NEAR(GreenOf(c), 40, 3);
  EXPECT_NEAR(BlueOf(c), 90, 3);
}

TEST_F(PictureJpeg, KindFollowsTheLastLetterOnly) {
  const TBitmap32 picture = SolidBitmap(8, 8, Color32(0, 255, 0));
  WriteRaw("Graphics\\Lower.q7g", JpegBytes(picture));
  WriteRaw("Graphics\\Bmp.Q7X", BmpBytes(picture));
  WriteRaw("Graphics\\NotBmp.Q7B", JpegBytes(picture));
  std::unique_ptr<TBitmap32> b;
  LoadImageFile("Graphics\\Lower.q7g", b, false, false);
  EXPECT_EQ(b->Width(), 8);
  LoadImageFile("Graphics\\Bmp.Q7X", b, false, false);
  EXPECT_EQ(b->Pixel(3, 3), Color32(0, 255, 0));
  EXPECT_THROW(LoadImageFile("Graphics\\NotBmp.Q7B", b, false, false), EConvertError);
}

struct TDamagedJpeg {
  const char* What;
  void (*Damage)(std::vector<std::uint8_t>&);
};

class PictureDamagedJpeg : public PictureFolderTest,
                           public ::testing::WithParamInterface<TDamagedJpeg> {};

// A damaged JPEG never ends the program (libjpeg's own handler would): it is an error naming it.
TEST_P(PictureDamagedJpeg, IsRefusedNamingTheFile) {
  std::vector<std::uint8_t> bytes = JpegBytes(PatternBitmap(32, 32));
  GetParam().Damage(bytes);
  WriteRaw("Boards\\Bad.Q7G", bytes);
  std::unique_ptr<TBitmap32> b;
  try {
    LoadImageFile("Boards\\Bad.Q7G", b, false, false);
    FAIL() << "loaded";
  } catch (const EConvertError& e) {
    EXPECT_NE(std::string(e.what()).find("Boards\\Bad.Q7G"), std::string::npos) << e.what();
  }
  EXPECT_EQ(b, nullptr);
}

// The frame header (SOF0) holds the height and width after its marker, length and precision.
void SetJpegSize(std::vector<std::uint8_t>& f, int width, int height) {
  for (std::size_t i = 0; i + 9 < f.size(); ++i) {
    if (f[i] == 0xFF && f[i + 1] == 0xC0) {
      f[i + 5] = static_cast<std::uint8_t>(height >> 8), f[i + 6] = static_cast<std::uint8_t>(height);
      f[i + 7] = static_cast<std::uint8_t>(width >> 8), f[i + 8] = static_cast<std::uint8_t>(width);
      return;
    }
  }
  FAIL() << "no frame header";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PictureDamagedJpeg,
    ::testing::Values(
        TDamagedJpeg{"truncated", [](auto& f) { f.resize(f.size() / 2); }},
        TDamagedJpeg{"header only", [](auto& f) { f.resize(40); }},
        TDamagedJpeg{"wrong magic", [](auto& f) { f[0] = 0; }},
        TDamagedJpeg{"empty", [](auto& f) { f.clear(); }},
        TDamagedJpeg{"huge dimensions", [](auto& f) { SetJpegSize(f, 65000, 65000); }},
        TDamagedJpeg{"zero width", [](auto& f) { SetJpegSize(f, 0, 32); }}),
    [](const auto& info) {
      std::string name = info.param.What;
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

using PictureMask = PictureFolderTest;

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
  EXPECT_NEAR(AlphaOf(b->Pixel(4, 4)), 255, 2);
  LoadImageFile("TileSets\\SetSymb.Q7G", b, true, false, "TileSets\\Half.Q7B");
  EXPECT_EQ(AlphaOf(b->Pixel(4, 4)), 128);
}

TEST_F(PictureMask, MaskOfAnotherSizeIsRefusedNamingBothFiles) {
  WritePicture("TileSets\\AF.Q7B", SolidBitmap(10, 4, Color32(1, 2, 3)));
  WritePicture("TileSets\\A0FA.Q7B", SolidBitmap(10, 5, Color32(1, 2, 3)));
  std::unique_ptr<TBitmap32> b;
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
  EXPECT_THROW(LoadImageFile("TileSets\\AE.Q7B", b, true, false), EFileOpenError);
  EXPECT_THROW(LoadImageFile("TileSets\\Missing.Q7B", b, false, false), EFileOpenError);
}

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
