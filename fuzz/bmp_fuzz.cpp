// The BMP reader.
#include "fuzz/fuzz_support.h"
#include "render/bmp_file.h"

// Feeds the input to the BMP reader as a stream; a rejection by EPlatformError is accepted.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TMemoryStream stream(fuzz::Bytes(data, size));
  TBitmap32 bitmap;
  fuzz::Expecting([&] { LoadBmpStream(stream, bitmap, "Fuzz.bmp"); });
  return 0;
}
