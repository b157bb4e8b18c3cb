// Creation of the menu panel and its controls with the design settings that the pages rely on.
#include "menus/menu_panel.h"

#include <string>

#include "controls/skin_form.h"
#include "menus/menu_builder.h"
#include "platform/errors.h"
#include "render/previews.h"

namespace {

// Points to the one live panel without owning it. The constructor sets it as its last step, the
// destructor clears it, and MenuControls hands it out.
TMenuPanel* ThePanel = nullptr;

constexpr int kCaptionBarHeight = 21;
constexpr int kButtonFontPixels = 14;
constexpr int kScrollBarWidth = 19;

TbsSkinExPanel& MakePanel(TSkinForm& form) {
  // Checked before the form creates anything, so a refused second panel leaves no stray component
  // behind and the first stays registered.
  if (ThePanel != nullptr) throw EPlatformError("the main window has a menu panel already");
  TbsSkinExPanel& panel = form.Create<TbsSkinExPanel>("MenuPanel", nullptr);
  panel.SetDefaultCaptionHeight(kCaptionBarHeight);
  panel.SetShowCloseButton(false);
  // Starts hidden and disabled; BuildMenu changes neither, so filling a page does not open the
  // panel.
  panel.SetVisible(false);
  panel.SetEnabled(false);
  panel.OnClose = MenuPanelClose;
  return panel;
}

// The control works on the caller's picture, which must outlive it. LoadBackground swaps the
// contents of MenuPicture and then calls PictureChanged.
TSkinImage& MakeImage(TSkinForm& form, const std::string& name, TControl& panel, TImage& image) {
  TSkinImage& control = form.Create<TSkinImage>(name, &panel, image);
  control.SetEnabled(false);
  return control;
}

// Labels keep their own font and size; the clickable ones start the name entry.
TbsSkinStdLabel& MakeLabel(TSkinForm& form, int number, TControl& panel, bool clickable) {
  // Number 2 gives "Label2". Script headers find controls by these names and check the class too,
  // so renaming one breaks the pages that configure it.
  TbsSkinStdLabel& label = form.Create<TbsSkinStdLabel>("Label" + std::to_string(number), &panel);
  label.SetSkinDataName("stdlabel");
  label.SetUseSkinFont(false);
  label.SetAutoSize(false);
  if (clickable) label.OnClick = Label1Click;
  return label;
}

TbsSkinButton& MakeButton(TSkinForm& form, int number, TControl& panel) {
  TbsSkinButton& button = form.Create<TbsSkinButton>("Button" + std::to_string(number), &panel);
  button.SetSkinDataName("button");
  TFont font;
  font.Name = "Arial";
  // A page's button section changes only size and weight on a copy of this font, so the typeface
  // set here stays.
  font.Height = kButtonFontPixels;
  button.SetFont(font);
  button.SetUseSkinFont(false);
  // All the buttons share this handler and differ by Tag: 9901 runs action 1 and leads to page 99,
  // while a tag below 100 closes the menu after its action.
  button.OnClick = Button1Click;
  button.OnMouseEnter = Button1MouseEnter;
  button.OnMouseLeave = Button1MouseLeave;
  return button;
}

TbsSkinListBox& MakeListBox(TSkinForm& form, int number, TControl& panel) {
  TbsSkinListBox& list = form.Create<TbsSkinListBox>("ListBox" + std::to_string(number), &panel);
  list.SetSkinDataName("listbox");
  list.SetDefaultItemHeight(20);
  // The lists share one handler too; the current page and the list's Tag, 0 to 255, tell it which
  // one was clicked.
  list.OnListBoxClick = ListBox1ListBoxClick;
  list.OnMouseEnter = Button1MouseEnter;
  list.OnMouseLeave = Button1MouseLeave;
  return list;
}

TbsSkinCheckRadioBox& MakeOption(TSkinForm& form, int number, TControl& panel) {
  TbsSkinCheckRadioBox& box =
      form.Create<TbsSkinCheckRadioBox>("CheckRadioBox" + std::to_string(number), &panel);
  // A starting state only: a page's section sets the group anew, and group 0 turns the control
  // into a check box with the matching skin.
  box.SetRadio(true);
  box.GroupIndex = 1;
  box.SetSkinDataName("radiobox");
  box.OnClick = CheckRadioBox1Click;
  box.OnMouseDown = CheckRadioBox1MouseDown;
  box.OnMouseEnter = Button1MouseEnter;
  box.OnMouseLeave = Button1MouseLeave;
  return box;
}

TbsSkinTrackBar& MakeTrackBar(TSkinForm& form, TControl& panel) {
  TbsSkinTrackBar& bar = form.Create<TbsSkinTrackBar>("Trackbar1", &panel);
  bar.SetSkinDataName("htrackbar");
  bar.SetMinValue(0);
  bar.SetMaxValue(100);
  bar.OnMouseEnter = Button1MouseEnter;
  // Attached after the range is set: the handler calls MenuControls, which throws until the
  // constructor has finished.
  bar.OnChange = Trackbar1Change;
  return bar;
}

TbsSkinScrollBar& MakeScrollBar(TSkinForm& form, TControl& panel) {
  TbsSkinScrollBar& bar = form.Create<TbsSkinScrollBar>("ScrollBar1", &panel);
  bar.SetSkinDataName("vscrollbar");
  bar.SetKind(sbVertical);
  // Only the width matters here, since ApplyRichText takes position and height from the rich text
  // area and keeps this width.
  bar.SetWidth(kScrollBarWidth);
  return bar;
}

// The rich edit offers no editing at all, so it is read-only by its kind.
TbsSkinRichEdit& MakeRichEdit(TSkinForm& form, TControl& panel, TbsSkinScrollBar& scrollBar) {
  TbsSkinRichEdit& edit = form.Create<TbsSkinRichEdit>("RichEdit1", &panel);
  edit.SetScrollBar(&scrollBar);
  return edit;
}

}  // namespace

