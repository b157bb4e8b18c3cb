// The combo box: a closed field with a drop-down list of lines.
#pragma once

#include <string>

#include "controls/control.h"
#include "controls/skin_items.h"
#include "platform/fonts.h"

// A closed field showing the chosen line, with a drop-down list of DropDownCount lines that
// opens on a click and closes on a choice or a click elsewhere. Up and Down change the choice
// while it has the focus. OnChange follows a change of ItemIndex made with the mouse or keys.
class TbsSkinComboBox : public TControl {
 public:
  TbsSkinComboBox(TSkinForm& form, std::string name, TControl* parent);

  TSkinItems Items;
  int ItemIndex() const { return Items.ItemIndex(); }
  void SetItemIndex(int index) { Items.SetItemIndex(index); }
  // The chosen line, or empty.
  std::string Text() const;
  int DropDownCount = 8;
  // The drop-down list's font.
  TFont ListBoxDefaultFont;
  bool DroppedDown() const { return FDroppedDown; }
  void SetDroppedDown(bool down);
  // The open list's place, in the combo box's coordinates.
  TRect DropDownRect() const;

  TNotifyEvent OnChange;

 protected:
  void Paint(const TSkinCanvas& canvas) override;
  bool CanFocus() const override { return true; }
  void MouseDown(TMouseButton button, TPoint local) override;
  void MouseMove(TPoint local) override;
  bool MouseWheel(int delta, TPoint local) override;
  bool KeyDown(int key, bool shift) override;

 private:
  friend class TSkinForm;
  void PaintDropDown(const TSkinCanvas& canvas) const;
  void Choose(int index);
  int DropDownLines() const;
  int DropItemHeight() const;

  bool FDroppedDown = false;
  int FDropTop = 0;
};
