// JPEG to BMP conversion of a buffer in place, for the pictures that go through a BMP stream.
#pragma once

#include <string>

#include "platform/memory_stream.h"

// Decodes the complete JPEG file in buffer (from its position) and replaces the buffer's content
// with an uncompressed 24-bit BMP file of it, position 0. A damaged JPEG raises EConvertError
// naming fileName; the buffer is then left as it was.
bool ConvertJpegStream(TMemoryStream& buffer, const std::string& fileName);
