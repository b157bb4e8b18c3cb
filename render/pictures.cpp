// LoadImageFile: unscramble, decode (JPEG through a BMP buffer, or BMP), then the alpha from a
// grey mask or from the key colour.
#include "render/pictures.h"

#include "datafiles/u_Encrypt.h"
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "render/bmp_file.h"
#include "render/u_ConvJPGBMP.h"

namespace {

// The kind is decided by the last letter alone: "G" is JPEG, anything else BMP.
bool IsJpegName(const std::string& name) {
  return !name.empty() && (name.back() == 'G' || name.back() == 'g');
}

// The unscrambled picture file as a BMP stream at position 0.
void ReadPictureStream(const std::string& name, TMemoryStream& buffer) {
  LoadScrambledIntoStream(name, DataFileSeed, buffer);
  if (IsJpegName(name)) ConvertJpegStream(buffer, name);
}

std::string SizeText(const TBitmap32& b) {
  return std::to_string(b.Width()) + " x " + std::to_string(b.Height());
}

// alpha := (61 r + 174 g + 21 b) div 256 of the mask pixel; white gives 255.
void ApplyMask(TBitmap32& picture, const TBitmap32& mask) {
  TColor32* p = picture.Bits();
  const TColor32* m = mask.Bits();
  const std::size_t count =
      static_cast<std::size_t>(picture.Width()) * static_cast<std::size_t>(picture.Height());
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t grey = (61 * RedOf(m[i]) + 174 * GreenOf(m[i]) + 21 * BlueOf(m[i])) >> 8;
    p[i] = (p[i] & 0x00FFFFFF) | (grey << 24);
  }
}

}  // namespace

std::string DerivedMaskName(const std::string& fileName) {
  std::string mask = fileName;
  mask.insert(fileName.size() < 4 ? 0 : fileName.size() - 4, "a");
  return mask;
}

void ApplyColourKey(TBitmap32& bitmap) {
  TColor32* p = bitmap.Bits();
  const std::size_t count =
      static_cast<std::size_t>(bitmap.Width()) * static_cast<std::size_t>(bitmap.Height());
  for (std::size_t i = 0; i < count; ++i) {
    if ((p[i] & 0x00FFFFFF) == (KeyColour & 0x00FFFFFF)) p[i] &= 0x00FFFFFF;
  }
}

void LoadImageFile(const std::string& FileName, std::unique_ptr<TBitmap32>& Bitmap, bool UseMask,
                   bool ColourKey, const std::string& MaskFileName) {
  TMemoryStream buffer;
  ReadPictureStream(FileName, buffer);
  if (Bitmap) {
    Bitmap->Clear(clBlack32);
  } else {
    Bitmap = std::make_unique<TBitmap32>();
  }
  LoadBmpStream(buffer, *Bitmap, FileName);
  Bitmap->DrawMode = dmOpaque;
  if (UseMask) {
    const std::string maskName = MaskFileName.empty() ? DerivedMaskName(FileName) : MaskFileName;
    ReadPictureStream(maskName, buffer);
    TBitmap32 mask;
    LoadBmpStream(buffer, mask, maskName);
    // Pictures and masks always come in pairs of one size; anything else is a damaged set.
    if (mask.Width() != Bitmap->Width() || mask.Height() != Bitmap->Height()) {
      throw EConvertError("mask '" + Cp1252ToUtf8(maskName) + "' (" + SizeText(mask) +
                          ") does not fit picture '" + Cp1252ToUtf8(FileName) + "' (" +
                          SizeText(*Bitmap) + ")");
    }
    ApplyMask(*Bitmap, mask);
    Bitmap->DrawMode = dmBlend;
  }
  if (ColourKey) {
    ApplyColourKey(*Bitmap);
    Bitmap->DrawMode = dmBlend;
  }
}
