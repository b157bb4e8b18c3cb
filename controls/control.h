// The base of every skinned control: place, visibility, caption, font, z-order and focus, and
// the input and painting each kind of control overrides.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/skin_canvas.h"
#include "platform/bitmap32.h"
#include "platform/fonts.h"
#include "platform/input_events.h"

class TSkinForm;
class TControl;

using TNotifyEvent = std::function<void(TControl& Sender)>;
using TMouseEvent = std::function<void(TControl& Sender, TMouseButton Button, int X, int Y)>;

enum TAlignment : std::uint8_t { taLeftJustify, taCenter, taRightJustify };

enum class TButtonState : std::uint8_t { Normal, Hover, Pressed, Disabled };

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
