// Windows-1252 <-> UTF-8 and the ASCII-only case folding of data-file names.
#include "platform/cp1252.h"

#include <array>
#include <cstdint>

namespace {
// Code points of the bytes 0x80 to 0x9F; the five unassigned bytes keep their C1 control value.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t CodePointOf(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return kHighControls[byte - 0x80];
  return byte;
}

std::optional<char> ByteOf(char32_t cp) {
  // Code points 0x80 to 0x9F are left to the table, where only the five unassigned ones stand for
  // themselves: U+0081 gives 0x81, while U+0080 is not found.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == cp) return static_cast<char>(0x80 + i);
  }
  return std::nullopt;
}

// Decodes one UTF-8 sequence at text[pos], advancing pos; nullopt when malformed.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& pos) {
  // The caller must ensure pos < text.size(). On failure pos stays where it was.
  const auto lead = static_cast<unsigned char>(text[pos]);
  // The lead byte's high bits give the length; a continuation byte (0x80 to 0xBF) or a lead from
  // 0xF8 up gets 0 and is refused.
  int length = lead < 0x80           ? 1
               : (lead >> 5) == 0x6  ? 2
               : (lead >> 4) == 0xE  ? 3
               : (lead >> 3) == 0x1E ? 4
                                     : 0;
  if (length == 0 || pos + length > text.size()) return std::nullopt;
  // The mask strips the length bits, leaving 5, 4 or 3 payload bits for lengths 2, 3 and 4. For E2
  // 82 AC, cp goes 0x2, 0x82, 0x20AC.
  char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (next & 0x3F);
  }
  pos += length;
  return cp;
}
}  // namespace

// Splits the code point into groups of six bits, the highest in the lead byte: U+20AC becomes E2
// 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  // This is only a lower bound, as bytes from 0x80 up grow to two or three.
  out.reserve(text.size());
  for (char c : text) AppendUtf8(out, CodePointOf(static_cast<unsigned char>(c)));
  return out;
}

// All or nothing: the first failure discards what was converted so far.
std::optional<std::string> Utf8ToCp1252(std::string_view text) {
  std::string out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    auto cp = DecodeUtf8(text, pos);
    if (!cp) return std::nullopt;
    auto byte = ByteOf(*cp);
    if (!byte) return std::nullopt;
    out += *byte;
  }
  return out;
}

std::string Utf8ToCp1252Each(std::string_view text, std::string_view missing) {
  std::string out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // Each slice is converted alone, so a failure costs only that slice. At the end of the text
    // substr shortens the slice, and a cut-off sequence then fails and becomes `missing`.
    const std::optional<std::string> byte = Utf8ToCp1252(text.substr(pos, length));
    out += byte ? std::string_view(*byte) : missing;
    pos += length;
  }
  return out;
}

// Bytes from 0x80 up pass unchanged whatever the locale, so 0xE9 and 0xC9 stay different letters.
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string AsciiUpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

bool AsciiEqualNoCase(std::string_view a, std::string_view b) {
  // Folding never changes a length, so unequal sizes settle it.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

bool AsciiLessNoCase(std::string_view a, std::string_view b) {
  const std::size_t common = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < common; ++i) {
    // Plain char may be signed, which would sort 0xE9 before "A". Folding to upper case also puts
    // "_" (0x5F) after every letter.
    const auto x = static_cast<unsigned char>(AsciiUpper(a[i]));
    const auto y = static_cast<unsigned char>(AsciiUpper(b[i]));
    if (x != y) return x < y;
  }
  // A prefix sorts first, and names equal but for case answer false both ways, as the stable_sort
  // in ListDataFiles needs to leave them adjacent and in their listed order.
  return a.size() < b.size();
}
