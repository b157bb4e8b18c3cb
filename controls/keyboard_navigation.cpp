// Keyboard navigation over a form's controls: the mark lives in the form (which draws it); what
// each key does depends on the kind of the marked control.
#include "controls/keyboard_navigation.h"

#include <algorithm>

#include "controls/button.h"
#include "controls/check_radio_box.h"
#include "controls/list_box.h"
#include "controls/track_bar.h"
#include "platform/input_events.h"

namespace {

// Turns navigation keys into moves of the form's mark or actions on the marked control.
// NavigateByKey collects the stops afresh for each key and ignores a mark that is not among them,
// so the helpers only deal with controls shown and enabled at that moment. Arrows go to ArrowKey,
// which offers them to a list, slider or radio group before moving the mark itself. What counts as
// a stop, and how it reacts, is decided by its class through dynamic_cast.
bool IsStop(TControl& control) {
  return dynamic_cast<TbsSkinButton*>(&control) || dynamic_cast<TbsSkinListBox*>(&control) ||
         dynamic_cast<TbsSkinCheckRadioBox*>(&control) || dynamic_cast<TbsSkinTrackBar*>(&control);
}

// The stop `step` places on from the marked one, wrapping; the first (or last) without a mark.
TControl* Neighbour(const std::vector<TControl*>& stops, TControl* marked, int step) {
  const auto at = std::find(stops.begin(), stops.end(), marked);
  // The list must not be empty, since front and back would be undefined; NavigateByKey returns
  // early in that case.
  if (at == stops.end()) return step > 0 ? stops.front() : stops.back();
  const auto n = static_cast<long>(stops.size());
  // Adding n keeps the remainder from going negative: from place 0 of 5 with step -1, (0 - 1 + 5)
  // % 5 gives 4, the last stop.
  const long k = ((at - stops.begin()) + step + n) % n;
  return stops[static_cast<std::size_t>(k)];
}

void Press(TControl& control) {
  if (auto* box = dynamic_cast<TbsSkinCheckRadioBox*>(&control)) {
    // A radio button is only ever switched on, so pressing it again does not clear it; a check box
    // toggles.
    box->SetChecked(box->Radio() || !box->Checked());
  } else if (control.OnClick) {
    control.OnClick(control);
  }
}

// The next radio button of the same group, in the stops' order.
bool MoveInRadioGroup(TSkinForm& form, const std::vector<TControl*>& stops,
                      TbsSkinCheckRadioBox& radio, int step) {
  std::vector<TControl*> group;
  for (TControl* stop : stops) {
    auto* other = dynamic_cast<TbsSkinCheckRadioBox*>(stop);
    if (other && other->Radio() && other->Parent() == radio.Parent() &&
        other->GroupIndex == radio.GroupIndex)
      group.push_back(other);
  }
  // With no other button to go to, false lets ArrowKey move the mark to the next stop instead.
  if (group.size() < 2) return false;
  TControl* next = Neighbour(group, &radio, step);
  form.SetKeyMark(next);
  Press(*next);
  return true;
}

bool MoveInList(TbsSkinListBox& list, int step) {
  const int count = static_cast<int>(list.Items.Count());
  if (count == 0) return false;
  const int index = std::clamp(list.ItemIndex() < 0 ? 0 : list.ItemIndex() + step, 0, count - 1);
  if (index == list.ItemIndex()) return true;
  list.SetItemIndex(index);
  if (list.OnListBoxClick) list.OnListBoxClick(list);
  return true;
}

bool ArrowKey(TSkinForm& form, const std::vector<TControl*>& stops, TControl* marked, int key) {
  const int step = key == vkDown || key == vkRight ? 1 : -1;
  // Left and Right are not taken by a list, so they move the mark off it. A null mark fails every
  // cast and falls through to Neighbour.
  if (auto* list = dynamic_cast<TbsSkinListBox*>(marked); list && (key == vkUp || key == vkDown))
    return MoveInList(*list, step);
  if (auto* slider = dynamic_cast<TbsSkinTrackBar*>(marked)) {
    slider->SetValue(slider->Value() + step * slider->LineSize);
    return true;
  }
  if (auto* radio = dynamic_cast<TbsSkinCheckRadioBox*>(marked);
      radio && radio->Radio() && MoveInRadioGroup(form, stops, *radio, step))
    return true;
  form.SetKeyMark(Neighbour(stops, marked, step));
  return true;
}

// The marked button, else the first button shown.
TControl* DefaultButton(const std::vector<TControl*>& stops, TControl* marked) {
  // Return on a marked control that is not a button still presses the first button in the stops'
  // order.
  if (dynamic_cast<TbsSkinButton*>(marked)) return marked;
  for (TControl* stop : stops)
    if (dynamic_cast<TbsSkinButton*>(stop)) return stop;
  return nullptr;
}

}  // namespace

std::vector<TControl*> KeyboardStops(const TSkinForm& form) {
  std::vector<TControl*> stops;
  for (const auto& component : form.Components())
    if (IsStop(*component) && component->Showing() && component->EffectivelyEnabled())
      stops.push_back(component.get());
  std::stable_sort(stops.begin(), stops.end(), [](TControl* a, TControl* b) {
    // Layer coordinates make controls with different parents comparable. Tops are compared to the
    // pixel, so a control at top 10 comes before one at top 11 however far right it is; equal
    // corners keep the form's order.
    const TRect ra = a->LayerRect(), rb = b->LayerRect();
    return ra.Top != rb.Top ? ra.Top < rb.Top : ra.Left < rb.Left;
  });
  return stops;
}

bool NavigateByKey(TSkinForm& form, int key, bool shift) {
  const std::vector<TControl*> stops = KeyboardStops(form);
  if (stops.empty()) return false;
  TControl* marked = form.KeyMark();
  // The marked control may have been hidden or disabled since the last key; then navigation starts
  // as if nothing were marked.
  if (std::find(stops.begin(), stops.end(), marked) == stops.end()) marked = nullptr;
  switch (key) {
    case vkTab: form.SetKeyMark(Neighbour(stops, marked, shift ? -1 : 1)); return true;
    case vkLeft:
    case vkRight:
    case vkUp:
    case vkDown: return ArrowKey(form, stops, marked, key);
    case vkSpace:
      if (!marked) return false;
      Press(*marked);
      return true;
    case vkReturn:
      if (TControl* button = DefaultButton(stops, marked)) {
        Press(*button);
        return true;
      }
      return false;
    default: return false;
  }
}
