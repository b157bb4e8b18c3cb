// Tests of BMP files: round trips, paletted pictures, and damaged files refused by name.
#include "render/bmp_file.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <memory>

#include "platform/errors.h"
#include "render/pictures.h"
#include "tests/support/picture_fixture.h"

namespace {

// The ASSERT macros return from this helper only, so the calling test goes on after a mismatch.
// The sizes are compared first because the loop reads b with the coordinates of a.
void ExpectSamePixels(const TBitmap32& a, const TBitmap32& b) {
  ASSERT_EQ(a.Width(), b.Width());
  ASSERT_EQ(a.Height(), b.Height());
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) ASSERT_EQ(a.Pixel(x, y), b.Pixel(x, y)) << x << "," << y;
  }
}

// Writes the low byte first, as BMP headers need: 62 becomes 62, 0, 0, 0. Nothing checks the
// bounds, so the vector must already reach at + 3.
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
  // 54 is the 14-byte file header plus the 40-byte info header, so this works only for files
  // without a palette. The stride includes padding: at 5 x 3 and 24 bits a row of 15 bytes is
  // padded to 16, and 48 / 3 gives 16.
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
  // 24 bits leave no room for alpha, so those files must read back with alpha 255, while 32-bit
  // files must keep the alpha of each pixel.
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
  // The first four bytes are the bottom row, indices 0, 1, 0 and a padding byte. Pixel(0, 1)
  // therefore has index 0, and Pixel(0, 0), from the second four, has index 1.
  const std::uint8_t rows[8] = {0, 1, 0, 0, 1, 1, 0, 0};
  std::memcpy(f.data() + 62, rows, 8);
  const TBitmap32 b = LoadBmpBytes(f);
  EXPECT_EQ(b.Pixel(0, 1), Color32(10, 20, 30));
  EXPECT_EQ(b.Pixel(1, 1), Color32(1, 2, 3));
  EXPECT_EQ(b.Pixel(0, 0), Color32(1, 2, 3));
  EXPECT_EQ(b.Pixel(2, 0), Color32(10, 20, 30));
}

// Damage edits a good file in place. It is a plain function pointer, so the lambdas given to it
// cannot capture anything.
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
  // The message has to be searched for the file name, which EXPECT_THROW cannot do. An exception
  // of another type is not caught here and fails the test.
  try {
    LoadImageFile("TileSets\\Bad.Q7B", b, false, false);
    FAIL() << "loaded";
  } catch (const EPlatformError& e) {
    EXPECT_NE(std::string(e.what()).find("TileSets\\Bad.Q7B"), std::string::npos) << e.what();
  }
}

// The good file has 102 bytes: 54 of headers and 4 rows of 12. The cases patch the pixel offset at
// 10, header size at 14, width at 18, height at 22, bits per pixel at 28, compression at 30 and
// colour count at 46. A palette of 200 colours, for instance, would end at 54 + 800 = 854.
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureDamagedBmp,
    ::testing::Values(
        TDamagedBmp{"wrong magic", [](auto& f) { f[0] = 'X'; }},
        TDamagedBmp{"truncated pixels", [](auto& f) { f.resize(f.size() - 5); }},
        TDamagedBmp{"truncated header", [](auto& f) { f.resize(20); }},
        TDamagedBmp{"empty", [](auto& f) { f.clear(); }},
        TDamagedBmp{"huge width", [](auto& f) { Put32(f, 18, 100000); }},
        TDamagedBmp{"overflowing size",
                    [](auto& f) { Put32(f, 18, 0x7FFFFFFF), Put32(f, 22, 0x7FFFFFFF); }},
        TDamagedBmp{"most negative height", [](auto& f) { Put32(f, 22, 0x80000000); }},
        TDamagedBmp{"negative width",
                    [](auto& f) { Put32(f, 18, static_cast<std::uint32_t>(-4)); }},
        TDamagedBmp{"zero height", [](auto& f) { Put32(f, 22, 0); }},
        TDamagedBmp{"16 bits", [](auto& f) { f[28] = 16; }},
        TDamagedBmp{"run-length compressed", [](auto& f) { Put32(f, 30, 1); }},
        TDamagedBmp{"pixels beyond the file", [](auto& f) { Put32(f, 10, 0xFFFFFFF0); }},
        TDamagedBmp{"pixels inside the header", [](auto& f) { Put32(f, 10, 20); }},
        TDamagedBmp{"tiny info header", [](auto& f) { Put32(f, 14, 12); }},
        TDamagedBmp{"palette beyond the file", [](auto& f) { f[28] = 8, Put32(f, 46, 200); }}),
    [](const auto& info) {
      std::string name = info.param.What;
      // Test names may hold only letters, digits and underscores. The cast matters because isalnum
      // is undefined for negative values other than EOF.
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST(PictureBmpPalette, ColourIndexBeyondThePaletteIsRefused) {
  std::vector<std::uint8_t> f(14 + 40 + 4 + 4, 0);
  f[0] = 'B', f[1] = 'M';
  // The single palette entry fills bytes 54 to 57, so the pixel row starts at 58.
  Put32(f, 10, 14 + 40 + 4);
  Put32(f, 14, 40);
  Put32(f, 18, 1);
  Put32(f, 22, 1);
  f[26] = 1, f[28] = 8;
  Put32(f, 46, 1);
  f[58] = 1;  // index 1 of a one-colour palette
  EXPECT_THROW(LoadBmpBytes(f), EConvertError);
}
