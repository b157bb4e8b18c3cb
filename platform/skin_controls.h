// The skinned controls of the menu panel: a small retained control tree drawn with our own skin
// into a layer above the scene, fed with plain input records, and found by name.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/bitmap32.h"
#include "platform/fonts.h"
#include "platform/image_control.h"

// ---- Input records, in layer coordinates; the shell translates its window events into these.

enum class TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };

enum class TInputKind : std::uint8_t {
  MouseMove,
  MouseDown,
  MouseUp,
  MouseWheel,
  KeyDown,
  TextInput
};

struct TInputEvent {
  TInputKind Kind = TInputKind::MouseMove;
  int X = 0, Y = 0;
  TMouseButton Button = TMouseButton::mbLeft;
  // Wheel notches; positive turns away from the player (up).
  int WheelDelta = 0;
  // Virtual-key code (letters as their upper-case ASCII code), and whether Shift is held.
  int Key = 0;
  bool Shift = false;
  // Typed text, UTF-8.
  std::string Text;
  // Milliseconds on the caller's clock; tooltips wait on it.
  std::uint32_t Time = 0;
};

TInputEvent MouseMoveEvent(int x, int y, std::uint32_t time = 0);
TInputEvent MouseDownEvent(int x, int y, TMouseButton button = TMouseButton::mbLeft,
                           std::uint32_t time = 0);
TInputEvent MouseUpEvent(int x, int y, TMouseButton button = TMouseButton::mbLeft,
                         std::uint32_t time = 0);
TInputEvent MouseWheelEvent(int x, int y, int delta, std::uint32_t time = 0);
TInputEvent KeyDownEvent(int key, bool shift = false);
TInputEvent TextInputEvent(std::string utf8);

// The virtual-key codes the controls read; letters, digits and space are their ASCII codes.
constexpr int vkBack = 8, vkReturn = 13, vkEscape = 27, vkEnd = 35, vkHome = 36, vkLeft = 37,
              vkUp = 38, vkRight = 39, vkDown = 40, vkDelete = 46;

// A colour as the menu scripts write it: 0x00BBGGRR, or a negative system-colour code (the low
// byte picks the system colour), mapped to the skin's colour for it. Always opaque.
TColor32 ColorToColor32(int colour);

// ---- Drawing into the layer, in a control's own coordinates.

class TSkinCanvas {
 public:
  // origin: where the control's (0, 0) lies in the target; clip: target pixels that may change.
  TSkinCanvas(TBitmap32& target, TPoint origin, const TRect& clip);

  TBitmap32& Target() const { return FTarget; }
  TPoint Origin() const { return FOrigin; }
  const TRect& Clip() const { return FClip; }
  // A canvas for a part of this one: origin moved to the part, clip cut to it.
  TSkinCanvas Part(const TRect& local) const;

  // Colours are blended by their alpha over the layer ("over" with the layer's own alpha).
  void FillRect(const TRect& r, TColor32 colour) const;
  // Rounded rectangle with anti-aliased corners and a vertical gradient from top to bottom.
  void FillRoundRect(const TRect& r, int radius, TColor32 top, TColor32 bottom) const;
  // One-pixel outline of the same rounded rectangle.
  void FrameRoundRect(const TRect& r, int radius, TColor32 colour) const;
  // Anti-aliased line of the given width (pixels), for check marks and arrows.
  void Line(double x0, double y0, double x1, double y1, double width, TColor32 colour) const;
  // One line of text with its top left at (x, y).
  void TextOut(int x, int y, const TFont& font, std::string_view text) const;

 private:
  TBitmap32& FTarget;
  TPoint FOrigin;
  TRect FClip;
};

// ---- Controls.

class TSkinForm;
class TControl;

using TNotifyEvent = std::function<void(TControl& Sender)>;
using TMouseEvent = std::function<void(TControl& Sender, TMouseButton Button, int X, int Y)>;

enum TAlignment : std::uint8_t { taLeftJustify, taCenter, taRightJustify };

// The base of every control. Coordinates are relative to the parent's top left; a top-level
// control's are layer coordinates. Setters of what shows mark the layer for repainting.
class TControl {
 public:
  virtual ~TControl();
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  const std::string& Name() const { return FName; }
  TSkinForm& Form() const { return FForm; }
  TControl* Parent() const { return FParent; }
  // Children in z-order, back first.
  const std::vector<TControl*>& Children() const { return FChildren; }

