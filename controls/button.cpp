// The push button's state and face.
#include "controls/button.h"

#include "controls/skin.h"

// Works out the button's state afresh from enabling, press and hover whenever it is asked, and
// paints from that one answer, so face, text colour and shift agree.
TbsSkinButton::TbsSkinButton(TSkinForm& form, std::string name, TControl* parent)
    : TControl(form, std::move(name), parent, "button") {}

TButtonState TbsSkinButton::State() const {
  if (!EffectivelyEnabled()) return TButtonState::Disabled;
  // A press dragged off the button looks Normal again, and Pressed once the pointer returns.
  if (Pressed()) return Hovered() ? TButtonState::Pressed : TButtonState::Normal;
  return Hovered() ? TButtonState::Hover : TButtonState::Normal;
}

void TbsSkinButton::Paint(const TSkinCanvas& canvas) {
  const TButtonState state = State();
  PaintFace(canvas, {0, 0, Width(), Height()}, skin::ButtonRadius, ButtonLook(state),
            state != TButtonState::Pressed);
  TFont font = DrawFont();
  if (state != TButtonState::Disabled)
    font.Color = state == TButtonState::Hover ? skin::GoldBright : skin::Text;
  const int shift = state == TButtonState::Pressed ? 1 : 0;
  // Text is placed relative to this inset part, hence the 6 pixels (3 a side) taken from width and
  // height.
  const TSkinCanvas inside = canvas.Part(Inset({0, 0, Width(), Height()}, 3));
  inside.TextOut(AlignedX(taCenter, Width() - 6, TextWidth(font, Caption())) + shift,
                 (Height() - 6 - LineHeight(font)) / 2 + shift, font, Caption());
}
