// The menu window: a caption bar with a title and an optional close button over a body.
#pragma once

#include <string>

#include "controls/control.h"

// The menu window: a caption bar of DefaultCaptionHeight pixels over a body; children are
// placed from the panel's top left. The close button raises OnClose.
class TbsSkinExPanel : public TControl {
 public:
  TbsSkinExPanel(TSkinForm& form, std::string name, TControl* parent);

  int DefaultCaptionHeight() const { return FCaptionHeight; }
  void SetDefaultCaptionHeight(int height);
  bool ShowCloseButton() const { return FShowCloseButton; }
  void SetShowCloseButton(bool show);
  // The close button's place, in the panel's coordinates (empty when not shown).
  TRect CloseButtonRect() const;

  TNotifyEvent OnClose;

 protected:
  void Paint(const TSkinCanvas& canvas) override;
  void MouseDown(TMouseButton button, TPoint local) override;
  void MouseMove(TPoint local) override;
  void MouseUp(TMouseButton button, TPoint local) override;
  void MouseLeave() override;

 private:
  void SetCloseHot(bool hot);

  int FCaptionHeight = 21;
  bool FShowCloseButton = false;
  bool FCloseHot = false;
  bool FCloseDown = false;
};