  int Left() const { return FBounds.Left; }
  int Top() const { return FBounds.Top; }
  int Width() const { return FBounds.Width(); }
  int Height() const { return FBounds.Height(); }
  TRect BoundsRect() const { return FBounds; }
  void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
  void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
  void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
  void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
  virtual void SetBounds(int left, int top, int width, int height);
  // The bounds in layer coordinates.
  TRect LayerRect() const;

  bool Visible() const { return FVisible; }
  void SetVisible(bool visible);
  // Visible with every parent visible.
  bool Showing() const;
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool enabled);
  // Enabled with every parent enabled: only such a control reacts to input.
  bool EffectivelyEnabled() const;

  const std::string& Caption() const { return FCaption; }
  void SetCaption(std::string caption);

  // The library's `DefaultFont` and `Font` are this one font. With UseSkinFont on (the default)
  // the skin's font for the control's kind draws instead; its colour stays the skin's too.
  const TFont& Font() const { return FFont; }
  void SetFont(const TFont& font);
  bool UseSkinFont() const { return FUseSkinFont; }
  void SetUseSkinFont(bool use);
  // The font text is drawn with: Font, or the skin's when UseSkinFont is on.
  TFont DrawFont() const;

  // The skin element the control is drawn as ("button", "checkbox", "radiobox", ...). An element
  // the skin does not know draws as the control's own kind.
  const std::string& SkinDataName() const { return FSkinDataName; }
  void SetSkinDataName(std::string name);

  void BringToFront();
  void SendToBack();
  void Invalidate();
  void Repaint() { Invalidate(); }
  // Gives the keyboard focus to the control if its kind ever takes it (edit fields, combo boxes).
  void SetFocus();
  bool Focused() const;

  int Tag = 0;
  std::string Hint;
  bool ShowHint = false;

  TNotifyEvent OnClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

 protected:
  TControl(TSkinForm& form, std::string name, TControl* parent, std::string skinDataName);

  // Draws the control; children are drawn after it, clipped to it.
  virtual void Paint(const TSkinCanvas& canvas) = 0;
  // The innermost control under a point given in this control's coordinates; children first.
  virtual TControl* ControlAt(TPoint local);
  virtual bool CanFocus() const { return false; }

  // Input in the control's own coordinates. Down captures the mouse: moves and the release go to
  // the same control until the release. The defaults raise the events of the same names; a
  // release over the control after a press on it is a click.
  virtual void MouseDown(TMouseButton button, TPoint local);
  virtual void MouseMove(TPoint local);
  virtual void MouseUp(TMouseButton button, TPoint local);
  // True when the control used the wheel; otherwise its parent is offered it.
  virtual bool MouseWheel(int delta, TPoint local);
  virtual void MouseEnter();
  virtual void MouseLeave();
  // True when the key was used.
  virtual bool KeyDown(int key, bool shift);
  virtual void TextInput(std::string_view cp1252);
  // Caption or font changed (labels size themselves here).
  virtual void TextChanged() {}
  virtual void Click();

  bool Hovered() const;
  bool Pressed() const;
  // The parent's children, or the top-level controls.
  std::vector<TControl*>& Siblings();

 private:
  friend class TSkinForm;
  void PaintTree(TBitmap32& layer, const TRect& clip, TPoint parentOrigin);

  TSkinForm& FForm;
  std::string FName;
  TControl* FParent;
  std::vector<TControl*> FChildren;
  TRect FBounds;
  bool FVisible = true;
  bool FEnabled = true;
  std::string FCaption;
  TFont FFont;
  bool FUseSkinFont = true;
  std::string FSkinDataName;
};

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

enum class TButtonState : std::uint8_t { Normal, Hover, Pressed, Disabled };

// A push button; never takes the focus. Its text colour is always the skin's for its state, so
// that it reads on the skin's faces.
class TbsSkinButton : public TControl {
 public:
  TbsSkinButton(TSkinForm& form, std::string name, TControl* parent);
  TButtonState State() const;

 protected:
  void Paint(const TSkinCanvas& canvas) override;
};

