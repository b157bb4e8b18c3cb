// The one-line text field.
#pragma once

#include <string>
#include <string_view>

#include "controls/control.h"

// A one-line text field; takes the focus when clicked. MaxLength 0 means no limit (in bytes of
// Windows-1252 text). Typing, Backspace, Delete, Left, Right, Home and End edit it.
class TbsSkinEdit : public TControl {
 public:
  TbsSkinEdit(TSkinForm& form, std::string name, TControl* parent);

  const std::string& Text() const { return Caption(); }
  void SetText(std::string text);
  int MaxLength = 0;
  // The caret, as a byte offset into Text.
  int SelStart() const { return FSelStart; }

  TNotifyEvent OnChange;

 protected:
  void Paint(const TSkinCanvas& canvas) override;
  bool CanFocus() const override { return true; }
  void MouseDown(TMouseButton button, TPoint local) override;
  bool KeyDown(int key, bool shift) override;
  void TextInput(std::string_view cp1252) override;

 private:
  void Edit(std::string text, int caret);

  int FSelStart = 0;
};
