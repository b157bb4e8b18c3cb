// The check box and the radio button, one control with a Radio switch.
#pragma once

#include <string>

#include "controls/control.h"

// A check box, or with Radio on a radio button: checking one radio button unchecks the others
// of the same parent and GroupIndex. OnClick follows every change of Checked to true, and for a
// check box every change at all, whether from the mouse or the program. Never takes the focus.
class TbsSkinCheckRadioBox : public TControl {
 public:
  TbsSkinCheckRadioBox(TSkinForm& form, std::string name, TControl* parent);

  bool Checked() const { return FChecked; }
  void SetChecked(bool checked);
  bool Radio() const { return FRadio; }
  void SetRadio(bool radio);
  int GroupIndex = 0;

 protected:
  void Paint(const TSkinCanvas& canvas) override;
  void Click() override;

 private:
  bool FChecked = false;
  bool FRadio = false;
};
