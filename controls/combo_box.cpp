// The combo box's field, its drop-down list and the choice by mouse, wheel and keys.
#include "controls/combo_box.h"

#include <algorithm>

#include "controls/skin.h"
#include "controls/skin_form.h"
#include "platform/input_events.h"

// Shows the chosen item in a field and lets the user pick another from a list that drops below it.
// Mouse, wheel and keys change the choice through Choose, while SetDroppedDown opens and closes
// the list and keeps the form's pointer to it in step. Painting and hit testing share the same row
// height, line count and first visible line, so a change to one must be made in the other.
TbsSkinComboBox::TbsSkinComboBox(TSkinForm& form, std::string name, TControl* parent)
    : TControl(form, std::move(name), parent, "combobox"),
      Items([this] { Invalidate(); }),
      ListBoxDefaultFont(skin::Font()) {
  ListBoxDefaultFont.Bold = false;
}

std::string TbsSkinComboBox::Text() const {
  return ItemIndex() >= 0 ? Items[static_cast<std::size_t>(ItemIndex())] : std::string();
}

int TbsSkinComboBox::DropDownLines() const {
  // At least one line even for an empty list or a DropDownCount of zero, so the open list keeps a
  // visible height.
  return std::clamp(static_cast<int>(Items.Count()), 1, std::max(1, DropDownCount));
}

int TbsSkinComboBox::DropItemHeight() const { return LineHeight(ListBoxDefaultFont) + 4; }

void TbsSkinComboBox::SetDroppedDown(bool down) {
  if (down == FDroppedDown) return;
  FDroppedDown = down;
  if (down) {
    // Any other open list is closed first, before this one takes its place in the form.
    Form().CloseDropDownUnless(this);
    Form().FDropped = this;
    const int last = static_cast<int>(Items.Count()) - DropDownLines();
    // Puts the chosen item near the middle without scrolling past the end: with 20 items, 8 lines
    // and item 10 chosen the list starts at 6, with item 19 at 12.
    FDropTop = std::clamp(ItemIndex() - DropDownLines() / 2, 0, std::max(0, last));
  } else if (Form().FDropped == this) {
    // Cleared only while it still names this box, so closing late cannot drop another box's entry.
    Form().FDropped = nullptr;
  }
  Invalidate();
}

TRect TbsSkinComboBox::DropDownRect() const {
  return {0, Height(), Width(), Height() + DropDownLines() * DropItemHeight() + 4};
}

void TbsSkinComboBox::Choose(int index) {
  // With items present the lowest index is 0, so a step up from no choice (-1 to -2) picks the
  // first item; an empty list gives -1.
  index = std::clamp(index, Items.Count() ? 0 : -1, static_cast<int>(Items.Count()) - 1);
  if (index == ItemIndex()) return;
  Items.SetItemIndex(index);
  if (OnChange) OnChange(*this);
}

void TbsSkinComboBox::Paint(const TSkinCanvas& canvas) {
  const bool enabled = EffectivelyEnabled();
  const TColor32 border = !enabled                 ? skin::DisabledBorder
                          : Focused() || Hovered() ? skin::GoldBright
                                                   : skin::GoldMuted;
  PaintWell(canvas, {0, 0, Width(), Height()}, 4, border);
  const TRect button{Width() - Height(), 0, Width(), Height()};
  PaintFace(canvas, Inset(button, 2), 3,
            ButtonLook(enabled ? TButtonState::Normal : TButtonState::Disabled), true);
  PaintArrow(canvas, Inset(button, 2), 0, FDroppedDown ? -1 : 1,
             enabled ? skin::Gold : skin::TextDim);
  const TFont font = DrawFont();
  canvas.Part({3, 3, button.Left - 2, Height() - 3})
      .TextOut(3, (Height() - 6 - LineHeight(font)) / 2, font, Text());
}

void TbsSkinComboBox::PaintDropDown(const TSkinCanvas& canvas) const {
  const TRect list = DropDownRect();
  canvas.FillRoundRect(Offset(list, 2, 3), 5, skin::Shadow, skin::Shadow);
  PaintWell(canvas, list, 5, skin::Gold);
  const int step = DropItemHeight();
  const TPoint mouse = Form().MousePos();
  const TRect placed = LayerRect();
  // The rows are in the control's own coordinates, so the form's mouse position is made relative
  // to the placed layer before the two are compared.
  const TPoint local{mouse.X - placed.Left, mouse.Y - placed.Top};
  for (int line = 0; line < DropDownLines(); ++line) {
    const int index = FDropTop + line;
    // An empty list still has one line, which stays blank.
    if (index >= static_cast<int>(Items.Count())) break;
    const TRect row{list.Left + 2, list.Top + 2 + line * step, list.Right - 2,
                    list.Top + 2 + (line + 1) * step};
    TFont font = ListBoxDefaultFont;
    if (index == ItemIndex()) {
      canvas.FillRoundRect(row, 3, skin::GoldBright, skin::GoldDeep);
      font.Color = skin::TextOnGold;
    } else if (Contains(row, local)) {
      canvas.FillRoundRect(row, 3, skin::HotRow, skin::HotRow);
    }
    canvas.Part(row).TextOut(5, 2, font, Items[static_cast<std::size_t>(index)]);
  }
}

void TbsSkinComboBox::MouseDown(TMouseButton button, TPoint local) {
  TControl::MouseDown(button, local);
  if (button != TMouseButton::mbLeft) return;
  if (FDroppedDown && Contains(DropDownRect(), local)) {
    const int line = (local.Y - Height() - 2) / DropItemHeight();
    if (line >= 0 && FDropTop + line < static_cast<int>(Items.Count())) Choose(FDropTop + line);
    SetDroppedDown(false);
  } else {
    SetDroppedDown(!FDroppedDown);
  }
}

void TbsSkinComboBox::MouseMove(TPoint) {
  // The open list marks the line under the mouse.
  if (FDroppedDown) Invalidate();
}

bool TbsSkinComboBox::MouseWheel(int delta, TPoint) {
  if (FDroppedDown) {
    const int last = std::max(0, static_cast<int>(Items.Count()) - DropDownLines());
    // Over an open list the wheel only scrolls; the choice stays as it is.
    FDropTop = std::clamp(FDropTop - delta, 0, last);
    Invalidate();
  } else {
    Choose(ItemIndex() - delta);
  }
  return true;
}

bool TbsSkinComboBox::KeyDown(int key, bool) {
  switch (key) {
    case vkUp: Choose(ItemIndex() - 1); return true;
    case vkDown: Choose(ItemIndex() + 1); return true;
    case vkReturn:
    case vkEscape:
      // A closed list leaves Return and Escape unhandled, so the caller can still act on them.
      if (!FDroppedDown) return false;
      SetDroppedDown(false);
      return true;
    default: return false;
  }
}
