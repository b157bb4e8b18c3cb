// The push button.
#pragma once

#include <string>

#include "controls/control.h"

// A push button; never takes the focus. Its text colour is always the skin's for its state, so
// that it reads on the skin's faces.
class TbsSkinButton : public TControl {
 public:
  TbsSkinButton(TSkinForm& form, std::string name, TControl* parent);
  TButtonState State() const;

 protected:
  void Paint(const TSkinCanvas& canvas) override;
};
