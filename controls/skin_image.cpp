// The picture control's size and drawing.
#include "controls/skin_image.h"

#include "controls/skin.h"

// Draws a picture that it holds only by reference, so the TImage must outlive the control. A
// changed picture or AutoSize setting goes through PictureChanged, which resizes before
// repainting; Paint reads the picture's pixels afresh each time.
TSkinImage::TSkinImage(TSkinForm& form, std::string name, TControl* parent, TImage& image)
    : TControl(form, std::move(name), parent, "image"), FImage(image) {}

void TSkinImage::SetAutoSize(bool autoSize) {
  FAutoSize = autoSize;
  PictureChanged();
}

void TSkinImage::PictureChanged() {
  if (FAutoSize) SetBounds(Left(), Top(), FImage.Width(), FImage.Height());
  Invalidate();
}

void TSkinImage::Paint(const TSkinCanvas& canvas) {
  const TBitmap32& picture = FImage.Picture;
  // In the target's coordinates: with the origin at 10 and the clip starting at 15, reading starts
  // at picture column 5.
  const TRect area = IntersectRect(
      canvas.Clip(), Offset(picture.BoundsRect(), canvas.Origin().X, canvas.Origin().Y));
  TBitmap32& target = canvas.Target();
  for (int y = area.Top; y < area.Bottom; ++y) {
    const TColor32* src = picture.PixelPtr(area.Left - canvas.Origin().X, y - canvas.Origin().Y);
    TColor32* dst = target.PixelPtr(area.Left, y);
    for (int i = 0; i < area.Width(); ++i) dst[i] = BlendOver(src[i], dst[i]);
  }
}
