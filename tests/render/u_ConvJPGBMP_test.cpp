// Tests of JPEG pictures: decoding, the kind by the last letter, and damaged files refused by
// name.
#include "render/u_ConvJPGBMP.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>

#include "platform/errors.h"
#include "render/pictures.h"
#include "tests/support/picture_fixture.h"

using PictureJpeg = PictureFolderTest;

// The conversion works in place: the stream holds JPEG bytes going in and a BMP file coming out,
// rewound so that LoadBmpStream can read it straight away. Colours are compared within 3 because
// JPEG is lossy.
TEST_F(PictureJpeg, DecodesToOpaqueColourOfTheBmpStreamKind) {
  TMemoryStream s(JpegBytes(SolidBitmap(16, 8, Color32(200, 40, 90))));
  EXPECT_TRUE(ConvertJpegStream(s, "x.Q7G"));
  EXPECT_EQ(s.Position, 0u);
  // Makes the fixed header offsets below safe to index; byte 28 is the low byte of the BMP
  // header's bits per pixel.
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

// The content never picks the decoder: a lower-case g still means JPEG, X reads as BMP, and JPEG
// bytes under a name ending in B are refused.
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
  // Edits the encoded file in place; a plain function pointer suffices because the lambdas below
  // capture nothing.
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
  // A failed load must leave the caller's pointer null, with no half-decoded picture.
  EXPECT_EQ(b, nullptr);
}

// The frame header (SOF0) holds the height and width after its marker, length and precision.
void SetJpegSize(std::vector<std::uint8_t>& f, int width, int height) {
  // The bound keeps f[i + 8] in range, and adding to i avoids the unsigned wrap that size() - 9
  // would give on a short file.
  for (std::size_t i = 0; i + 9 < f.size(); ++i) {
    if (f[i] == 0xFF && f[i + 1] == 0xC0) {
      // Both sizes are stored high byte first: 65000 is 0xFDE8, written as FD then E8.
      f[i + 5] = static_cast<std::uint8_t>(height >> 8),
            f[i + 6] = static_cast<std::uint8_t>(height);
      f[i + 7] = static_cast<std::uint8_t>(width >> 8), f[i + 8] = static_cast<std::uint8_t>(width);
      return;
    }
  }
  FAIL() << "no frame header";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PictureDamagedJpeg,
    ::testing::Values(TDamagedJpeg{"truncated", [](auto& f) { f.resize(f.size() / 2); }},
                      TDamagedJpeg{"header only", [](auto& f) { f.resize(40); }},
                      TDamagedJpeg{"wrong magic", [](auto& f) { f[0] = 0; }},
                      TDamagedJpeg{"empty", [](auto& f) { f.clear(); }},
                      TDamagedJpeg{"huge dimensions",
                                   [](auto& f) { SetJpegSize(f, 65000, 65000); }},
                      TDamagedJpeg{"zero width", [](auto& f) { SetJpegSize(f, 0, 32); }},
                      TDamagedJpeg{"large picture whose data ends early",
                                   [](auto& f) {
                                     // The header now promises 4000 by 4000 pixels while the data
                                     // still covers only 32 by 32, and the cut takes off the
                                     // closing end marker too.
                                     SetJpegSize(f, 4000, 4000);
                                     f.resize(f.size() - 2);
                                   }}),
    [](const auto& info) {
      std::string name = info.param.What;
      // GoogleTest accepts only letters, digits and underscores here, so "header only" becomes
      // "header_only".
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });
