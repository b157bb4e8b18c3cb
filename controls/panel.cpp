// The menu window's drawing and its close button.
#include "controls/panel.h"

#include <algorithm>

#include "controls/skin.h"

// Draws a window panel with a caption bar and follows the mouse over its close button.
// CloseButtonRect is the one source of the button's place: painting and hit testing both ask it,
// so they agree after a resize. MouseDown arms FCloseDown, MouseMove keeps FCloseHot in step with
// the pointer, and MouseUp raises OnClose when press and release both fell on the button. What
// closing means is left to the handler.
TbsSkinExPanel::TbsSkinExPanel(TSkinForm& form, std::string name, TControl* parent)
    : TControl(form, std::move(name), parent, "expanel") {}

void TbsSkinExPanel::SetDefaultCaptionHeight(int height) {
  FCaptionHeight = std::max(0, height);
  Invalidate();
}

void TbsSkinExPanel::SetShowCloseButton(bool show) {
  FShowCloseButton = show;
  Invalidate();
}

TRect TbsSkinExPanel::CloseButtonRect() const {
  if (!FShowCloseButton || FCaptionHeight < 8) return {};
  const int side = FCaptionHeight - 6;
  // The button keeps 3 pixels from the caption's top and bottom and 5 from the right edge: a
  // caption of 21 on a panel 380 wide gives side 15 and {360, 3, 375, 18}.
  return {Width() - 5 - side, 3, Width() - 5, 3 + side};
}

void TbsSkinExPanel::Paint(const TSkinCanvas& canvas) {
  const TRect all{0, 0, Width(), Height()};
  canvas.FillRoundRect(all, 8, skin::PanelTop, skin::PanelBottom);
  const TSkinCanvas bar = canvas.Part({0, 0, Width(), FCaptionHeight});
  // Drawn 8 pixels taller than the bar's part, so the lower rounded corners fall outside it and
  // the caption ends in a straight edge.
  bar.FillRoundRect({0, 0, Width(), FCaptionHeight + 8}, 8, skin::CaptionTop, skin::CaptionBottom);
  canvas.FillRect({1, FCaptionHeight - 1, Width() - 1, FCaptionHeight}, skin::GoldDeep);
  canvas.FillRect({8, 1, Width() - 8, 2}, skin::Highlight);
  // A small gold diamond before the title.
  const double my = FCaptionHeight / 2.0;
  canvas.Line(10, my, 14, my - 4, 1.4, skin::Gold);
  canvas.Line(14, my - 4, 18, my, 1.4, skin::Gold);
  canvas.Line(18, my, 14, my + 4, 1.4, skin::Gold);
  canvas.Line(14, my + 4, 10, my, 1.4, skin::Gold);
  TFont font = DrawFont();
  if (EffectivelyEnabled()) font.Color = skin::GoldBright;
  const TRect close = CloseButtonRect();
  bar.Part({24, 0, (close.Empty() ? Width() : close.Left) - 4, FCaptionHeight})
      .TextOut(0, (FCaptionHeight - LineHeight(font)) / 2, font, Caption());
  if (!close.Empty()) {
    const bool down = FCloseDown && FCloseHot;
    PaintFace(canvas, close, 4,
              ButtonLook(down        ? TButtonState::Pressed
                         : FCloseHot ? TButtonState::Hover
                                     : TButtonState::Normal),
              !down);
    const TRect x = Inset(close, 4);
    const TColor32 ink = FCloseHot ? skin::GoldBright : skin::Text;
    canvas.Line(x.Left, x.Top, x.Right, x.Bottom - 1, 1.6, ink);
    canvas.Line(x.Right, x.Top, x.Left, x.Bottom - 1, 1.6, ink);
  }
  canvas.FrameRoundRect(all, 8, skin::Gold);
}

void TbsSkinExPanel::SetCloseHot(bool hot) {
  // Mouse moves come in streams; without this check each of them would invalidate the panel.
  if (hot == FCloseHot) return;
  FCloseHot = hot;
  Invalidate();
}

void TbsSkinExPanel::MouseDown(TMouseButton button, TPoint local) {
  FCloseDown = button == TMouseButton::mbLeft && Contains(CloseButtonRect(), local);
  TControl::MouseDown(button, local);
}

void TbsSkinExPanel::MouseMove(TPoint local) { SetCloseHot(Contains(CloseButtonRect(), local)); }

void TbsSkinExPanel::MouseUp(TMouseButton button, TPoint local) {
  const bool close = FCloseDown && Contains(CloseButtonRect(), local);
  // Cleared before OnClose runs, so the press is over whatever the handler does.
  FCloseDown = false;
  TControl::MouseUp(button, local);
  if (close && OnClose) OnClose(*this);
}

void TbsSkinExPanel::MouseLeave() {
  SetCloseHot(false);
  TControl::MouseLeave();
}
