// Shared fixture of the picture and asset tests: a temporary data folder and small scrambled
// BMP and JPEG files written into it.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "datafiles/u_Encrypt.h"
#include "game/game.h"
#include "platform/bitmap32.h"
#include "platform/data_folder.h"
#include "render/bmp_file.h"
#include "render/render_state.h"
#include "tests/support/picture_bytes.h"
#include "tests/support/test_folder.h"

inline TBitmap32 SolidBitmap(int width, int height, TColor32 colour) {
  TBitmap32 b(width, height);
  b.Clear(colour);
  return b;
}

// Every pixel different, so that a shifted or mirrored copy shows.
inline TBitmap32 PatternBitmap(int width, int height, std::uint8_t alpha = 255) {
  TBitmap32 b(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      b.SetPixel(x, y,
                 Color32(static_cast<std::uint8_t>(x * 17 + y), static_cast<std::uint8_t>(y * 29),
                         static_cast<std::uint8_t>(x * y + 3), alpha));
    }
  }
  return b;
}

class PictureFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameState();
    ResetRenderState();
    Folder = FreshTestFolder("tessaline-test");
    SetDataFolder(Folder);
  }
  void TearDown() override {
    ResetRenderState();
    std::filesystem::remove_all(Folder);
  }

  static void WriteRaw(const std::string& name, std::vector<std::uint8_t> bytes) {
    TMemoryStream s(std::move(bytes));
    SaveScrambledStream(name, DataFileSeed, s);
  }
  // A picture file of the kind its name asks for (JPEG for a final "G" or "g", else BMP).
  static void WritePicture(const std::string& name, const TBitmap32& bitmap, int bits = 24) {
    const char last = name.back();
    WriteRaw(name, last == 'G' || last == 'g' ? JpegBytes(bitmap) : BmpBytes(bitmap, bits));
  }

  std::filesystem::path Folder;
};
