// The tooltip's box and text.
#include "controls/hint.h"

#include "controls/skin.h"
#include "controls/skin_canvas.h"

// Draws the active tooltip on the layer as a shadow, the box over it and then its lines of text.
void TbsSkinHint::Paint(TBitmap32& layer) const {
  if (!FActive) return;
  // The clip is the whole layer, since the shadow reaches two pixels beyond the box.
  const TSkinCanvas canvas(layer, {FBounds.Left, FBounds.Top}, layer.BoundsRect());
  const TRect box{0, 0, FBounds.Width(), FBounds.Height()};
  canvas.FillRoundRect(Offset(box, 2, 2), 5, skin::Shadow, skin::Shadow);
  canvas.FillRoundRect(box, 5, skin::TipTop, skin::TipBottom);
  canvas.FrameRoundRect(box, 5, skin::GoldDeep);
  TFont font;
  font.Color = skin::TipText;
  int y = 4;
  for (const std::string& line : SplitLines(FText)) {
    canvas.TextOut(7, y, font, line);
    y += LineHeight(font);
  }
}
