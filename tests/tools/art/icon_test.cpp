// The drawn application icon: the window's picture and the desktop's icon set at every size.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "shell/window_icon.h"

namespace {

// Checks the icon in two forms: a few telling pixels of WindowIconImage, and the PNG and SVG files
// below the folder TESSALINE_ICON_THEME. PNG sizes are read from the header bytes alone, so no
// picture is decoded.
std::uint32_t Alpha(std::uint32_t pixel) { return pixel >> 24; }

TEST(ApplicationIcon, WindowIconIsATileOnAClearGround) {
  const TWindowIcon& icon = WindowIconImage;
  ASSERT_EQ(icon.Width, 64);
  ASSERT_EQ(icon.Height, 64);
  // Rows follow each other from the top: at(42, 35) reads index 35 * 64 + 42 = 2282.
  const auto at = [&](int x, int y) { return icon.Pixels[y * icon.Width + x]; };
  EXPECT_EQ(Alpha(at(0, 63)), 0u) << "the corners stay clear";
  EXPECT_EQ(Alpha(at(63, 0)), 0u);
  EXPECT_EQ(Alpha(at(42, 35)), 255u) << "the front tile's face is solid";
  // The face's emblem: a red heart on the front tile.
  const std::uint32_t heart = at(42, 35);
  // Red must be more than twice green: with green at 60, red has to reach 121.
  EXPECT_GT((heart >> 16) & 0xFF, 2 * ((heart >> 8) & 0xFF)) << std::hex << heart;
}

// A PNG's width and height from its header.
std::pair<int, int> PngSize(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Zeroed so that a missing file gives (0, 0) and fails the comparison.
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  const auto number = [&](int at) {
    return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
  };
  // Signature, chunk length and chunk type take 16 bytes; then come width and height, high byte
  // first, so 00 00 01 00 is 256.
  return {number(16), number(20)};
}

TEST(ApplicationIcon, EverySizeOfTheIconThemeIsDrawn) {
  const std::filesystem::path theme = TESSALINE_ICON_THEME;
  for (const int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    EXPECT_EQ(PngSize(theme / folder / "apps" / "tessaline.png"), std::make_pair(size, size))
        << folder;
  }
  std::ifstream svg(theme / "scalable" / "apps" / "tessaline.svg");
  const std::string text((std::istreambuf_iterator<char>(svg)), {});
  EXPECT_NE(text.find("<svg"), std::string::npos);
  EXPECT_NE(text.find("viewBox=\"0 0 256 256\""), std::string::npos);
}

}  // namespace
