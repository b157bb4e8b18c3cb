// The JPEG conversion and the BMP it leaves, as the picture loader reads them.
#include "fuzz/fuzz_support.h"
#include "render/bmp_file.h"
#include "render/u_ConvJPGBMP.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TMemoryStream stream(fuzz::Bytes(data, size));
  fuzz::Expecting([&] {
    if (!ConvertJpegStream(stream, "Fuzz.Q7G")) return;
    TBitmap32 bitmap;
    LoadBmpStream(stream, bitmap, "Fuzz.Q7G");
  });
  return 0;
}
