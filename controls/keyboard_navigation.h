// The menu panel by keyboard: Tab and Shift+Tab move a mark among the controls shown (buttons,
// lists, option boxes, the slider) in reading order, the arrows move within a list, a radio
// group or the slider, Space presses or toggles the marked control and Return presses the
// default button.
#pragma once

#include <vector>

#include "controls/skin_form.h"

// The controls the mark stops at, shown and enabled, top to bottom and left to right.
std::vector<TControl*> KeyboardStops(const TSkinForm& form);

// Acts on a navigation key; false for any other key (or nothing to act on).
bool NavigateByKey(TSkinForm& form, int key, bool shift);
