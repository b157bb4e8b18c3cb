// The holder's routing of input, hover, focus and tooltips, and the painting of the layer.
#include "controls/skin_form.h"

#include <algorithm>

#include "controls/combo_box.h"
#include "controls/skin.h"
#include "platform/cp1252.h"
#include "platform/errors.h"

// Owns the controls and passes input to them, tracking the hovered, captured and focused control
// and the open drop-down list by plain pointers that Forget clears. HandleInput sends keys to the
// focus and mouse events to the control under the pointer, or to the captured one while a button
// is held. Idle shows a tooltip once the pointer has rested long enough, and PaintLayer draws it
// all. Here the controls go one at a time, last adopted first.
TSkinForm::~TSkinForm() {
  while (!FComponents.empty()) FComponents.pop_back();
}

void TSkinForm::CheckNewName(std::string_view name) const {
  // The lookup ignores ASCII case, so "List" and "list" count as the same name.
  if (FindComponent(name))
    throw EPlatformError("a control named \"" + std::string(name) + "\" exists");
}

void TSkinForm::Adopt(std::unique_ptr<TControl> control) {
  FComponents.push_back(std::move(control));
}

TControl* TSkinForm::FindComponent(std::string_view name) const {
  for (const auto& control : FComponents)
    if (AsciiEqualNoCase(control->Name(), name)) return control.get();
  return nullptr;
}

bool TSkinForm::OnDropDown(int x, int y) const {
  if (!FDropped || !FDropped->Showing()) return false;
  // The list's rectangle is in the combo box's coordinates and is moved into the layer's before
  // the test.
  const TRect placed = FDropped->LayerRect();
  return Contains(Offset(FDropped->DropDownRect(), placed.Left, placed.Top), {x, y});
}

bool TSkinForm::HitTest(int x, int y) const {
  if (OnDropDown(x, y)) return true;
  return std::any_of(FRoots.begin(), FRoots.end(), [x, y](const TControl* root) {
    return root->Visible() && Contains(root->BoundsRect(), {x, y});
  });
}

TControl* TSkinForm::ControlAt(int x, int y) const {
  if (OnDropDown(x, y)) return FDropped;
  // Backwards, because PaintLayer paints the roots forwards: the last one is on top and gets the
  // point first.
  for (auto it = FRoots.rbegin(); it != FRoots.rend(); ++it) {
    TControl* root = *it;
    if (root->Visible() && Contains(root->BoundsRect(), {x, y}))
      return root->ControlAt({x - root->Left(), y - root->Top()});
  }
  return nullptr;
}

void TSkinForm::Forget(TControl& control) {
  // Only the pointers are cleared; the control gets no MouseLeave or MouseUp.
  if (FHovered == &control) FHovered = nullptr;
  if (FCaptured == &control) FCaptured = nullptr;
  if (FFocused == &control) FFocused = nullptr;
  if (FKeyMark == &control) FKeyMark = nullptr;
  if (FDropped == &control) FDropped = nullptr;
}

void TSkinForm::HideHint() {
  if (!FHint.FActive) return;
  FHint.FActive = false;
  Invalidate();
}

void TSkinForm::SetHovered(TControl* control, std::uint32_t time) {
  if (control && !control->EffectivelyEnabled()) control = nullptr;
  if (control == FHovered) return;
  HideHint();
  TControl* old = FHovered;
  // The new state is in place before either callback runs. FHoverSince changes only with the
  // control, so moving about inside one doesn't restart the tooltip's wait.
  FHovered = control;
  FHoverSince = time;
  if (old) old->MouseLeave();
  if (control) control->MouseEnter();
}

void TSkinForm::CloseDropDownUnless(TControl* target) {
  if (FDropped && FDropped != target) FDropped->SetDroppedDown(false);
}

namespace {
TPoint LocalPoint(const TControl& control, TPoint layer) {
  const TRect placed = control.LayerRect();
  return {layer.X - placed.Left, layer.Y - placed.Top};
}
}  // namespace

void TSkinForm::MouseDown(const TInputEvent& event) {
  HideHint();
  TControl* target = ControlAt(event.X, event.Y);
  // Comes before the enabled check, so a press on a disabled control or on empty space closes the
  // list too. A press on the list itself finds FDropped as target and leaves it open.
  CloseDropDownUnless(target);
  if (!target || !target->EffectivelyEnabled()) return;
  target->SetFocus();
  // From here moves and the release go to this control even outside its bounds, which a scroll
  // bar's thumb drag relies on.
  FCaptured = target;
  target->MouseDown(event.Button, LocalPoint(*target, FMouse));
}

bool TSkinForm::MouseWheel(const TInputEvent& event) {
  for (TControl* c = ControlAt(event.X, event.Y); c; c = c->Parent()) {
    // A disabled control swallows the wheel, so its parents don't scroll under it.
    if (!c->EffectivelyEnabled()) return true;
    if (c->MouseWheel(event.WheelDelta, LocalPoint(*c, FMouse))) return true;
  }
  return HitTest(event.X, event.Y);
}

void TSkinForm::TextInput(std::string_view utf8) {
  // Characters Windows-1252 cannot store are dropped.
  const std::string typed = Utf8ToCp1252Each(utf8, "");
  // FFocused is not tested here: HandleInput has done so before calling.
  if (!typed.empty()) FFocused->TextInput(typed);
}