// Members are initialised in the order the class declares them, not the order listed here.
// MenuPanel must come before the controls placed on it, and ScrollBar1 before RichEdit1.
TMenuPanel::TMenuPanel(TSkinForm& form)
    : Form(form),
      MenuPanel(MakePanel(form)),
      MenuImage(MakeImage(form, "MenuImage", MenuPanel, MenuPicture)),
      Image1(MakeImage(form, "Image1", MenuPanel, ::Image1)),
      Label1(MakeLabel(form, 1, MenuPanel, true)),
      Label2(MakeLabel(form, 2, MenuPanel, false)),
      Label3(MakeLabel(form, 3, MenuPanel, false)),
      Label4(MakeLabel(form, 4, MenuPanel, true)),
      Label5(MakeLabel(form, 5, MenuPanel, true)),
      Button1(MakeButton(form, 1, MenuPanel)),
      Button2(MakeButton(form, 2, MenuPanel)),
      Button3(MakeButton(form, 3, MenuPanel)),
      Button4(MakeButton(form, 4, MenuPanel)),
      Button5(MakeButton(form, 5, MenuPanel)),
      Button6(MakeButton(form, 6, MenuPanel)),
      ListBox1(MakeListBox(form, 1, MenuPanel)),
      ListBox2(MakeListBox(form, 2, MenuPanel)),
      ListBox3(MakeListBox(form, 3, MenuPanel)),
      CheckRadioBox1(MakeOption(form, 1, MenuPanel)),
      CheckRadioBox2(MakeOption(form, 2, MenuPanel)),
      CheckRadioBox3(MakeOption(form, 3, MenuPanel)),
      CheckRadioBox4(MakeOption(form, 4, MenuPanel)),
      CheckRadioBox5(MakeOption(form, 5, MenuPanel)),
      CheckRadioBox6(MakeOption(form, 6, MenuPanel)),
      CheckRadioBox7(MakeOption(form, 7, MenuPanel)),
      CheckRadioBox8(MakeOption(form, 8, MenuPanel)),
      CheckRadioBox9(MakeOption(form, 9, MenuPanel)),
      CheckRadioBox10(MakeOption(form, 10, MenuPanel)),
      CheckRadioBox11(MakeOption(form, 11, MenuPanel)),
      Trackbar1(MakeTrackBar(form, MenuPanel)),
      ScrollBar1(MakeScrollBar(form, MenuPanel)),
      RichEdit1(MakeRichEdit(form, MenuPanel, ScrollBar1)) {
  // LoadBackground sizes the panel from this control, so it has to follow the picture's size.
  MenuImage.SetAutoSize(true);
  MenuImage.SetLeft(0);
  // Last, so that a failure while creating the controls leaves no pointer to a half-built panel.
  ThePanel = this;
}

TMenuPanel::~TMenuPanel() { ThePanel = nullptr; }

// Throws instead of returning null, so callers use the result unchecked; it is valid only while
// the panel object lives.
TMenuPanel& MenuControls() {
  if (ThePanel == nullptr) throw EPlatformError("the menu panel has not been created");
  return *ThePanel;
}
