// Line splitting and joining for the line-oriented data files.
#include "platform/string_list.h"

#include <algorithm>

#include "platform/cp1252.h"
#include "platform/errors.h"

// Splits text into lines, joins them again, sorts and searches them, all on the one public vector
// Lines. SetText replaces the previous content, while Text, Sort and IndexOfNoCase work on
// whatever Lines holds at the time. At checks its index and throws instead of reading past the
// end.
const std::string& TStringList::At(std::size_t index, std::string_view what) const {
  if (index >= Lines.size()) {
    throw EListIndexError(std::string(what) + ": list index out of bounds (" +
                          std::to_string(index) + ")");
  }
  return Lines[index];
}

void TStringList::SetText(std::string_view text) {
  Lines.clear();
  const std::size_t end = std::min(text.find('\0'), text.size());
  std::size_t start = 0;
  while (start < end) {
    std::size_t stop = start;
    while (stop < end && text[stop] != '\r' && text[stop] != '\n') ++stop;
    Lines.emplace_back(text.substr(start, stop - start));
    // Steps over the LF of a CR LF pair, so "a\r\n\r\nb" gives "a", "" and "b", not extra empty
    // lines.
    if (stop < end && text[stop] == '\r' && stop + 1 < end && text[stop + 1] == '\n') ++stop;
    start = stop + 1;
  }
}

std::string TStringList::Text() const {
  std::string text;
  for (const std::string& line : Lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

void TStringList::Sort() {
  std::stable_sort(Lines.begin(), Lines.end(), [](const std::string& a, const std::string& b) {
    if (AsciiEqualNoCase(a, b)) return a < b;
    return AsciiLessNoCase(a, b);
  });
}

long TStringList::IndexOfNoCase(std::string_view line) const {
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    if (AsciiEqualNoCase(Lines[i], line)) return static_cast<long>(i);
  }
  return -1;
}
