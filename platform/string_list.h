// A list of text lines with the line rules of the data files: CR, LF or CR LF end a line, a
// final break adds no empty line, a NUL ends the text; written with CR LF after every line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class TStringList {
 public:
  std::vector<std::string> Lines;

  std::size_t Count() const { return Lines.size(); }
  void Clear() { Lines.clear(); }
  void Add(std::string line) { Lines.push_back(std::move(line)); }

  // Line index, or EListIndexError naming the index and `what`.
  const std::string& At(std::size_t index, std::string_view what = "list") const;

  void SetText(std::string_view text);
  std::string Text() const;

  // Sorted without regard to ASCII letter case, ties in byte order.
  void Sort();
  // Index of the line equal to `line` without regard to ASCII letter case, or -1.
  long IndexOfNoCase(std::string_view line) const;
};
