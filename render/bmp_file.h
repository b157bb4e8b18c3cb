// Reading and writing Windows BMP files: uncompressed 24 and 32 bits (bottom-up or top-down) and
// 8-bit paletted; everything else, and every damaged file, is refused with the file named.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/bitmap32.h"
#include "platform/memory_stream.h"

// Reads the BMP file in stream (from its position) into bitmap, taking its size. 32-bit files keep
// their fourth byte as alpha; all others get alpha 255. EConvertError naming fileName otherwise.
void LoadBmpStream(TMemoryStream& stream, TBitmap32& bitmap, const std::string& fileName);

// Writes the bitmap as an uncompressed bottom-up BMP of 24 or 32 bits per pixel at the stream's
// position (24 bits drop the alpha).
void SaveBmpStream(const TBitmap32& bitmap, TMemoryStream& stream, int bitsPerPixel);
// The same as the bytes of a file.
std::vector<std::uint8_t> BmpBytes(const TBitmap32& bitmap, int bitsPerPixel = 24);
