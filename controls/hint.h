// The tooltip the holder form shows over a control that has a hint.
#pragma once

#include <string>

#include "platform/bitmap32.h"

// The tooltip: once the mouse has rested HintPause milliseconds on a control with ShowHint and a
// Hint, the hint's text (blank lines at its start and end left out) shows in a small box below
// the pointer until the mouse moves to another control, leaves or presses.
class TbsSkinHint {
 public:
  int HintPause = 500;
  bool Active() const { return FActive; }
  const std::string& Text() const { return FText; }
  // The box, in layer coordinates.
  const TRect& BoundsRect() const { return FBounds; }

 private:
  friend class TSkinForm;
  void Paint(TBitmap32& layer) const;

  bool FActive = false;
  std::string FText;
  TRect FBounds;
};
