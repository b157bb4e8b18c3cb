// JPEG decoding through libjpeg, with an error handler that returns to us instead of ending the
// program, and the conversion of a JPEG buffer into a 24-bit BMP buffer.
#include "render/u_ConvJPGBMP.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/cp1252.h"
#include "platform/errors.h"
#include "render/bmp_file.h"

namespace {

struct TJpegErrors {
  jpeg_error_mgr Manager;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX] = "";
};

// Fatal errors jump back to DecodeJpeg; libjpeg's own handler would end the program.
[[noreturn]] void JumpOnError(j_common_ptr info) {
  auto* errors = reinterpret_cast<TJpegErrors*>(info->err);
  (*info->err->format_message)(info, errors->Message);
  std::longjmp(errors->Jump, 1);
}

// A warning (damaged data that libjpeg would patch over, a premature end) refuses the picture at
// once: decoding on would only fill up to 16 M pixels that are thrown away. Trace messages are
// dropped.
void RefuseOnWarning(j_common_ptr info, int level) {
  if (level < 0) JumpOnError(info);
}

// Heap-held so that nothing the jump returns to lives in a register of DecodeJpeg's frame.
struct TJpegDecoder {
  jpeg_decompress_struct Info{};
  TJpegErrors Errors;
  TJpegDecoder() {
    Info.err = jpeg_std_error(&Errors.Manager);
    Errors.Manager.error_exit = JumpOnError;
    Errors.Manager.emit_message = RefuseOnWarning;
    jpeg_create_decompress(&Info);
  }
  ~TJpegDecoder() { jpeg_destroy_decompress(&Info); }
  TJpegDecoder(const TJpegDecoder&) = delete;
  TJpegDecoder& operator=(const TJpegDecoder&) = delete;
};

[[noreturn]] void Refuse(const std::string& fileName, const std::string& what) {
  throw EConvertError("'" + Cp1252ToUtf8(fileName) + "': damaged JPEG picture (" + what + ")");
}

// The row lives in libjpeg's own pool: an error or a warning jumps out of jpeg_read_scanlines,
// past any destructor of this frame.
void ReadPixels(jpeg_decompress_struct& info, TBitmap32& bitmap) {
  JSAMPARRAY rows = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                              info.output_width * 3, 1);
  const JSAMPLE* row = rows[0];
  while (info.output_scanline < info.output_height) {
    const int y = static_cast<int>(info.output_scanline);
    if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
    TColor32* out = bitmap.PixelPtr(0, y);
    for (int x = 0; x < bitmap.Width(); ++x) {
      out[x] = Color32(row[x * 3], row[x * 3 + 1], row[x * 3 + 2]);
    }
  }
}

void DecodeJpeg(const std::uint8_t* data, std::size_t size, const std::string& fileName,
                TBitmap32& bitmap) {
  if (size == 0) Refuse(fileName, "empty");
  const auto decoder = std::make_unique<TJpegDecoder>();
  jpeg_decompress_struct& info = decoder->Info;
  if (setjmp(decoder->Errors.Jump) != 0) Refuse(fileName, decoder->Errors.Message);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  const long long width = info.image_width, height = info.image_height;
  if (width > kMaxBitmapSide || height > kMaxBitmapSide || width * height > kMaxPicturePixels) {
    Refuse(fileName, "size " + std::to_string(width) + " x " + std::to_string(height));
  }
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  bitmap.SetSize(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
  ReadPixels(info, bitmap);
  jpeg_finish_decompress(&info);
}

}  // namespace

bool ConvertJpegStream(TMemoryStream& buffer, const std::string& fileName) {
  TBitmap32 picture;
  const std::size_t start = buffer.Position > buffer.Size() ? buffer.Size() : buffer.Position;
  DecodeJpeg(buffer.Bytes.data() + start, buffer.Size() - start, fileName, picture);
  buffer.Clear();
  SaveBmpStream(picture, buffer, 24);
  buffer.Position = 0;
  return true;
}

std::vector<std::uint8_t> JpegBytes(const TBitmap32& bitmap, int quality) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(bitmap.Width());
  info.image_height = static_cast<JDIMENSION>(bitmap.Height());
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  for (int c = 0; c < info.num_components; ++c)
    info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
  info.optimize_coding = TRUE;
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(bitmap.Width()) * 3);
  while (info.next_scanline < info.image_height) {
    const TColor32* in = bitmap.PixelPtr(0, static_cast<int>(info.next_scanline));
    for (int x = 0; x < bitmap.Width(); ++x) {
      row[3 * x] = RedOf(in[x]);
      row[3 * x + 1] = GreenOf(in[x]);
      row[3 * x + 2] = BlueOf(in[x]);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<std::uint8_t> bytes(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}
