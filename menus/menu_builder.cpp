// BuildMenu applies a page's script section by section to the panel's controls; the handlers
// below route the controls' events to the page actions and navigate between pages.
#include "menus/menu_builder.h"

#include <array>
#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "controls/button.h"
#include "controls/check_radio_box.h"
#include "controls/combo_box.h"
#include "controls/edit.h"
#include "controls/label.h"
#include "controls/list_box.h"
#include "controls/panel.h"
#include "controls/scroll_bar.h"
#include "controls/skin.h"
#include "controls/skin_form.h"
#include "controls/skin_image.h"
#include "controls/skin_richedit.h"
#include "controls/track_bar.h"
#include "game/game.h"
#include "menus/menu_panel.h"
#include "menus/menu_script.h"
#include "menus/texts.h"
#include "platform/cp1252.h"
#include "platform/data_folder.h"
#include "platform/errors.h"
#include "render/assets.h"
#include "render/board_drawing.h"
#include "render/pictures.h"

namespace {

constexpr std::string_view kDefaultPicture = "DEFAULT.Q7G";
// The largest font a page may ask for: a larger size is an error naming its line, since every
// new size opens and measures a font.
constexpr int kMaxFontPoints = 96;
constexpr int kRichTextScrollBarGap = 5;

// ---- Applying fields to controls.

TAlignment AsAlignment(std::uint8_t value) { return static_cast<TAlignment>(value); }

// The font size is assigned only when it differs: a new size re-measures the control's text.
void SetFontSize(TControl& control, int points) {
  if (control.Font().Size() == points) return;
  TFont font = control.Font();
  font.SetSize(points);
  control.SetFont(font);
}

void SetBold(TControl& control, bool bold) {
  TFont font = control.Font();
  font.Bold = bold;
  control.SetFont(font);
}

void SetFontColour(TControl& control, std::int32_t colour) {
  TFont font = control.Font();
  font.Color = ColorToColor32(colour);
  control.SetFont(font);
}

void SetFontFields(TControl& control, const TSectionFields& f, std::size_t size, std::size_t bold) {
  SetFontSize(control, f.IntegerIn(size, 1, kMaxFontPoints));
  SetBold(control, f.Flag(bold));
}

// Four lines from `first`: left, top, width, height.
void SetGeometry(TControl& control, const TSectionFields& f, std::size_t first) {
  const int left = f.Integer(first), top = f.Integer(first + 1);
  const int width = f.Integer(first + 2), height = f.Integer(first + 3);
  control.SetBounds(left, top, width, height);
}

void SetHint(TControl& control, const TSectionFields& f, std::size_t hint) {
  control.Hint = f.Hint(hint);
  control.ShowHint = f.Flag(hint + 1);
}

void RepaintIfVisible(TControl& control) {
  if (control.Visible()) control.Repaint();
}

// The control a header names, of the class its section configures.
template <class T>
T& HeaderControl(const TSectionFields& f, std::string_view kind) {
  const std::string name = f.Script.ControlName(f.Header);
  T* control = dynamic_cast<T*>(MenuControls().Form.FindComponent(name));
  if (control == nullptr) {
    throw EConvertError(f.Script.Where(f.Header, "'" + Cp1252ToUtf8(name) + "' is no " +
                                                     std::string(kind) + " of the main window"));
  }
  return *control;
}

// ---- The background picture.

// What a picture name loses around it: blanks and control characters.
std::string TrimmedName(std::string_view text) {
  const auto isSpace = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// Whether "Menu\" + name exists; a name that would leave the data folder stops the build here.
bool MenuFileExists(const TSectionFields& f, std::size_t field, const std::string& name) {
  try {
    return DataFileExists("Menu\\" + name);
  } catch (const EDataNameError& e) {
    throw EDataNameError(f.Script.Where(f.At(field), e.what()));
  }
}

void LoadBackground(const TSectionFields& f, std::size_t field, const std::string& name) {
  TMenuPanel& panel = MenuControls();
  MenuState.MenuImageName = MenuFileExists(f, field, name) ? name : std::string(kDefaultPicture);
  std::unique_ptr<TBitmap32> picture;
  LoadImageFile("Menu\\" + MenuState.MenuImageName, picture, false, false);
  panel.MenuPicture.Picture = std::move(*picture);
  panel.MenuImage.PictureChanged();
  panel.MenuPanel.SetWidth(panel.MenuImage.Width());
  panel.MenuPanel.SetHeight(panel.MenuImage.Top() + panel.MenuImage.Height());
}

// Only the default picture stays without reloading; a page naming another picture that exists
// loads it afresh, even when it is the one shown.
void UpdateBackground(const TSectionFields& f, std::size_t field) {
  const std::string name = TrimmedName(f.Text(field));
  const bool changed = name != MenuState.MenuImageName && MenuFileExists(f, field, name);
  if (changed || AsciiUpperCase(MenuState.MenuImageName) != kDefaultPicture) {
    LoadBackground(f, field, name);
  }
}

void PlacePanel(const TSectionFields& f) {
  TbsSkinExPanel& panel = MenuControls().MenuPanel;
  const bool centre = f.Flag(6);
  const int x = f.Integer(7), y = f.Integer(8);
  if (centre) {
    panel.SetBounds(x + (kSceneWidth - panel.Width()) / 2, y + (kSceneHeight - panel.Height()) / 2,
                    panel.Width(), panel.Height());
  } else {
    panel.SetBounds(x, y, panel.Width(), panel.Height());
  }
}

// ---- The sections, each in the order of its fields.

void ApplySettings(const TSectionFields& f) {
  TMenuPanel& panel = MenuControls();
  panel.MenuPanel.SetCaption(f.Text(1));
  panel.MenuPanel.SetShowCloseButton(f.Flag(2));
  panel.MenuImage.SetTop(f.Integer(3));
  UpdateBackground(f, 4);
  panel.MenuImage.SetVisible(f.Flag(5));
  PlacePanel(f);
  MenuState.HoverHelp = f.Flag(9);
}

void ApplyButton(const TSectionFields& f) {
  TbsSkinButton& button = HeaderControl<TbsSkinButton>(f, "button");
  const std::string& skin = f.Text(1);
  if (button.SkinDataName() != skin) button.SetSkinDataName(skin);
  button.SetCaption(f.Text(2));
  SetFontFields(button, f, 3, 4);
  button.Tag = f.Integer(5);
  SetGeometry(button, f, 6);
  button.SetEnabled(f.Flag(10));
  button.SetVisible(f.Flag(11));
  SetHint(button, f, 12);
  RepaintIfVisible(button);
}

void ApplyLabel(const TSectionFields& f) {
  TbsSkinStdLabel& label = HeaderControl<TbsSkinStdLabel>(f, "label");
  if (const auto alignment = f.Alignment(1)) label.SetAlignment(AsAlignment(*alignment));
  const std::size_t n = static_cast<std::size_t>(f.IntegerIn(2, 0, 65535));
  std::string caption;
  for (std::size_t line = 0; line < n; ++line) {
    if (line > 0) caption += "\r\n";
    caption += f.Text(3 + line);
  }
  label.SetCaption(caption);
  SetFontFields(label, f, 3 + n, 4 + n);
  label.SetLeft(f.Integer(5 + n));
  label.SetTop(f.Integer(6 + n));
  // Width 0 lets the label size itself; its height line is then skipped unread.
  const int width = f.Integer(7 + n);
  if (width == 0) {
    label.SetAutoSize(true);
  } else {
    label.SetAutoSize(false);
    label.SetWidth(width);
    label.SetHeight(f.Integer(8 + n));
  }
  SetFontColour(label, f.Integer(9 + n));
  label.SetEnabled(f.Flag(10 + n));
  label.SetVisible(f.Flag(11 + n));
  SetHint(label, f, 12 + n);
  RepaintIfVisible(label);
}

void ApplyCheckBox(const TSectionFields& f) {
  TbsSkinCheckRadioBox& box = HeaderControl<TbsSkinCheckRadioBox>(f, "check box");
  box.GroupIndex = f.IntegerIn(1, 0, 65535);
  box.SetRadio(box.GroupIndex != 0);
  box.SetSkinDataName(box.Radio() ? "radiobox" : "checkbox");
  box.SetCaption(f.Text(2));
  SetFontFields(box, f, 3, 4);
  SetFontColour(box, f.Integer(5));
  box.Tag = f.Integer(6);
  SetGeometry(box, f, 7);
  box.SetChecked(f.Flag(11));
  box.SetEnabled(f.Flag(12));
  box.SetVisible(f.Flag(13));
  SetHint(box, f, 14);
}

void ApplyListBox(const TSectionFields& f) {
  TbsSkinListBox& list = HeaderControl<TbsSkinListBox>(f, "list box");
  if (const auto alignment = f.Alignment(1)) list.SetAlignment(AsAlignment(*alignment));
  SetFontFields(list, f, 2, 3);
  // Our list box has no caption bar, so the caption height that the line also sets is moot.
  list.SetDefaultItemHeight(f.Integer(4));
  list.Tag = f.Integer(5);
  SetGeometry(list, f, 6);
  SetFontColour(list, f.Integer(10));
  list.SetEnabled(f.Flag(11));
  list.SetVisible(f.Flag(12));
  if (f.Flag(13)) list.Items.Clear();
  SetHint(list, f, 14);
  RepaintIfVisible(list);
}

void ApplyEdit(const TSectionFields& f) {
  TbsSkinEdit& edit = HeaderControl<TbsSkinEdit>(f, "edit field");
  SetGeometry(edit, f, 1);
  edit.MaxLength = f.Integer(5);
  edit.SetEnabled(f.Flag(6));
  edit.SetVisible(f.Flag(7));
}

void ApplyComboBox(const TSectionFields& f) {
  TbsSkinComboBox& combo = HeaderControl<TbsSkinComboBox>(f, "combo box");
  SetFontFields(combo, f, 1, 2);
  combo.ListBoxDefaultFont = combo.Font();
  combo.DropDownCount = f.Integer(3);
  combo.Tag = f.Integer(4);
  SetGeometry(combo, f, 5);
  SetFontColour(combo, f.Integer(9));
  combo.SetEnabled(f.Flag(10));
  combo.SetVisible(f.Flag(11));
  if (f.Flag(12)) combo.SetFocus();
  SetHint(combo, f, 13);
  RepaintIfVisible(combo);
}

void ApplyImage(const TSectionFields& f) {
  TSkinImage& image = HeaderControl<TSkinImage>(f, "image");
  image.SetLeft(f.Integer(1));
  image.SetTop(f.Integer(2));
  // 0 keeps the current width or height.
  if (const int width = f.IntegerIn(3, 0, 65535); width != 0) image.SetWidth(width);
  if (const int height = f.IntegerIn(4, 0, 65535); height != 0) image.SetHeight(height);
  image.SetEnabled(f.Flag(5));
  image.SetVisible(f.Flag(6));
  image.SetAutoSize(f.Flag(7));
  SetHint(image, f, 10);
}

void ApplyTrackBar(const TSectionFields& f) {
  TbsSkinTrackBar& bar = HeaderControl<TbsSkinTrackBar>(f, "track bar");
  SetGeometry(bar, f, 1);
  bar.SetMinValue(f.Integer(5));
  bar.SetMaxValue(f.Integer(6));
  // A value outside the range just set leaves the previous value.
  const int value = f.Integer(7);
  if (value >= bar.MinValue() && value <= bar.MaxValue()) bar.SetValue(value);
  bar.SetEnabled(f.Flag(8));
  bar.SetVisible(f.Flag(9));
  SetHint(bar, f, 10);
}

void ApplyRichText(const TSectionFields& f) {
  TbsSkinRichEdit& edit = HeaderControl<TbsSkinRichEdit>(f, "rich text area");
  if (const auto alignment = f.Alignment(1)) edit.SetAlignment(AsAlignment(*alignment));
  edit.Clear();
  SetFontFields(edit, f, 2, 3);
  edit.Tag = f.Integer(4);
  SetGeometry(edit, f, 5);
  SetFontColour(edit, f.Integer(9));
  edit.SetColor(ColorToColor32(f.Integer(10)));
  edit.SetEnabled(f.Flag(13));
  edit.SetVisible(f.Flag(14));
  TbsSkinScrollBar& scrollBar = MenuControls().ScrollBar1;
  scrollBar.SetBounds(edit.Left() + edit.Width() + kRichTextScrollBarGap, edit.Top(),
                      scrollBar.Width(), edit.Height());
  scrollBar.SetVisible(true);
  RepaintIfVisible(edit);
}

void ApplySection(TMenuSection section, const TSectionFields& f) {
  switch (section) {
    case TMenuSection::None: return;
    case TMenuSection::Settings: return ApplySettings(f);
    case TMenuSection::Button: return ApplyButton(f);
    case TMenuSection::Label: return ApplyLabel(f);
    case TMenuSection::CheckBox: return ApplyCheckBox(f);
    case TMenuSection::ListBox: return ApplyListBox(f);
    case TMenuSection::Edit: return ApplyEdit(f);
    case TMenuSection::ComboBox: return ApplyComboBox(f);
    case TMenuSection::Image: return ApplyImage(f);
    case TMenuSection::TrackBar: return ApplyTrackBar(f);
    case TMenuSection::RichText: return ApplyRichText(f);
    case TMenuSection::Action:
      return RunStartAction(MenuState.CurrentMenu, f.Script.ActionCode(f.Header));
    case TMenuSection::End: MenuState.MenuExitCode = f.Script.ExitCode(f.Header); return;
  }
}

// Every control a page may show, on the panel or anywhere else on the main window; the panel
// and its background stay.
bool HiddenBeforeEachPage(const TControl& control) {
  if (const auto* image = dynamic_cast<const TSkinImage*>(&control)) {
    return AsciiUpperCase(image->Name()) != "MENUIMAGE";
  }
  return dynamic_cast<const TbsSkinButton*>(&control) != nullptr ||
         dynamic_cast<const TbsSkinStdLabel*>(&control) != nullptr ||
         dynamic_cast<const TbsSkinCheckRadioBox*>(&control) != nullptr ||
         dynamic_cast<const TbsSkinListBox*>(&control) != nullptr ||
         dynamic_cast<const TbsSkinEdit*>(&control) != nullptr ||
         dynamic_cast<const TbsSkinComboBox*>(&control) != nullptr ||
         dynamic_cast<const TbsSkinTrackBar*>(&control) != nullptr ||
         dynamic_cast<const TbsSkinRichEdit*>(&control) != nullptr ||
         dynamic_cast<const TbsSkinScrollBar*>(&control) != nullptr;
}

// A list or option code, 0 to 255.
std::uint8_t ControlCode(const TControl& control, std::string_view what) {
  if (control.Tag < 0 || control.Tag > 255) {
    throw ERangeError(control.Name() + ": " + std::string(what) + " " +
                      std::to_string(control.Tag) + " is outside 0 to 255");
  }
  return static_cast<std::uint8_t>(control.Tag);
}

// PlayEffect is silent while the effects (and with them the click sound) are off.
void ClickSound() { PlayEffect("Button"); }

void CloseMenu() {
  if (MenuHooks.ToggleMenu) MenuHooks.ToggleMenu(false);
}

// ---- The way out of a page whose script is unusable.

constexpr std::uint8_t kQuitMenu = 99;
constexpr int kQuitTag = 9901;  // the quit page's own "Quit"
constexpr int kRescueWidth = 320, kRescueHeight = 150;

// Built in, since the texts may be what is damaged: what happened, back to the game, and quit.
constexpr std::array<std::array<std::string_view, 3>, 2> kRescueCaptions{{
    {"This menu page could not be read.", "Back to the game", "Quit"},
    {"Diese Men\xFCseite lie\xDF sich nicht lesen.",
     "Zur\xFC"
     "ck zum Spiel",
     "Beenden"},
}};

bool PageHasAWayOn() {
  const TMenuPanel& panel = MenuControls();
  for (const TbsSkinButton* button : {&panel.Button1, &panel.Button2, &panel.Button3,
                                      &panel.Button4, &panel.Button5, &panel.Button6}) {
    if (button->Visible() && button->Enabled()) return true;
  }
  return false;
}

void PlaceRescueButton(TbsSkinButton& button, std::string_view caption, int tag, int left) {
  button.SetCaption(std::string(caption));
  button.Tag = tag;
  button.SetBounds(left, kRescueHeight - 50, 130, 30);
  button.SetEnabled(true);
  button.SetVisible(true);
}

// In the skin's text colour, whatever the last page left on the label.
void PlaceRescueText(TbsSkinStdLabel& label, std::string_view text) {
  TFont font = label.Font();
  font.Color = skin::Text;
  font.Bold = false;
  font.SetSize(10);
  label.SetFont(font);
  label.SetCaption(std::string(text));
  label.SetAlignment(taCenter);
  label.SetWordWrap(true);
  label.SetAutoSize(false);
  label.SetBounds(20, 45, kRescueWidth - 40, 40);
  label.SetVisible(true);
}

// The page counts as the quit page, so that "Quit" runs the quit action and "Back" only closes.
void ShowRescuePage(const std::string& scriptName) {
  TMenuPanel& panel = MenuControls();
  MenuState.CurrentMenu = kQuitMenu;
  MenuState.MenuExitCode = 0;
  panel.MenuPanel.SetCaption(scriptName);
  panel.MenuPanel.SetShowCloseButton(true);
  panel.MenuPanel.SetBounds((kSceneWidth - kRescueWidth) / 2, (kSceneHeight - kRescueHeight) / 2,
                            kRescueWidth, kRescueHeight);
  const auto& captions = kRescueCaptions[LanguageNumber == 1 ? 1 : 0];
  PlaceRescueButton(panel.Button5, captions[1], 0, 20);
  PlaceRescueButton(panel.Button6, captions[2], kQuitTag, kRescueWidth - 150);
  PlaceRescueText(panel.Label4, captions[0]);
  for (const auto& control : panel.Form.Components()) {
    if (control.get() != &panel.Button5 && control.get() != &panel.Button6 &&
        control.get() != &panel.Label4 && HiddenBeforeEachPage(*control)) {
      control->SetVisible(false);
    }
  }
}

// A script without a single section (empty, or bytes that are no script) would leave a blank
// panel without any way on.
void ApplyScript(const TMenuScript& script) {
  bool anySection = false;
  for (std::size_t line = 0; line < script.Count(); ++line) {
    const TMenuSection section = SectionOf(script.Line(line));
    anySection = anySection || section != TMenuSection::None;
    ApplySection(section, TSectionFields{script, line});
  }
  if (!anySection) {
    throw EConvertError(Cp1252ToUtf8(script.Name()) + ": no section in its " +
                        std::to_string(script.Count()) + " lines; the script is empty or damaged");
  }
}

}  // namespace

void RunStartAction(std::uint8_t menu, std::uint8_t code) {
  if (MenuHooks.RunStartAction) MenuHooks.RunStartAction(menu, code);
}
void RunButtonAction(std::uint8_t menu, std::uint8_t code) {
  if (MenuHooks.RunButtonAction) MenuHooks.RunButtonAction(menu, code);
}
void RunListAction(std::uint8_t menu, std::uint8_t code) {
  if (MenuHooks.RunListAction) MenuHooks.RunListAction(menu, code);
}
void RunOptionAction(std::uint8_t menu, std::uint8_t code) {
  if (MenuHooks.RunOptionAction) MenuHooks.RunOptionAction(menu, code);
}
bool RunExitHook(std::uint8_t exitCode) {
  return !MenuHooks.RunExitHook || MenuHooks.RunExitHook(exitCode);
}

void BuildMenu(std::uint8_t m) {
  MenuState.MenuReady = false;
  MenuState.NameEntryEnabled = false;
  MenuState.NameEditing = false;
  MenuState.MenuExitCode = 0;
  TMenuPanel& panel = MenuControls();
  for (const auto& control : panel.Form.Components()) {
    if (HiddenBeforeEachPage(*control)) control->SetVisible(false);
  }
  const std::string name = MenuScriptName(m, LanguageNumber);
  try {
    ApplyScript(TMenuScript(name));
  } catch (const std::exception&) {
    if (!PageHasAWayOn()) ShowRescuePage(name);
    panel.MenuImage.SendToBack();
    throw;
  }
  panel.MenuImage.SendToBack();
  MenuState.MenuReady = true;
}

void MenuPanelClose(TControl&) { CloseMenu(); }

void Button1Click(TControl& Sender) {
  if (MenuState.MenuExitCode != 0 && !RunExitHook(MenuState.MenuExitCode)) return;
  ClickSound();
  MenuState.NameEditing = false;
  if (Sender.Tag < 0 || Sender.Tag / 100 > 255) {
    throw ERangeError(Sender.Name() + ": action tag " + std::to_string(Sender.Tag) +
                      " is negative or names a page above 255");
  }
  const auto target = static_cast<std::uint8_t>(Sender.Tag / 100);
  RunButtonAction(MenuState.CurrentMenu, static_cast<std::uint8_t>(Sender.Tag % 100));
  if (target == 0) {
    CloseMenu();
  } else if (target != MenuState.CurrentMenu) {
    MenuState.CurrentMenu = target;
    BuildMenu(target);
  }
}

void Button1MouseEnter(TControl& Sender) {
  if (MenuState.HoverHelp) MenuControls().Label2.SetCaption(Sender.Hint);
}

void Button1MouseLeave(TControl&) {
  if (MenuState.HoverHelp) MenuControls().Label2.SetCaption("");
}

void ListBox1ListBoxClick(TControl& Sender) {
  RunListAction(MenuState.CurrentMenu, ControlCode(Sender, "list code"));
}

void CheckRadioBox1Click(TControl& Sender) {
  // While a page is being built, the check marks its script sets raise no action.
  if (MenuState.MenuReady) {
    RunOptionAction(MenuState.CurrentMenu, ControlCode(Sender, "option code"));
  }
}

void CheckRadioBox1MouseDown(TControl&, TMouseButton, int, int) {
  ClickSound();
  if (MenuState.NameEntryEnabled) MenuState.NameEditing = false;
}

void Label1Click(TControl&) {
  if (MenuState.CurrentMenu != 1 || !MenuState.NameEntryEnabled) return;
  ClickSound();
  MenuState.NameEditing = true;
}

void Trackbar1Change(TControl&) {
  TMenuPanel& panel = MenuControls();
  const int value = panel.Trackbar1.Value();
  // v / 2.55 to the nearest integer, a half to the even neighbour (the default rounding mode).
  const std::string amount =
      value == 0 ? TextLine(28)
                 : std::to_string(static_cast<long>(std::nearbyint(value / 2.55))) + "%";
  panel.Label3.SetCaption(TextLine(3) + amount);
}
