// A picture on the menu panel, drawn from an image control.
#pragma once

#include <string>

#include "controls/control.h"
#include "platform/image_control.h"

// A picture on the panel: draws Image's picture at the control's place (the control's place
// and visibility count, not the picture's own Left and Top). AutoSize makes the control the
// picture's size.
class TSkinImage : public TControl {
 public:
  TSkinImage(TSkinForm& form, std::string name, TControl* parent, TImage& image);

  TImage& Image() const { return FImage; }
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool autoSize);
  // The picture changed: repaint, and resize when AutoSize is on.
  void PictureChanged();

 protected:
  void Paint(const TSkinCanvas& canvas) override;

 private:
  TImage& FImage;
  bool FAutoSize = false;
};
