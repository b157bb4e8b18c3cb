// Drawing into the controls' layer in a control's own coordinates, and the colours of the menu
// scripts mapped to the skin's.
#pragma once

#include <string_view>

#include "platform/bitmap32.h"
#include "platform/fonts.h"

// A colour as the menu scripts write it: 0x00BBGGRR, or a negative system-colour code (the low
// byte picks the system colour), mapped to the skin's colour for it. Always opaque.
TColor32 ColorToColor32(int colour);

class TSkinCanvas {
 public:
  // origin: where the control's (0, 0) lies in the target; clip: target pixels that may change.
  TSkinCanvas(TBitmap32& target, TPoint origin, const TRect& clip);

  TBitmap32& Target() const { return FTarget; }
  TPoint Origin() const { return FOrigin; }
  const TRect& Clip() const { return FClip; }
  // A canvas for a part of this one: origin moved to the part, clip cut to it.
  TSkinCanvas Part(const TRect& local) const;

  // Colours are blended by their alpha over the layer ("over" with the layer's own alpha).
  void FillRect(const TRect& r, TColor32 colour) const;
  // Rounded rectangle with anti-aliased corners and a vertical gradient from top to bottom.
  void FillRoundRect(const TRect& r, int radius, TColor32 top, TColor32 bottom) const;
  // One-pixel outline of the same rounded rectangle.
  void FrameRoundRect(const TRect& r, int radius, TColor32 colour) const;
  // Anti-aliased line of the given width (pixels), for check marks and arrows.
  void Line(double x0, double y0, double x1, double y1, double width, TColor32 colour) const;
  // One line of text with its top left at (x, y).
  void TextOut(int x, int y, const TFont& font, std::string_view text) const;

 private:
  TBitmap32& FTarget;
  TPoint FOrigin;
  TRect FClip;
};