// Static text: CR LF (or a lone CR or LF) breaks lines; WordWrap breaks long lines at blanks to
// fit the width. AutoSize sizes the label to its text (keeping the width when it wraps).
class TbsSkinStdLabel : public TControl {
 public:
  TbsSkinStdLabel(TSkinForm& form, std::string name, TControl* parent);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment alignment);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool autoSize);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool wrap);

  // The lines as drawn, and the left edge of each (after alignment), in label coordinates.
  struct TLine {
    std::string Text;
    int X = 0;
  };
  std::vector<TLine> Layout() const;

 protected:
  void Paint(const TSkinCanvas& canvas) override;
  void TextChanged() override;

 private:
  void ApplyAutoSize();

  TAlignment FAlignment = taLeftJustify;
  bool FAutoSize = false;
  bool FWordWrap = false;
};

// A check box, or with Radio on a radio button: checking one radio button unchecks the others
// of the same parent and GroupIndex. OnClick follows every change of Checked to true, and for a
// check box every change at all, whether from the mouse or the program. Never takes the focus.
class TbsSkinCheckRadioBox : public TControl {
 public:
  TbsSkinCheckRadioBox(TSkinForm& form, std::string name, TControl* parent);

  bool Checked() const { return FChecked; }
  void SetChecked(bool checked);
  bool Radio() const { return FRadio; }
  void SetRadio(bool radio);
  int GroupIndex = 0;

 protected:
  void Paint(const TSkinCanvas& canvas) override;
  void Click() override;

 private:
  bool FChecked = false;
  bool FRadio = false;
};

// The lines of a list or combo box with its sorting and selection. With Sorted on, the lines
// are kept in the order of TStringList::Sort and Add inserts in place. ItemIndex is -1 or a
// line; it follows its line when lines are inserted or deleted before it.
class TSkinItems {
 public:
  explicit TSkinItems(std::function<void()> changed) : FChanged(std::move(changed)) {}

  std::size_t Count() const { return FLines.size(); }
  const std::vector<std::string>& Lines() const { return FLines; }
  // EListIndexError beyond the end.
  const std::string& operator[](std::size_t index) const;
  // The index the line got.
  int Add(std::string line);
  void Delete(int index);
  void Clear();
  // The first line equal to `line` ignoring ASCII letter case, or -1.
  int IndexOf(std::string_view line) const;

  bool Sorted() const { return FSorted; }
  void SetSorted(bool sorted);
  int ItemIndex() const { return FItemIndex; }
  // -1 selects nothing; ERangeError outside -1 to Count() - 1.
  void SetItemIndex(int index);

 private:
  std::vector<std::string> FLines;
  bool FSorted = false;
  int FItemIndex = -1;
  std::function<void()> FChanged;
};

enum TScrollBarKind : std::uint8_t { sbHorizontal, sbVertical };

// A scroll bar with arrow buttons, a track and a thumb whose length shows PageSize. Position
// runs from Min to Max - PageSize + 1 (to Max with PageSize 0); OnChange follows every change
// of Position, whoever makes it.
class TbsSkinScrollBar : public TControl {
 public:
  TbsSkinScrollBar(TSkinForm& form, std::string name, TControl* parent);

  TScrollBarKind Kind() const { return FKind; }
  void SetKind(TScrollBarKind kind);
  int Min() const { return FMin; }
  int Max() const { return FMax; }
  int PageSize() const { return FPageSize; }
  int Position() const { return FPosition; }
  // Sets the range and page at once, then puts Position back into the range.
  void SetRange(int min, int max, int pageSize);
  void SetPosition(int position);
  // The highest Position the range allows.
  int MaxPosition() const;
  int SmallChange = 1;
  int LargeChange = 10;

  TNotifyEvent OnChange;

  // Parts, in the bar's coordinates.
  TRect ThumbRect() const;

 protected:
  void Paint(const TSkinCanvas& canvas) override;
  void MouseDown(TMouseButton button, TPoint local) override;
  void MouseMove(TPoint local) override;
  void MouseUp(TMouseButton button, TPoint local) override;
  bool MouseWheel(int delta, TPoint local) override;

 private:
  int Along(TPoint p) const;
  int ArrowLength() const;
  int TrackLength() const;

  TScrollBarKind FKind = sbVertical;
  int FMin = 0, FMax = 100, FPageSize = 0, FPosition = 0;
  // Thumb drag: where along the bar the thumb was grabbed, and the Position then.
  int FDragFrom = -1, FDragPosition = 0;
};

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

