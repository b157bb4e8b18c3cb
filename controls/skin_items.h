// The lines of a list or combo box: sorting, insertion in place and the selected line.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
