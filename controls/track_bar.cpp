// The track bar's thumb, drawing, drag, page steps and wheel.
#include "controls/track_bar.h"

#include <algorithm>
#include <cmath>

#include "controls/skin.h"

// Maps a value range onto the thumb's travel and back. Bounds, page steps, dragging and the wheel
// all go through SetValue, which clamps, repaints and notifies. A press on the thumb records the
// grab point and the value at that moment; moves are measured from them until a release sets
// FDragFrom back to -1, which means no drag.
TbsSkinTrackBar::TbsSkinTrackBar(TSkinForm& form, std::string name, TControl* parent)
    : TControl(form, std::move(name), parent, "htrackbar") {}

void TbsSkinTrackBar::SetMinValue(int min) {
  FMin = min;
  // The clamp in SetValue needs FMin <= FMax, so the other bound is pushed first: a minimum of 150
  // on 0..100 gives 150..150 and the value 150.
  FMax = std::max(FMax, min);
  Invalidate();
  SetValue(FValue);
}

void TbsSkinTrackBar::SetMaxValue(int max) {
  FMax = max;
  FMin = std::min(FMin, max);
  Invalidate();
  SetValue(FValue);
}

void TbsSkinTrackBar::SetValue(int value) {
  value = std::clamp(value, FMin, FMax);
  // An unchanged value sends no OnChange, which also stops a handler that sets the same value
  // again from recursing.
  if (value == FValue) return;
  FValue = value;
  Invalidate();
  if (OnChange) OnChange(*this);
}

int TbsSkinTrackBar::TrackLeft() const { return skin::ThumbWidth / 2; }

// Zero when the control is no wider than the thumb; MouseMove must test for that before dividing.
int TbsSkinTrackBar::TrackSpan() const { return std::max(0, Width() - skin::ThumbWidth); }

TRect TbsSkinTrackBar::ThumbRect() const {
  const long span = FMax - FMin;
  // Multiplying before dividing keeps the fraction: value 25 of 0..100 over 200 pixels gives
  // offset 50. An empty range puts the thumb at the left end.
  const int offset = span > 0 ? static_cast<int>(long(TrackSpan()) * (FValue - FMin) / span) : 0;
  const int height = std::min(Height(), 20);
  const int top = (Height() - height) / 2;
  return {offset, top, offset + skin::ThumbWidth, top + height};
}

void TbsSkinTrackBar::Paint(const TSkinCanvas& canvas) {
  const bool enabled = EffectivelyEnabled();
  const int mid = Height() / 2;
  const TRect groove{TrackLeft() - 3, mid - 3, TrackLeft() + TrackSpan() + 3, mid + 3};
  PaintWell(canvas, groove, 3, enabled ? skin::GoldMuted : skin::DisabledBorder);
  const TRect thumb = ThumbRect();
  const int centre = (thumb.Left + thumb.Right) / 2;
  if (enabled && centre > groove.Left + 1)
    canvas.FillRoundRect({groove.Left + 1, mid - 2, centre, mid + 2}, 2, skin::Gold,
                         skin::GoldDeep);
  const TButtonState state = !enabled         ? TButtonState::Disabled
                             : FDragFrom >= 0 ? TButtonState::Pressed
                             : Hovered()      ? TButtonState::Hover
                                              : TButtonState::Normal;
  PaintFace(canvas, thumb, 5, ButtonLook(state), true);
  canvas.FillRect({centre - 1, thumb.Top + 5, centre + 1, thumb.Bottom - 6},
                  enabled ? skin::Gold : skin::TextDim);
}

void TbsSkinTrackBar::MouseDown(TMouseButton button, TPoint local) {
  TControl::MouseDown(button, local);
  if (button != TMouseButton::mbLeft) return;
  const TRect thumb = ThumbRect();
  // Only X counts, so a press above or below the thumb within its width grabs it too.
  if (local.X >= thumb.Left && local.X < thumb.Right) {
    FDragFrom = local.X;
    FDragValue = FValue;
    Invalidate();
  } else {
    SetValue(FValue + (local.X < thumb.Left ? -PageSize : PageSize));
  }
}

void TbsSkinTrackBar::MouseMove(TPoint local) {
  if (FDragFrom < 0 || TrackSpan() == 0) return;
  const double per = double(FMax - FMin) / TrackSpan();
  // Measured from the grab point rather than the last move, so rounding does not build up: 0..100
  // over 200 pixels is 0.5 per pixel, and 30 pixels to the right add 15.
  SetValue(FDragValue + static_cast<int>(std::lround((local.X - FDragFrom) * per)));
}

void TbsSkinTrackBar::MouseUp(TMouseButton button, TPoint local) {
  FDragFrom = -1;
  Invalidate();
  TControl::MouseUp(button, local);
}

bool TbsSkinTrackBar::MouseWheel(int delta, TPoint) {
  SetValue(FValue + delta * LineSize);
  return true;
}