bool TSkinForm::HandleInput(const TInputEvent& event) {
  const bool keyed = event.Kind == TInputKind::KeyDown || event.Kind == TInputKind::TextInput;
  if (keyed) {
    if (!FFocused || !FFocused->Showing() || !FFocused->EffectivelyEnabled()) return false;
    if (event.Kind == TInputKind::KeyDown) return FFocused->KeyDown(event.Key, event.Shift);
    TextInput(event.Text);
    return true;
  }
  FMouse = {event.X, event.Y};
  // Worked out before the event is handled, since a release clears the capture and a press may
  // close the list. A release outside the controls after a drag thus still counts as taken.
  const bool taken = FCaptured || HitTest(event.X, event.Y);
  SetHovered(ControlAt(event.X, event.Y), event.Time);
  switch (event.Kind) {
    case TInputKind::MouseMove:
      if (TControl* target = FCaptured ? FCaptured : FHovered)
        target->MouseMove(LocalPoint(*target, FMouse));
      break;
    case TInputKind::MouseDown:
      MouseDown(event);
      Invalidate();
      break;
    case TInputKind::MouseUp:
      if (TControl* captured = FCaptured) {
        // Cleared first, so the control's MouseUp already runs without a capture.
        FCaptured = nullptr;
        captured->MouseUp(event.Button, LocalPoint(*captured, FMouse));
        Invalidate();
      }
      break;
    default: return MouseWheel(event);
  }
  return taken;
}

namespace {

// A hint's lines without the blank ones at its start and end.
std::vector<std::string> HintLines(const std::string& hint) {
  std::vector<std::string> lines = SplitLines(hint);
  while (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace

void TSkinForm::ShowHintFor(TControl& control) {
  const std::vector<std::string> lines = HintLines(control.Hint);
  if (lines.empty()) return;
  TFont font;
  int width = 0;
  std::string text;
  for (const std::string& line : lines) {
    width = std::max(width, TextWidth(font, line));
    // HintLines leaves a first line that isn't blank, so text is empty only there, and blank lines
    // in the middle keep their break.
    text += (text.empty() ? "" : "\r\n") + line;
  }
  const int height = static_cast<int>(lines.size()) * LineHeight(font) + 8;
  width += 14;
  FHint.FText = std::move(text);
  FHint.FBounds = {FMouse.X, FMouse.Y + 20, FMouse.X + width, FMouse.Y + 20 + height};
  FHint.FActive = true;
  // Uses the layer size of the last paint; PaintLayer places the hint again in case the size has
  // changed.
  PlaceHint();
  Invalidate();
}

void TSkinForm::PlaceHint() {
  TRect& r = FHint.FBounds;
  // Below the pointer if it fits, else above it; never beyond the layer's right edge.
  const int left = std::max(0, std::min(r.Left, FLayerSize.X - r.Width()));
  // In a layer 600 high with the pointer at 580, a hint 24 high would end at 624, so its top moves
  // to 552.
  const int top = r.Bottom > FLayerSize.Y ? std::max(0, FMouse.Y - 4 - r.Height()) : r.Top;
  r = Offset(r, left - r.Left, top - r.Top);
}

void TSkinForm::Idle(std::uint32_t now) {
  // A control can be hidden without the mouse moving, so the hover is dropped here.
  if (FHovered && !FHovered->Showing()) SetHovered(nullptr, now);
  if (FHint.FActive || FCaptured || !FHovered || !FHovered->ShowHint) return;
  // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32. A
  // negative pause counts as none.
  if (now - FHoverSince >= static_cast<std::uint32_t>(std::max(0, FHint.HintPause)))
    ShowHintFor(*FHovered);
}

std::optional<std::uint32_t> TSkinForm::TooltipDueIn(std::uint32_t now) const {
  // The tests of Idle, plus a visible control and text that isn't blank, so no time is given for a
  // tooltip that would not appear.
  if (FHint.FActive || FCaptured || !FHovered || !FHovered->ShowHint || !FHovered->Showing() ||
      HintLines(FHovered->Hint).empty())
    return std::nullopt;
  const auto pause = static_cast<std::uint32_t>(std::max(0, FHint.HintPause));
  const std::uint32_t waited = now - FHoverSince;
  // With a pause of 500 and 120 waited, 380 remain; 0 means it is due now.
  return waited >= pause ? 0 : pause - waited;
}

void TSkinForm::PaintLayer(TBitmap32& layer) {
  FLayerSize = {layer.Width(), layer.Height()};
  if (FHint.FActive) PlaceHint();
  layer.Clear(0);
  for (TControl* root : FRoots) root->PaintTree(layer, layer.BoundsRect(), {0, 0});
  if (FDropped && FDropped->Showing()) {
    const TRect placed = FDropped->LayerRect();
    // Clipped only by the layer, not by the combo box's parents, so the list can reach past them.
    FDropped->PaintDropDown(TSkinCanvas(layer, {placed.Left, placed.Top}, layer.BoundsRect()));
  }
  FHint.Paint(layer);
  PaintKeyMark(layer);
  FNeedsPaint = false;
}

void TSkinForm::SetKeyMark(TControl* control) {
  if (control == FKeyMark) return;
  FKeyMark = control;
  Invalidate();
}

void TSkinForm::PaintKeyMark(TBitmap32& layer) const {
  if (!FKeyMark || !FKeyMark->Showing()) return;
  constexpr TColor32 kMarkColour = 0xFFFFB000u;
  const TRect r = FKeyMark->LayerRect();
  // Four strips, two pixels thick, just outside the control. The top and bottom ones take in the
  // corners and the sides fit between, so no strips overlap.
  for (const TRect edge :
       {TRect{r.Left - 2, r.Top - 2, r.Right + 2, r.Top},
        TRect{r.Left - 2, r.Bottom, r.Right + 2, r.Bottom + 2},
        TRect{r.Left - 2, r.Top, r.Left, r.Bottom}, TRect{r.Right, r.Top, r.Right + 2, r.Bottom}})
    layer.FillRect(edge, kMarkColour);
}
