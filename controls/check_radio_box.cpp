// Checking, radio groups and the box's drawing.
#include "controls/check_radio_box.h"

#include "controls/skin.h"

// Keeps the checked mark and, for radio buttons, the rule of one checked box per group. Mouse
// clicks and program changes both go through SetChecked, which settles the group before OnClick
// runs; Paint only reads the result.
TbsSkinCheckRadioBox::TbsSkinCheckRadioBox(TSkinForm& form, std::string name, TControl* parent)
    : TControl(form, std::move(name), parent, "checkbox") {}

void TbsSkinCheckRadioBox::SetChecked(bool checked) {
  // Setting the present value again ends here, so OnClick does not repeat.
  if (checked == FChecked) return;
  FChecked = checked;
  if (FRadio && checked) {
    for (TControl* sibling : Siblings()) {
      auto* box = dynamic_cast<TbsSkinCheckRadioBox*>(sibling);
      if (box && box != this && box->FRadio && box->GroupIndex == GroupIndex && box->FChecked) {
        // Cleared directly and not through SetChecked, which would search the siblings again for
        // each box; the box therefore needs its own Invalidate.
        box->FChecked = false;
        box->Invalidate();
      }
    }
  }
  Invalidate();
  if ((checked || !FRadio) && OnClick) OnClick(*this);
}

void TbsSkinCheckRadioBox::SetRadio(bool radio) {
  FRadio = radio;
  Invalidate();
}

// A click on a radio button can only check it, so a second click changes nothing; a check box
// toggles.
void TbsSkinCheckRadioBox::Click() { SetChecked(FRadio || !FChecked); }

void TbsSkinCheckRadioBox::Paint(const TSkinCanvas& canvas) {
  // The skin data name decides the shape when it is one of these two; with another name the Radio
  // switch does.
  const bool round = SkinDataName() == "radiobox" || (SkinDataName() != "checkbox" && FRadio);
  const bool enabled = EffectivelyEnabled();
  const int top = (Height() - skin::BoxSize) / 2;
  const TRect box{0, top, skin::BoxSize, top + skin::BoxSize};
  const int radius = round ? skin::BoxSize / 2 : 3;
  const TColor32 border = !enabled    ? skin::DisabledBorder
                          : Hovered() ? skin::GoldBright
                                      : skin::Gold;
  PaintWell(canvas, box, radius, border);
  if (FChecked) {
    const TColor32 mark = enabled ? skin::GoldBright : skin::TextDim;
    if (round) {
      canvas.FillRoundRect(Inset(box, 4), skin::BoxSize, mark,
                           enabled ? skin::GoldDeep : skin::TextDim);
    } else {
      canvas.Line(3.5, top + 7.5, 6.5, top + 10.5, 2.0, mark);
      canvas.Line(6.5, top + 10.5, 11.5, top + 4.0, 2.0, mark);
    }
  }
  const TFont font = DrawFont();
  canvas.Part({skin::BoxSize + 6, 0, Width(), Height()})
      .TextOut(0, (Height() - LineHeight(font)) / 2, font, Caption());
}
