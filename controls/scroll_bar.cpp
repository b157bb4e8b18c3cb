// The scroll bar's range, parts, drawing, clicks, drag and wheel.
#include "controls/scroll_bar.h"

#include <algorithm>
#include <cmath>

#include "controls/skin.h"

// Turns clicks, drags and wheel steps into a position between FMin and MaxPosition(), and draws
// the bar from it. Moves go through SetPosition, which clamps, repaints and calls OnChange. Paint
// and MouseDown both take the thumb from ThumbRect, so they agree on where it lies. A drag starts
// in MouseDown, which stores FDragFrom and FDragPosition, runs through MouseMove and ends in
// MouseUp, which puts FDragFrom back to -1.
TbsSkinScrollBar::TbsSkinScrollBar(TSkinForm& form, std::string name, TControl* parent)
    : TControl(form, std::move(name), parent, "vscrollbar") {}

void TbsSkinScrollBar::SetKind(TScrollBarKind kind) {
  FKind = kind;
  SetSkinDataName(kind == sbVertical ? "vscrollbar" : "hscrollbar");
}

int TbsSkinScrollBar::MaxPosition() const {
  // Range 0 to 99 with page 10 gives 90. A page longer than the range gives FMin, so the clamp in
  // SetPosition gets ordered bounds.
  return std::max(FMin, FPageSize > 0 ? FMax - FPageSize + 1 : FMax);
}

void TbsSkinScrollBar::SetRange(int min, int max, int pageSize) {
  FMin = min;
  FMax = std::max(min, max);
  FPageSize = std::max(0, pageSize);
  // Needed even if the position stays put: SetPosition then returns early, yet the thumb's length
  // may have changed.
  Invalidate();
  SetPosition(FPosition);
}

void TbsSkinScrollBar::SetPosition(int position) {
  position = std::clamp(position, FMin, MaxPosition());
  if (position == FPosition) return;
  // Stored before OnChange runs, so a handler that sets the same value again stops at the check
  // above.
  FPosition = position;
  Invalidate();
  if (OnChange) OnChange(*this);
}

int TbsSkinScrollBar::Along(TPoint p) const { return FKind == sbVertical ? p.Y : p.X; }

int TbsSkinScrollBar::ArrowLength() const {
  const int across = FKind == sbVertical ? Width() : Height();
  const int along = FKind == sbVertical ? Height() : Width();
  // Half the bar's length at most, which keeps TrackLength from going negative on a short bar.
  return std::min(across, along / 2);
}

int TbsSkinScrollBar::TrackLength() const {
  return (FKind == sbVertical ? Height() : Width()) - 2 * ArrowLength();
}

TRect TbsSkinScrollBar::ThumbRect() const {
  const int track = TrackLength();
  const int range = FMax - FMin + 1;
  // A 14 by 200 vertical bar has a track of 172: page 10 of 0 to 99 gives length 17, and position
  // 45 of 90 gives offset 77, so the thumb runs from 91 to 108.
  const int length =
      std::clamp(FPageSize > 0 ? track * FPageSize / range : 16, std::min(12, track), track);
  const int span = MaxPosition() - FMin;
  const int offset = span > 0 ? (track - length) * (FPosition - FMin) / span : 0;
  const int start = ArrowLength() + offset;
  return FKind == sbVertical ? TRect{0, start, Width(), start + length}
                             : TRect{start, 0, start + length, Height()};
}

void TbsSkinScrollBar::Paint(const TSkinCanvas& canvas) {
  const bool enabled = EffectivelyEnabled();
  const TRect all{0, 0, Width(), Height()};
  PaintWell(canvas, all, 4, enabled ? skin::GoldMuted : skin::DisabledBorder);
  const int arrow = ArrowLength();
  const bool vertical = FKind == sbVertical;
  const TRect first = vertical ? TRect{0, 0, Width(), arrow} : TRect{0, 0, arrow, Height()};
  const TRect last = vertical ? TRect{0, Height() - arrow, Width(), Height()}
                              : TRect{Width() - arrow, 0, Width(), Height()};
  const TColor32 ink = enabled ? skin::Gold : skin::TextDim;
  PaintArrow(canvas, first, vertical ? 0 : -1, vertical ? -1 : 0, ink);
  PaintArrow(canvas, last, vertical ? 0 : 1, vertical ? 1 : 0, ink);
  // The page covers the whole range, so there is nothing to scroll to.
  if (MaxPosition() == FMin && FPageSize > 0) return;
  const TRect thumb = Inset(ThumbRect(), 2);
  const TButtonState state = !enabled         ? TButtonState::Disabled
                             : FDragFrom >= 0 ? TButtonState::Pressed
                             : Hovered()      ? TButtonState::Hover
                                              : TButtonState::Normal;
  PaintFace(canvas, thumb, 4, ButtonLook(state), true);
}

void TbsSkinScrollBar::MouseDown(TMouseButton button, TPoint local) {
  TControl::MouseDown(button, local);
  if (button != TMouseButton::mbLeft) return;
  const int at = Along(local);
  const TRect thumb = ThumbRect();
  const int thumbStart = Along({thumb.Left, thumb.Top});
  const int thumbEnd = Along({thumb.Right, thumb.Bottom});
  const int length = FKind == sbVertical ? Height() : Width();
  if (at < ArrowLength())
    SetPosition(FPosition - SmallChange);
  else if (at >= length - ArrowLength())
    SetPosition(FPosition + SmallChange);
  else if (at < thumbStart)
    SetPosition(FPosition - LargeChange);
  else if (at >= thumbEnd)
    SetPosition(FPosition + LargeChange);
  else {
    FDragFrom = at;
    FDragPosition = FPosition;
    Invalidate();
  }
}

void TbsSkinScrollBar::MouseMove(TPoint local) {
  if (FDragFrom < 0) return;
  const TRect thumb = ThumbRect();
  const int free = TrackLength() - (FKind == sbVertical ? thumb.Height() : thumb.Width());
  if (free <= 0) return;
  // Positions per pixel, applied to the whole distance from the grab point so that rounding
  // doesn't add up: with 155 free pixels and 90 positions, 31 pixels move 18.
  const double per = double(MaxPosition() - FMin) / free;
  SetPosition(FDragPosition + static_cast<int>(std::lround((Along(local) - FDragFrom) * per)));
}

void TbsSkinScrollBar::MouseUp(TMouseButton button, TPoint local) {
  FDragFrom = -1;
  Invalidate();
  TControl::MouseUp(button, local);
}

bool TbsSkinScrollBar::MouseWheel(int delta, TPoint) {
  SetPosition(FPosition - delta * 3 * SmallChange);
  // Taken even at the end of the range, so the form doesn't pass the wheel on to a parent.
  return true;
}
