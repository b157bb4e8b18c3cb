// The base control: the tree of parents and children, what marks the layer for repainting, and
// the default input handling.
#include "controls/control.h"

#include <algorithm>

#include "controls/skin.h"
#include "controls/skin_form.h"

// Keeps a tree of raw child pointers, in which a control joins its parent's list, or the form's
// root list, on construction and leaves it on destruction. The order of that list is the z-order:
// PaintTree walks it forwards so later siblings draw on top, and ControlAt walks it backwards so
// the topmost one gets the mouse. Focus, hover and mouse capture are single pointers held by the
// form, so the queries here only compare them with this control. Setters return early when nothing
// changes and otherwise ask the form to repaint the layer.
TControl::TControl(TSkinForm& form, std::string name, TControl* parent, std::string skinDataName)
    : FForm(form),
      FName(std::move(name)),
      FParent(parent),
      FFont(skin::Font()),
      FSkinDataName(std::move(skinDataName)) {
  // The control's own font starts as the skin's with bold off; it draws only once UseSkinFont is
  // off.
  FFont.Bold = false;
  Siblings().push_back(this);
  FForm.Invalidate();
}

TControl::~TControl() {
  auto& siblings = Siblings();
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  FForm.Forget(*this);
}

std::vector<TControl*>& TControl::Siblings() { return FParent ? FParent->FChildren : FForm.FRoots; }

void TControl::SetBounds(int left, int top, int width, int height) {
  // A negative width or height becomes 0, so the right and bottom edges never lie before the left
  // and top.
  const TRect bounds{left, top, left + std::max(0, width), top + std::max(0, height)};
  if (bounds == FBounds) return;
  FBounds = bounds;
  Invalidate();
}

TRect TControl::LayerRect() const {
  TRect r = FBounds;
  // Bounds are relative to the parent, so each ancestor's corner is added in turn: a child at (5,
  // 5) in a top-level control at (10, 20) comes out at (15, 25).
  for (const TControl* p = FParent; p; p = p->FParent) r = Offset(r, p->Left(), p->Top());
  return r;
}

void TControl::SetVisible(bool visible) {
  if (visible == FVisible) return;
  FVisible = visible;
  FForm.Invalidate();
}

bool TControl::Showing() const {
  for (const TControl* c = this; c; c = c->FParent)
    if (!c->FVisible) return false;
  return true;
}

void TControl::SetEnabled(bool enabled) {
  if (enabled == FEnabled) return;
  FEnabled = enabled;
  Invalidate();
}

bool TControl::EffectivelyEnabled() const {
  for (const TControl* c = this; c; c = c->FParent)
    if (!c->FEnabled) return false;
  return true;
}

void TControl::SetCaption(std::string caption) {
  if (caption == FCaption) return;
  FCaption = std::move(caption);
  // Runs after the new caption is stored, because an override may measure it, as the label does to
  // size itself.
  TextChanged();
  Invalidate();
}

void TControl::SetFont(const TFont& font) {
  if (font == FFont) return;
  FFont = font;
  TextChanged();
  Invalidate();
}

void TControl::SetUseSkinFont(bool use) {
  if (use == FUseSkinFont) return;
  FUseSkinFont = use;
  TextChanged();
  Invalidate();
}

TFont TControl::DrawFont() const {
  TFont font = FUseSkinFont ? skin::Font() : FFont;
  // The dim colour replaces that of either font, and a disabled parent is enough to cause it.
  if (!EffectivelyEnabled()) font.Color = skin::TextDim;
  return font;
}

void TControl::SetSkinDataName(std::string name) {
  if (name == FSkinDataName) return;
  FSkinDataName = std::move(name);
  Invalidate();
}

void TControl::BringToFront() {
  auto& siblings = Siblings();
  // The constructor put this control in the list, so the find succeeds; erasing the end iterator
  // would be undefined.
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  siblings.push_back(this);
  Invalidate();
}

void TControl::SendToBack() {
  auto& siblings = Siblings();
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  siblings.insert(siblings.begin(), this);
  Invalidate();
}

void TControl::Invalidate() { FForm.Invalidate(); }

void TControl::SetFocus() {
  if (!CanFocus() || !Showing() || !EffectivelyEnabled()) return;
  FForm.FFocused = this;
  Invalidate();
}

bool TControl::Focused() const { return FForm.FFocused == this; }

bool TControl::Hovered() const { return FForm.FHovered == this; }

bool TControl::Pressed() const { return FForm.FCaptured == this; }

TControl* TControl::ControlAt(TPoint local) {
  // Going from the back of the list finds the topmost sibling first. Each child's own flags are
  // enough here, since the descent has already passed its parents.
  for (auto it = FChildren.rbegin(); it != FChildren.rend(); ++it) {
    TControl* child = *it;
    // Disabled controls let the mouse through to their parent.
    if (child->FVisible && child->FEnabled && Contains(child->FBounds, local))
      return child->ControlAt({local.X - child->Left(), local.Y - child->Top()});
  }
  return this;
}

void TControl::MouseDown(TMouseButton button, TPoint local) {
  if (OnMouseDown) OnMouseDown(*this, button, local.X, local.Y);
}

void TControl::MouseMove(TPoint) {}

void TControl::MouseUp(TMouseButton button, TPoint local) {
  if (OnMouseUp) OnMouseUp(*this, button, local.X, local.Y);
  // OnMouseUp comes before the click. A release outside the control, which still arrives because
  // of the capture, or one of another button makes no click.
  if (button == TMouseButton::mbLeft && Contains({0, 0, Width(), Height()}, local)) Click();
}

bool TControl::MouseWheel(int, TPoint) { return false; }

void TControl::MouseEnter() {
  Invalidate();
  if (OnMouseEnter) OnMouseEnter(*this);
}

void TControl::MouseLeave() {
  Invalidate();
  if (OnMouseLeave) OnMouseLeave(*this);
}

bool TControl::KeyDown(int, bool) { return false; }

void TControl::TextInput(std::string_view) {}

void TControl::Click() {
  if (OnClick) OnClick(*this);
}

void TControl::PaintTree(TBitmap32& layer, const TRect& clip, TPoint parentOrigin) {
  if (!FVisible) return;
  const TRect placed = Offset(FBounds, parentOrigin.X, parentOrigin.Y);
  // Children receive this reduced area as their clip, so nothing draws outside any of its
  // ancestors, and an empty area skips the whole subtree.
  const TRect area = IntersectRect(clip, placed);
  if (area.Empty()) return;
  Paint(TSkinCanvas(layer, {placed.Left, placed.Top}, area));
  for (TControl* child : FChildren) child->PaintTree(layer, area, {placed.Left, placed.Top});
}
