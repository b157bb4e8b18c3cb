// The scroll bar: arrows, track and a thumb sized by the page.
#pragma once

#include <string>

#include "controls/control.h"

enum TScrollBarKind : std::uint8_t { sbHorizontal, sbVertical };

// A scroll bar with arrow buttons, a track and a thumb whose length shows PageSize. Position
// runs from Min to Max - PageSize + 1 (to Max with PageSize 0); OnChange follows every change
// of Position, whoever makes it.
class TbsSkinScrollBar : public TControl {
 public:
  TbsSkinScrollBar(TSkinForm& form, std::string name, TControl* parent);

  TScrollBarKind Kind() const { return FKind; }
  void SetKind(TScrollBarKind kind);
  int Min() const { return FMin; }
  int Max() const { return FMax; }
  int PageSize() const { return FPageSize; }
  int Position() const { return FPosition; }
  // Sets the range and page at once, then puts Position back into the range.
  void SetRange(int min, int max, int pageSize);
  void SetPosition(int position);
  // The highest Position the range allows.
  int MaxPosition() const;
  int SmallChange = 1;
  int LargeChange = 10;

  TNotifyEvent OnChange;

  // Parts, in the bar's coordinates.
  TRect ThumbRect() const;

 protected:
  void Paint(const TSkinCanvas& canvas) override;
  void MouseDown(TMouseButton button, TPoint local) override;
  void MouseMove(TPoint local) override;
  void MouseUp(TMouseButton button, TPoint local) override;
  bool MouseWheel(int delta, TPoint local) override;

 private:
  int Along(TPoint p) const;
  int ArrowLength() const;
  int TrackLength() const;

  TScrollBarKind FKind = sbVertical;
  int FMin = 0, FMax = 100, FPageSize = 0, FPosition = 0;
  // Thumb drag: where along the bar the thumb was grabbed, and the Position then.
  int FDragFrom = -1, FDragPosition = 0;
};
