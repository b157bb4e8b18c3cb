// The track bar: a horizontal slider over a range of values.
#pragma once

#include <string>

#include "controls/control.h"

// A horizontal slider over MinValue..MaxValue. Pressing the thumb drags it from where it was
// grabbed; a press on the track beside it steps PageSize towards the press instead of jumping
// there; the wheel steps LineSize. OnChange follows every change of Value, whoever makes it.
// Never takes the focus.
class TbsSkinTrackBar : public TControl {
 public:
  TbsSkinTrackBar(TSkinForm& form, std::string name, TControl* parent);

  int MinValue() const { return FMin; }
  int MaxValue() const { return FMax; }
  int Value() const { return FValue; }
  // Each bound pushes the other and the value into range when needed.
  void SetMinValue(int min);
  void SetMaxValue(int max);
  // Clamped to the range.
  void SetValue(int value);
  int PageSize = 10;
  int LineSize = 1;

  TNotifyEvent OnChange;

  TRect ThumbRect() const;

 protected:
  void Paint(const TSkinCanvas& canvas) override;
  void MouseDown(TMouseButton button, TPoint local) override;
  void MouseMove(TPoint local) override;
  void MouseUp(TMouseButton button, TPoint local) override;
  bool MouseWheel(int delta, TPoint local) override;

 private:
  int TrackLeft() const;
  int TrackSpan() const;

  int FMin = 0, FMax = 100, FValue = 0;
  int FDragFrom = -1, FDragValue = 0;
};