// A horizontal slider over MinValue..MaxValue. Pressing the thumb drags it from where it was
// grabbed; a press on the track beside it steps PageSize towards the press instead of jumping
// there; the wheel steps LineSize. OnChange follows every change of Value, whoever makes it.
// Never takes the focus.
class TbsSkinTrackBar : public TControl {
 public:
  TbsSkinTrackBar(TSkinForm& form, std::string name, TControl* parent);

  int MinValue() const { return FMin; }
  int MaxValue() const { return FMax; }
  int Value() const { return FValue; }
  // Each bound pushes the other and the value into range when needed.
  void SetMinValue(int min);
  void SetMaxValue(int max);
  // Clamped to the range.
  void SetValue(int value);
  int PageSize = 10;
  int LineSize = 1;

  TNotifyEvent OnChange;

  TRect ThumbRect() const;

 protected:
  void Paint(const TSkinCanvas& canvas) override;
  void MouseDown(TMouseButton button, TPoint local) override;
  void MouseMove(TPoint local) override;
  void MouseUp(TMouseButton button, TPoint local) override;
  bool MouseWheel(int delta, TPoint local) override;

 private:
  int TrackLeft() const;
  int TrackSpan() const;

  int FMin = 0, FMax = 100, FValue = 0;
  int FDragFrom = -1, FDragValue = 0;
};

// A one-line text field; takes the focus when clicked. MaxLength 0 means no limit (in bytes of
// Windows-1252 text). Typing, Backspace, Delete, Left, Right, Home and End edit it.
class TbsSkinEdit : public TControl {
 public:
  TbsSkinEdit(TSkinForm& form, std::string name, TControl* parent);

  const std::string& Text() const { return Caption(); }
  void SetText(std::string text);
  int MaxLength = 0;
  // The caret, as a byte offset into Text.
  int SelStart() const { return FSelStart; }

  TNotifyEvent OnChange;

 protected:
  void Paint(const TSkinCanvas& canvas) override;
  bool CanFocus() const override { return true; }
  void MouseDown(TMouseButton button, TPoint local) override;
  bool KeyDown(int key, bool shift) override;
  void TextInput(std::string_view cp1252) override;

 private:
  void Edit(std::string text, int caret);

  int FSelStart = 0;
};

// A closed field showing the chosen line, with a drop-down list of DropDownCount lines that
// opens on a click and closes on a choice or a click elsewhere. Up and Down change the choice
// while it has the focus. OnChange follows a change of ItemIndex made with the mouse or keys.
class TbsSkinComboBox : public TControl {
 public:
  TbsSkinComboBox(TSkinForm& form, std::string name, TControl* parent);

  TSkinItems Items;
  int ItemIndex() const { return Items.ItemIndex(); }
  void SetItemIndex(int index) { Items.SetItemIndex(index); }
  // The chosen line, or empty.
  std::string Text() const;
  int DropDownCount = 8;
  // The drop-down list's font.
  TFont ListBoxDefaultFont;
  bool DroppedDown() const { return FDroppedDown; }
  void SetDroppedDown(bool down);
  // The open list's place, in the combo box's coordinates.
  TRect DropDownRect() const;

  TNotifyEvent OnChange;

 protected:
  void Paint(const TSkinCanvas& canvas) override;
  bool CanFocus() const override { return true; }
  void MouseDown(TMouseButton button, TPoint local) override;
  void MouseMove(TPoint local) override;
  bool MouseWheel(int delta, TPoint local) override;
  bool KeyDown(int key, bool shift) override;

 private:
  friend class TSkinForm;
  void PaintDropDown(const TSkinCanvas& canvas) const;
  void Choose(int index);
  int DropDownLines() const;
  int DropItemHeight() const;

  bool FDroppedDown = false;
  int FDropTop = 0;
};

// A picture on the panel: draws Image's picture at the control's place (the control's place
// and visibility count, not the picture's own Left and Top). AutoSize makes the control the
// picture's size.
class TSkinImage : public TControl {
 public:
  TSkinImage(TSkinForm& form, std::string name, TControl* parent, TImage& image);

