// The item lines' sorting and the selection that follows its line.
#include "controls/skin_items.h"

#include <algorithm>

#include "platform/cp1252.h"
#include "platform/errors.h"

// Keeps the lines, their optional sort order and the selected index in step. Add, Delete and
// SetSorted move the index along with its line, and FChanged is called last, so that the listener
// sees finished state.
const std::string& TSkinItems::operator[](std::size_t index) const {
  if (index >= FLines.size())
    throw EListIndexError("list index " + std::to_string(index) + " out of bounds");
  return FLines[index];
}

namespace {
// The order of TStringList::Sort: letter case ignored, ties in byte order.
bool ItemLess(std::string_view a, std::string_view b) {
  // Lines differing only in letter case fall back to byte order, so "A" comes before "a" and only
  // identical lines tie.
  if (AsciiEqualNoCase(a, b)) return a < b;
  return AsciiLessNoCase(a, b);
}
}  // namespace

int TSkinItems::Add(std::string line) {
  // The binary search relies on the lines already being in ItemLess order; a line goes behind its
  // equals.
  auto at = FSorted ? std::upper_bound(
                          FLines.begin(), FLines.end(), line,
                          [](const std::string& a, const std::string& b) { return ItemLess(a, b); })
                    : FLines.end();
  const int index = static_cast<int>(at - FLines.begin());
  FLines.insert(at, std::move(line));
  if (FItemIndex >= index) ++FItemIndex;
  FChanged();
  return index;
}

void TSkinItems::Delete(int index) {
  if (index < 0 || index >= static_cast<int>(FLines.size()))
    throw EListIndexError("list index " + std::to_string(index) + " out of bounds");
  FLines.erase(FLines.begin() + index);
  if (FItemIndex == index)
    FItemIndex = -1;
  else if (FItemIndex > index)
    --FItemIndex;
  FChanged();
}

void TSkinItems::Clear() {
  FLines.clear();
  FItemIndex = -1;
  FChanged();
}

int TSkinItems::IndexOf(std::string_view line) const {
  for (std::size_t i = 0; i < FLines.size(); ++i)
    if (AsciiEqualNoCase(FLines[i], line)) return static_cast<int>(i);
  return -1;
}

void TSkinItems::SetSorted(bool sorted) {
  FSorted = sorted;
  // Switching sorting off keeps the present order, so there is nothing to report.
  if (!sorted) return;
  // Kept apart because the loop below overwrites FItemIndex; a selection of -1 is excluded there
  // by its own test.
  const std::size_t before = static_cast<std::size_t>(FItemIndex);
  // Keep the selected line selected: sort indices, then find where it went.
  std::vector<std::size_t> order(FLines.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [this](std::size_t a, std::size_t b) { return ItemLess(FLines[a], FLines[b]); });
  std::vector<std::string> lines;
  lines.reserve(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (FItemIndex >= 0 && order[i] == before) FItemIndex = static_cast<int>(i);
    // Lines are moved out only after the sort, whose comparison still reads FLines.
    lines.push_back(std::move(FLines[order[i]]));
  }
  FLines = std::move(lines);
  FChanged();
}

void TSkinItems::SetItemIndex(int index) {
  if (index < -1 || index >= static_cast<int>(FLines.size()))
    throw ERangeError("item index " + std::to_string(index) + " out of range");
  if (index == FItemIndex) return;
  FItemIndex = index;
  FChanged();
}
