// The list box's scrolling, hot line, selection and drawing.
#include "controls/list_box.h"

#include <algorithm>

#include "controls/skin.h"

// Shows a scrolled column of text lines, with the scroll bar as a child control whose position is
// the only record of the top line. Changes to the items, the bounds or the line height all lead to
// UpdateScrollBar, which refits the bar's range and visibility. A left press selects a line at
// once, while OnListBoxClick waits for the release that completes the click.
TbsSkinListBox::TbsSkinListBox(TSkinForm& form, std::string name, TControl* parent)
    : TControl(form, std::move(name), parent, "listbox"),
      Items([this] { ItemsChanged(); }),
      FScrollBar(form, "", this) {
  FScrollBar.SetVisible(false);
  FScrollBar.OnChange = [this](TControl&) { Invalidate(); };
}

void TbsSkinListBox::ItemsChanged() {
  UpdateScrollBar();
  Invalidate();
}

void TbsSkinListBox::SetBounds(int left, int top, int width, int height) {
  TControl::SetBounds(left, top, width, height);
  UpdateScrollBar();
}

void TbsSkinListBox::SetItemIndex(int index) {
  Items.SetItemIndex(index);
  if (index < 0) return;
  if (index < TopIndex())
    SetTopIndex(index);
  else if (index >= TopIndex() + VisibleItemCount())
    SetTopIndex(index - VisibleItemCount() + 1);
}

void TbsSkinListBox::SetAlignment(TAlignment alignment) {
  FAlignment = alignment;
  Invalidate();
}

void TbsSkinListBox::SetDefaultItemHeight(int height) {
  // VisibleItemCount and ItemAt divide by this height, so it must never be 0.
  FItemHeight = std::max(1, height);
  UpdateScrollBar();
  Invalidate();
}

int TbsSkinListBox::TopIndex() const { return FScrollBar.Position(); }

void TbsSkinListBox::SetTopIndex(int index) { FScrollBar.SetPosition(index); }

// The 4 is the 2-pixel border at top and bottom. A height of 104 with lines of 20 gives 5; a
// partly visible line is not counted, and the result is at least 1.
int TbsSkinListBox::VisibleItemCount() const { return std::max(1, (Height() - 4) / FItemHeight); }

void TbsSkinListBox::UpdateScrollBar() {
  const int count = static_cast<int>(Items.Count());
  const int visible = VisibleItemCount();
  FScrollBar.SetBounds(Width() - 2 - skin::ScrollWidth, 2, skin::ScrollWidth, Height() - 4);
  FScrollBar.SetRange(0, std::max(0, count - 1), visible);
  FScrollBar.LargeChange = visible;
  // ItemsRect reads this visibility, so the lines get narrower when the bar appears.
  FScrollBar.SetVisible(count > visible);
}

TRect TbsSkinListBox::ItemsRect() const {
  const int right = Width() - 2 - (FScrollBar.Visible() ? skin::ScrollWidth + 1 : 0);
  return {2, 2, right, Height() - 2};
}

int TbsSkinListBox::ItemAt(TPoint local) const {
  const TRect items = ItemsRect();
  if (!Contains(items, local)) return -1;
  const int index = TopIndex() + (local.Y - items.Top) / FItemHeight;
  return index < static_cast<int>(Items.Count()) ? index : -1;
}

void TbsSkinListBox::Paint(const TSkinCanvas& canvas) {
  const bool enabled = EffectivelyEnabled();
  PaintWell(canvas, {0, 0, Width(), Height()}, 5, enabled ? skin::GoldMuted : skin::DisabledBorder);
  const TRect items = ItemsRect();
  const TSkinCanvas inside = canvas.Part(items);
  const TFont font = DrawFont();
  const int count = static_cast<int>(Items.Count());
  for (int i = TopIndex(); i < count; ++i) {
    const int y = (i - TopIndex()) * FItemHeight;
    // Stops only at a row that starts below the area, so a partly visible last row is still drawn.
    if (y >= items.Height()) break;
    const TRect row{0, y, items.Width(), y + FItemHeight};
    // A copy for each row keeps the selected line's colour from carrying over to the rows after
    // it.
    TFont rowFont = font;
    if (i == Items.ItemIndex()) {
      inside.FillRoundRect(Inset(row, 1), 3, enabled ? skin::GoldBright : skin::TextDim,
                           enabled ? skin::GoldDeep : skin::DisabledBorder);
      rowFont.Color = skin::TextOnGold;
    } else if (i == FHotItem && enabled) {
      inside.FillRoundRect(Inset(row, 1), 3, skin::HotRow, skin::HotRow);
    }
    const std::string& text = Items[static_cast<std::size_t>(i)];
    const int x = 5 + AlignedX(FAlignment, items.Width() - 10, TextWidth(rowFont, text));
    inside.Part(row).TextOut(x, (FItemHeight - LineHeight(rowFont)) / 2, rowFont, text);
  }
}

void TbsSkinListBox::MouseDown(TMouseButton button, TPoint local) {
  TControl::MouseDown(button, local);
  // Another button stores -1, so no earlier press can be taken for the line being clicked.
  FDownItem = button == TMouseButton::mbLeft ? ItemAt(local) : -1;
  // Goes to Items directly rather than through SetItemIndex, so pressing a partly visible line
  // does not scroll the list under the pointer.
  if (FDownItem >= 0) Items.SetItemIndex(FDownItem);
}

void TbsSkinListBox::MouseMove(TPoint local) {
  const int hot = ItemAt(local);
  if (hot == FHotItem) return;
  FHotItem = hot;
  Invalidate();
}

void TbsSkinListBox::MouseLeave() {
  FHotItem = -1;
  TControl::MouseLeave();
}

bool TbsSkinListBox::MouseWheel(int delta, TPoint) {
  // A positive delta moves three lines towards the top for each unit. The wheel is reported as
  // used even at the ends, so the parent is not offered it.
  SetTopIndex(TopIndex() - 3 * delta);
  return true;
}

void TbsSkinListBox::Click() {
  TControl::Click();
  // The pressed line is taken and cleared before the handler runs, so each press reports at most
  // one click; a press on the border or empty space reports none.
  const int clicked = FDownItem;
  FDownItem = -1;
  if (clicked >= 0 && OnListBoxClick) OnListBoxClick(*this);
}
