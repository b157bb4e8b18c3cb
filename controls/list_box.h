// The list box: a list of lines, one selectable, with its own vertical scroll bar.
#pragma once

#include <string>

#include "controls/control.h"
#include "controls/scroll_bar.h"
#include "controls/skin_items.h"

// A list of lines, one selectable. The wheel and a vertical scroll bar (shown when the lines do
// not fit) scroll it; a click on a line selects it and raises OnListBoxClick.
class TbsSkinListBox : public TControl {
 public:
  TbsSkinListBox(TSkinForm& form, std::string name, TControl* parent);
  void SetBounds(int left, int top, int width, int height) override;

  TSkinItems Items;
  bool Sorted() const { return Items.Sorted(); }
  void SetSorted(bool sorted) { Items.SetSorted(sorted); }
  int ItemIndex() const { return Items.ItemIndex(); }
  // Also scrolls the line into view.
  void SetItemIndex(int index);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment alignment);
  int DefaultItemHeight() const { return FItemHeight; }
  void SetDefaultItemHeight(int height);
  // The first line shown.
  int TopIndex() const;
  void SetTopIndex(int index);
  // How many whole lines fit.
  int VisibleItemCount() const;
  const TbsSkinScrollBar& ScrollBar() const { return FScrollBar; }

  TNotifyEvent OnListBoxClick;

 protected:
  void Paint(const TSkinCanvas& canvas) override;
  void MouseDown(TMouseButton button, TPoint local) override;
  void MouseMove(TPoint local) override;
  void MouseLeave() override;
  bool MouseWheel(int delta, TPoint local) override;
  void Click() override;

 private:
  void ItemsChanged();
  void UpdateScrollBar();
  TRect ItemsRect() const;
  int ItemAt(TPoint local) const;

  TAlignment FAlignment = taLeftJustify;
  int FItemHeight = 20;
  int FDownItem = -1;
  int FHotItem = -1;
  TbsSkinScrollBar FScrollBar;
};
