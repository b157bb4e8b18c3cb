// A picture control: a bitmap with a place and a size on its parent, which the menus draw in
// their own pass. It only holds what it shows; composing that is the callers' work.
#pragma once

#include "platform/bitmap32.h"

class TImage {
 public:
  int Left = 0, Top = 0;

  int Width() const { return Picture.Width(); }
  int Height() const { return Picture.Height(); }
  // A changed size starts from a fresh, transparent picture.
  void SetSize(int width, int height) { Picture.SetSize(width, height); }

  // Copies the colours of the top left of `source` into the picture, each pixel made opaque:
  // what the control shows never depends on the source's alpha.
  void ShowColours(const TBitmap32& source);

  TBitmap32 Picture;
};
