// Our BMP reader and writer. The reader checks every size against the file before it allocates,
// so a damaged or hostile file ends in an error naming it, never in a crash.
#include "render/bmp_file.h"

#include <vector>

#include "platform/cp1252.h"
#include "platform/errors.h"

namespace {

// Converts between BMP bytes and TBitmap32. For reading, LoadBmpStream wraps the rest of the
// stream in TBmpBytes, ReadLayout turns the headers and palette into a TBmpLayout, and ReadRow
// converts the pixels row by row using that layout. Bad input met on the way ends in Refuse, which
// throws EConvertError. SaveBmpStream builds an uncompressed file of 24 or 32 bits in memory and
// appends it in one write, and BmpBytes returns the same bytes as a vector.
constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kRgb = 0, kBitFields = 3;

[[noreturn]] void Refuse(const std::string& fileName, const std::string& what) {
  throw EConvertError("'" + Cp1252ToUtf8(fileName) + "': damaged or unsupported BMP picture (" +
                      what + ")");
}

// Little-endian fields of the file, each checked to lie inside it.
class TBmpBytes {
 public:
  // Copies neither the bytes nor the name, so both must outlive this object and any pointer that
  // Span hands out.
  TBmpBytes(const std::uint8_t* data, std::size_t size, const std::string& fileName)
      : FData(data), FSize(size), FFileName(fileName) {}

  std::uint32_t U32(std::size_t at) const {
    Need(at, 4, "header");
    // The top byte is widened to unsigned first, since a value of 0x80 or more shifted by 24 would
    // not fit a signed int.
    return FData[at] | (FData[at + 1] << 8) | (FData[at + 2] << 16) |
           (std::uint32_t{FData[at + 3]} << 24);
  }
  std::int32_t I32(std::size_t at) const { return static_cast<std::int32_t>(U32(at)); }
  std::uint16_t U16(std::size_t at) const {
    Need(at, 2, "header");
    return static_cast<std::uint16_t>(FData[at] | (FData[at + 1] << 8));
  }
  const std::uint8_t* Span(std::size_t at, std::size_t count, const char* what) const {
    Need(at, count, what);
    return FData + at;
  }

