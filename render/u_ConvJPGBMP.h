// JPEG to BMP conversion of a buffer in place, for the pictures that go through a BMP stream.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/bitmap32.h"
#include "platform/memory_stream.h"

// Decodes the complete JPEG file in buffer (from its position) and replaces the buffer's content
// with an uncompressed 24-bit BMP file of it, position 0. A damaged JPEG raises EConvertError
// naming fileName; the buffer is then left as it was.
bool ConvertJpegStream(TMemoryStream& buffer, const std::string& fileName);

// An opaque JPEG file of the bitmap, colours at full resolution (the pictures are small, with sharp
// coloured edges).
std::vector<std::uint8_t> JpegBytes(const TBitmap32& bitmap, int quality = 100);
