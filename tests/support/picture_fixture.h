// Shared fixture of the picture and asset tests: a temporary data folder and small scrambled
// BMP and JPEG files written into it.
#pragma once

#include <gtest/gtest.h>
#include <jpeglib.h>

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

inline std::vector<std::uint8_t> BmpBytes(const TBitmap32& bitmap, int bits = 24) {
  TMemoryStream s;
  SaveBmpStream(bitmap, s, bits);
  return s.Bytes;
}

// A baseline JPEG of the bitmap's colours.
inline std::vector<std::uint8_t> JpegBytes(const TBitmap32& bitmap, int quality = 100) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = static_cast<JDIMENSION>(bitmap.Width());
  info.image_height = static_cast<JDIMENSION>(bitmap.Height());
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(bitmap.Width()) * 3);
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      const TColor32 c = bitmap.Pixel(x, y);
      row[x * 3] = RedOf(c), row[x * 3 + 1] = GreenOf(c), row[x * 3 + 2] = BlueOf(c);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<std::uint8_t> bytes(out, out + size);
  jpeg_destroy_compress(&info);
  std::free(out);
  return bytes;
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
