// Shrinks the pictures of the fuzz targets' copy of the data folder.
#include "fuzz/small_pictures.h"

#include <algorithm>
#include <string>

#include "datafiles/u_Encrypt.h"
#include "platform/data_folder.h"
#include "render/bmp_file.h"
#include "render/u_ConvJPGBMP.h"

namespace fuzz {
namespace {

// Every kPictureShrink-th pixel of every kPictureShrink-th row, at least one.
TBitmap32 Shrunk(const TBitmap32& picture) {
  // Division rounds down, so 40 x 9 becomes 2 x 1; max keeps a short side from reaching 0.
  TBitmap32 small(std::max(1, picture.Width() / kPictureShrink),
                  std::max(1, picture.Height() / kPictureShrink));
  for (int y = 0; y < small.Height(); ++y) {
    for (int x = 0; x < small.Width(); ++x) {
      small.SetPixel(x, y, picture.Pixel(x * kPictureShrink, y * kPictureShrink));
    }
  }
  return small;
}

bool HasAlpha(const TBitmap32& picture) {
  const TColor32* pixels = picture.Bits();
  return std::any_of(pixels, pixels + picture.Width() * picture.Height(),
                     [](TColor32 c) { return AlphaOf(c) != 255; });
}

void ShrinkPicture(const std::string& name, bool jpeg) {
  TMemoryStream buffer;
  LoadScrambledIntoStream(name, DataFileSeed, buffer);
  // Leaves a bitmap in the buffer, so LoadBmpStream serves both kinds.
  if (jpeg) ConvertJpegStream(buffer, name);
  TBitmap32 picture;
  LoadBmpStream(buffer, picture, name);
  const TBitmap32 small = Shrunk(picture);
  // Alpha is looked for in the full picture, since the sampled pixels could miss its few
  // transparent ones and the file would drop to 24 bits.
  TMemoryStream out(jpeg ? JpegBytes(small, 90) : BmpBytes(small, HasAlpha(picture) ? 32 : 24));
  // Overwrites the source under the same name and seed, so the game's loaders find it as before.
  SaveScrambledStream(name, DataFileSeed, out);
}

}  // namespace

// Repeated calls shrink further: a side of 320 becomes 20, then 1.
void ShrinkPictures(std::string_view folder) {
  for (const bool jpeg : {false, true}) {
    for (const std::string& file : ListDataFiles(folder, jpeg ? ".Q7G" : ".Q7B")) {
      ShrinkPicture(std::string(folder) + "\\" + file, jpeg);
    }
  }
}

}  // namespace fuzz