 private:
  void Need(std::size_t at, std::size_t count, const char* what) const {
    // Compares by subtraction because at + count could wrap around. With 100 bytes, a 4-byte field
    // at 98 leaves 100 - 98 = 2 and is refused; the first test keeps the subtraction from going
    // below zero.
    if (at > FSize || FSize - at < count) Refuse(FFileName, std::string("truncated ") + what);
  }
  const std::uint8_t* FData;
  std::size_t FSize;
  const std::string& FFileName;
};

// What the row readers need from the headers. Palette stays empty for 24 and 32 bits, and Stride
// is the byte length of a file row with its padding.
struct TBmpLayout {
  int Width = 0, Height = 0;
  bool TopDown = false;
  int Bits = 0;
  std::size_t Stride = 0;
  std::vector<TColor32> Palette;
};

// Only the masks of the plain 32-bit layout (blue, green, red, alpha bytes) are accepted.
void CheckBitFields(const TBmpBytes& in, std::uint32_t headerSize, const std::string& fileName) {
  // Byte 54 holds the masks in both cases: right behind a 40-byte header, or as fields inside a
  // longer one.
  const std::size_t at = kFileHeaderSize + kInfoHeaderSize;
  const bool ok = in.U32(at) == 0x00FF0000 && in.U32(at + 4) == 0x0000FF00 &&
                  in.U32(at + 8) == 0x000000FF &&
                  (headerSize < 56 || in.U32(at + 12) == 0xFF000000 || in.U32(at + 12) == 0);
  if (!ok) Refuse(fileName, "colour masks other than 8 bits each");
}

std::vector<TColor32> ReadPalette(const TBmpBytes& in, std::uint32_t headerSize, int bits,
                                  std::uint32_t pixelOffset, const std::string& fileName) {
  const std::uint32_t most = 1u << bits;
  // A stored count of 0 stands for the full palette: 2, 16 or 256 colours for 1, 4 or 8 bits.
  std::uint32_t count = in.U32(kFileHeaderSize + 32);
  if (count == 0) count = most;
  if (count > most) Refuse(fileName, "palette of " + std::to_string(count) + " colours");
  const std::size_t at = kFileHeaderSize + headerSize;
  if (at + std::size_t{count} * 4 > pixelOffset) Refuse(fileName, "palette overlaps the pixels");
  const std::uint8_t* p = in.Span(at, std::size_t{count} * 4, "palette");
  std::vector<TColor32> palette(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    // Palette entries lie in the file as blue, green, red and a fourth byte that is ignored here.
    palette[i] = Color32(p[i * 4 + 2], p[i * 4 + 1], p[i * 4]);
  }
  return palette;
}

TBmpLayout ReadLayout(const TBmpBytes& in, const std::string& fileName) {
  if (in.U16(0) != 0x4D42) Refuse(fileName, "no BM signature");
  const std::uint32_t pixelOffset = in.U32(10);
  const std::uint32_t headerSize = in.U32(kFileHeaderSize);
  // The upper bound also keeps the later sums of header size and offsets far from overflowing.
  if (headerSize < kInfoHeaderSize || headerSize > 1024) {
    Refuse(fileName, "info header of " + std::to_string(headerSize) + " bytes");
  }
  TBmpLayout l;
  // Held in 64 bits so that negating the lowest 32-bit height, -2147483648, cannot overflow.
  const long long width = in.I32(kFileHeaderSize + 4);
  long long height = in.I32(kFileHeaderSize + 8);
  l.TopDown = height < 0;
  if (l.TopDown) height = -height;
  if (width < 1 || height < 1 || width > kMaxBitmapSide || height > kMaxBitmapSide ||
      width * height > kMaxPicturePixels) {
    Refuse(fileName, "size " + std::to_string(width) + " x " + std::to_string(height));
  }
  l.Width = static_cast<int>(width);
  l.Height = static_cast<int>(height);
  if (in.U16(kFileHeaderSize + 12) != 1) Refuse(fileName, "planes other than 1");
  l.Bits = in.U16(kFileHeaderSize + 14);
  const std::uint32_t compression = in.U32(kFileHeaderSize + 16);
  const bool paletted = l.Bits == 1 || l.Bits == 4 || l.Bits == 8;
  if (!paletted && l.Bits != 24 && l.Bits != 32) {
    Refuse(fileName, std::to_string(l.Bits) + " bits per pixel");
  }
  // Bit fields are accepted for 32 bits alone; any other non-zero compression, run-length coding
  // included, is refused.
  if (l.Bits == 32 && compression == kBitFields) {
    CheckBitFields(in, headerSize, fileName);
  } else if (compression != kRgb) {
    Refuse(fileName, "compression " + std::to_string(compression));
  }
  if (pixelOffset < kFileHeaderSize + headerSize) Refuse(fileName, "pixels inside the header");
  if (paletted) l.Palette = ReadPalette(in, headerSize, l.Bits, pixelOffset, fileName);
  // Rounds the row up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
  // words, so 16 bytes with one of padding.
  l.Stride = (static_cast<std::size_t>(l.Width) * static_cast<std::size_t>(l.Bits) + 31) / 32 * 4;
  return l;
}

void ReadPalettedRow(const std::uint8_t* row, const TBmpLayout& l, TColor32* out,
                     const std::string& fileName) {
  const int perByte = 8 / l.Bits;
  const unsigned mask = (1u << l.Bits) - 1;
  for (int x = 0; x < l.Width; ++x) {
    // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 shifts by 4 and x = 1 by 0; at
    // 1 bit, x = 10 takes byte 1 shifted by 5.
    const int shift = 8 - l.Bits * (x % perByte + 1);
    const unsigned index = (row[x / perByte] >> shift) & mask;
    // The palette may be shorter than the bit depth allows: with 10 colours at 4 bits, an index of
    // 12 must not be looked up.
    if (index >= l.Palette.size()) Refuse(fileName, "colour index beyond the palette");
    out[x] = l.Palette[index];
  }
}

void ReadRow(const std::uint8_t* row, const TBmpLayout& l, TColor32* out,
             const std::string& fileName) {
  if (l.Bits == 24) {
    for (int x = 0; x < l.Width; ++x, row += 3) out[x] = Color32(row[2], row[1], row[0]);
  } else if (l.Bits == 32) {
    for (int x = 0; x < l.Width; ++x, row += 4) out[x] = Color32(row[2], row[1], row[0], row[3]);
  } else {
    ReadPalettedRow(row, l, out, fileName);
  }
}

void PutU16(std::uint8_t* at, std::uint32_t v) {
  at[0] = static_cast<std::uint8_t>(v);
  at[1] = static_cast<std::uint8_t>(v >> 8);
}
void PutU32(std::uint8_t* at, std::uint32_t v) {
  PutU16(at, v & 0xFFFF);
  PutU16(at + 2, v >> 16);
}

}  // namespace

