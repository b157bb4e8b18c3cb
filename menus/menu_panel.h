// The menu panel of the main window and its fixed set of child controls, created once by name
// with their design settings and event handlers; every menu page is made of these.
#pragma once

#include "controls/button.h"
#include "controls/check_radio_box.h"
#include "controls/label.h"
#include "controls/list_box.h"
#include "controls/panel.h"
#include "controls/scroll_bar.h"
#include "controls/skin_image.h"
#include "controls/skin_richedit.h"
#include "controls/track_bar.h"
#include "platform/image_control.h"

class TMenuPanel {
 public:
  // Creates the panel (hidden and disabled) and its controls on the form. There is exactly one:
  // EPlatformError when another panel exists.
  explicit TMenuPanel(TSkinForm& form);
  ~TMenuPanel();
  TMenuPanel(const TMenuPanel&) = delete;
  TMenuPanel& operator=(const TMenuPanel&) = delete;

  TSkinForm& Form;
  // The background picture; the preview picture is render's Image1.
  TImage MenuPicture;

  TbsSkinExPanel& MenuPanel;
  TSkinImage& MenuImage;
  TSkinImage& Image1;
  TbsSkinStdLabel &Label1, &Label2, &Label3, &Label4, &Label5;
  TbsSkinButton &Button1, &Button2, &Button3, &Button4, &Button5, &Button6;
  TbsSkinListBox &ListBox1, &ListBox2, &ListBox3;
  TbsSkinCheckRadioBox &CheckRadioBox1, &CheckRadioBox2, &CheckRadioBox3, &CheckRadioBox4,
      &CheckRadioBox5, &CheckRadioBox6, &CheckRadioBox7, &CheckRadioBox8, &CheckRadioBox9,
      &CheckRadioBox10, &CheckRadioBox11;
  TbsSkinTrackBar& Trackbar1;
  TbsSkinScrollBar& ScrollBar1;
  TbsSkinRichEdit& RichEdit1;
};

// The panel of the main window; EPlatformError when none has been created.
TMenuPanel& MenuControls();
