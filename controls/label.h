// Static text, with line breaks, word wrap and automatic size.
#pragma once

#include <string>
#include <vector>

#include "controls/control.h"

// Static text: CR LF (or a lone CR or LF) breaks lines; WordWrap breaks long lines at blanks to
// fit the width. AutoSize sizes the label to its text (keeping the width when it wraps).
class TbsSkinStdLabel : public TControl {
 public:
  TbsSkinStdLabel(TSkinForm& form, std::string name, TControl* parent);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment alignment);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool autoSize);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool wrap);

  // The lines as drawn, and the left edge of each (after alignment), in label coordinates.
  struct TLine {
    std::string Text;
    int X = 0;
  };
  std::vector<TLine> Layout() const;

 protected:
  void Paint(const TSkinCanvas& canvas) override;
  void TextChanged() override;

 private:
  void ApplyAutoSize();

  TAlignment FAlignment = taLeftJustify;
  bool FAutoSize = false;
  bool FWordWrap = false;
};