  TImage& Image() const { return FImage; }
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool autoSize);
  // The picture changed: repaint, and resize when AutoSize is on.
  void PictureChanged();

 protected:
  void Paint(const TSkinCanvas& canvas) override;

 private:
  TImage& FImage;
  bool FAutoSize = false;
};

// The tooltip: once the mouse has rested HintPause milliseconds on a control with ShowHint and a
// Hint, the hint's text (blank lines at its start and end left out) shows in a small box below
// the pointer until the mouse moves to another control, leaves or presses.
class TbsSkinHint {
 public:
  int HintPause = 500;
  bool Active() const { return FActive; }
  const std::string& Text() const { return FText; }
  // The box, in layer coordinates.
  const TRect& BoundsRect() const { return FBounds; }

 private:
  friend class TSkinForm;
  void Paint(TBitmap32& layer) const;

  bool FActive = false;
  std::string FText;
  TRect FBounds;
};

// The holder of every control: owns them, finds them by name, routes input to them and paints
// them into the layer. Top-level controls (no parent) stand directly on the layer.
class TSkinForm {
 public:
  TSkinForm() = default;
  // Controls go in the reverse order of their creation, children before their parents.
  ~TSkinForm();
  TSkinForm(const TSkinForm&) = delete;
  TSkinForm& operator=(const TSkinForm&) = delete;

  // A new control named `name` on `parent` (nullptr: on the layer), in front of its siblings.
  // EPlatformError when the name is taken (letter case ignored).
  template <class T, class... Args>
  T& Create(std::string name, TControl* parent, Args&&... args) {
    static_assert(std::is_base_of_v<TControl, T>);
    CheckNewName(name);
    auto control = std::make_unique<T>(*this, std::move(name), parent, std::forward<Args>(args)...);
    T& result = *control;
    Adopt(std::move(control));
    return result;
  }

  // The control of that name, letter case ignored, or nullptr.
  TControl* FindComponent(std::string_view name) const;
  // Every control, in the order of creation.
  const std::vector<std::unique_ptr<TControl>>& Components() const { return FComponents; }

  // Whether a point of the layer lies on a showing control or an open drop-down list (the
  // tooltip never takes the mouse); such input belongs to the controls, not to the scene.
  bool HitTest(int x, int y) const;
  // The innermost showing control at a layer point, or nullptr.
  TControl* ControlAt(int x, int y) const;

  // Routes one input record; true when the controls took it (the scene should not see it).
  // Keys and text go to the focused control only.
  bool HandleInput(const TInputEvent& event);
  // Lets the tooltip appear once its pause has passed; `now` on the clock of the input records.
  void Idle(std::uint32_t now);

  TControl* FocusedControl() const { return FFocused; }
  // The last mouse position, in layer coordinates.
  TPoint MousePos() const { return FMouse; }
  TbsSkinHint& SkinHint() { return FHint; }
  const TbsSkinHint& SkinHint() const { return FHint; }

  // Whether anything changed since the last PaintLayer.
  bool NeedsPaint() const { return FNeedsPaint; }
  void Invalidate() { FNeedsPaint = true; }
  // Clears the layer to transparent and draws every showing control and the tooltip.
  void PaintLayer(TBitmap32& layer);

 private:
  friend class TControl;
  friend class TbsSkinComboBox;
  void CheckNewName(std::string_view name) const;
  void Adopt(std::unique_ptr<TControl> control);
  void SetHovered(TControl* control, std::uint32_t time);
  void HideHint();
  void Forget(TControl& control);
  void MouseDown(const TInputEvent& event);
  bool MouseWheel(const TInputEvent& event);
  void TextInput(std::string_view utf8);
  void CloseDropDownUnless(TControl* target);
  bool OnDropDown(int x, int y) const;
  void ShowHintFor(TControl& control);
  void PlaceHint();

  std::vector<std::unique_ptr<TControl>> FComponents;
  // Top-level controls in z-order, back first.
  std::vector<TControl*> FRoots;
  TPoint FLayerSize{800, 600};
  TControl* FHovered = nullptr;
  TControl* FCaptured = nullptr;
  TControl* FFocused = nullptr;
  TbsSkinComboBox* FDropped = nullptr;
  std::uint32_t FHoverSince = 0;
  TPoint FMouse;
  TbsSkinHint FHint;
  bool FNeedsPaint = true;
};