// Reads from the stream's current position, and the offsets in the file count from there. Success
// moves Position to the end of the stream, past any bytes behind the pixels; a refusal leaves it
// unchanged.
void LoadBmpStream(TMemoryStream& stream, TBitmap32& bitmap, const std::string& fileName) {
  if (stream.Position > stream.Size()) Refuse(fileName, "empty");
  const TBmpBytes in(stream.Bytes.data() + stream.Position, stream.Size() - stream.Position,
                     fileName);
  const TBmpLayout l = ReadLayout(in, fileName);
  // Checks the whole pixel block before SetSize, so a truncated file leaves the bitmap untouched
  // and the row loop needs no further bounds checks. A bad colour index is found later, with
  // earlier rows already written.
  const std::uint8_t* pixels =
      in.Span(in.U32(10), l.Stride * static_cast<std::size_t>(l.Height), "pixel data");
  bitmap.SetSize(l.Width, l.Height);
  for (int y = 0; y < l.Height; ++y) {
    // Rows are stored bottom-up unless the height was negative: of 3 rows, y = 0 comes from file
    // row 2.
    const int fileRow = l.TopDown ? y : l.Height - 1 - y;
    ReadRow(pixels + static_cast<std::size_t>(fileRow) * l.Stride, l, bitmap.PixelPtr(0, y),
            fileName);
  }
  stream.Position = stream.Size();
}

void SaveBmpStream(const TBitmap32& bitmap, TMemoryStream& stream, int bitsPerPixel) {
  if (bitsPerPixel != 24 && bitsPerPixel != 32) {
    throw ERangeError("BMP bits per pixel " + std::to_string(bitsPerPixel));
  }
  const int bytesPerPixel = bitsPerPixel / 8;
  const std::size_t stride =
      (static_cast<std::size_t>(bitmap.Width()) * static_cast<std::size_t>(bytesPerPixel) + 3) / 4 *
      4;
  const std::size_t imageSize = stride * static_cast<std::size_t>(bitmap.Height());
  const std::size_t offset = kFileHeaderSize + kInfoHeaderSize;
  // The zero fill supplies the row padding and the header fields not set below, among them
  // compression 0 for plain pixels.
  std::vector<std::uint8_t> file(offset + imageSize, 0);
  std::uint8_t* h = file.data();
  PutU16(h, 0x4D42);
  PutU32(h + 2, static_cast<std::uint32_t>(file.size()));
  PutU32(h + 10, static_cast<std::uint32_t>(offset));
  PutU32(h + 14, kInfoHeaderSize);
  PutU32(h + 18, static_cast<std::uint32_t>(bitmap.Width()));
  // A positive height declares bottom-up rows, so it must agree with the row order of the loop
  // below.
  PutU32(h + 22, static_cast<std::uint32_t>(bitmap.Height()));
  PutU16(h + 26, 1);
  PutU16(h + 28, static_cast<std::uint32_t>(bitsPerPixel));
  PutU32(h + 34, static_cast<std::uint32_t>(imageSize));
  for (int y = 0; y < bitmap.Height(); ++y) {
    std::uint8_t* out = h + offset + static_cast<std::size_t>(bitmap.Height() - 1 - y) * stride;
    const TColor32* row = bitmap.PixelPtr(0, y);
    for (int x = 0; x < bitmap.Width(); ++x, out += bytesPerPixel) {
      out[0] = BlueOf(row[x]);
      out[1] = GreenOf(row[x]);
      out[2] = RedOf(row[x]);
      // At 24 bits the alpha is dropped, so saving and loading again does not bring it back.
      if (bytesPerPixel == 4) out[3] = AlphaOf(row[x]);
    }
  }
  stream.Write(file.data(), file.size());
}

std::vector<std::uint8_t> BmpBytes(const TBitmap32& bitmap, int bitsPerPixel) {
  TMemoryStream stream;
  SaveBmpStream(bitmap, stream, bitsPerPixel);
  return stream.Bytes;
}
