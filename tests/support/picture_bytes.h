// Picture files as bytes: a bitmap as BMP or as baseline JPEG, for the tests' and the fuzz
// targets' small data folders.
#pragma once

#include <jpeglib.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/bitmap32.h"
#include "platform/memory_stream.h"
#include "render/bmp_file.h"

// Turns a bitmap into the bytes of a picture file without a file on disk: BMP through
// SaveBmpStream into a memory stream, JPEG through libjpeg into a buffer that is copied into the
// returned vector.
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
  // libjpeg allocates this buffer with malloc and updates out and size, which are final only after
  // jpeg_finish_compress; hence the copy after that call and the std::free at the end.
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = static_cast<JDIMENSION>(bitmap.Width());
  info.image_height = static_cast<JDIMENSION>(bitmap.Height());
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space and reset the quality, so this call stands between the
  // two.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  // Three bytes per pixel: pixel 2 fills row[6] to row[8], and alpha is dropped.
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
