// Decimal and flag conversions of the line-oriented data files.
#include "platform/number_text.h"

#include <charconv>

#include "platform/cp1252.h"

namespace {
// Turns text fields into numbers and flags, and flags back into text; ParseFlag tries its two
// words first and leaves the rest to ParseDecimal, so a malformed flag raises the same errors as a
// malformed number.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

[[noreturn]] void ThrowNotANumber(std::string_view text, std::string_view what) {
  throw EConvertError(std::string(what) + ": '" + std::string(text.substr(0, 40)) +
                      "' is not a valid number");
}
}  // namespace

long long ParseDecimal(std::string_view text, std::string_view what) {
  std::string_view digits = Trim(text);
  // std::from_chars accepts a leading minus but no plus.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  long long value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Syntax is tested before range: on overflow from_chars still moves `end` past all the digits,
  // so an overlong number reaches the range error below, while "12x" stops at the x and throws
  // here.
  if (digits.empty() || end != digits.data() + digits.size()) ThrowNotANumber(text, what);
  if (error == std::errc::result_out_of_range) {
    throw ERangeError(std::string(what) + ": '" + std::string(digits.substr(0, 40)) +
                      "' is out of range");
  }
  return value;
}

bool ParseFlag(std::string_view text, std::string_view what) {
  std::string_view word = Trim(text);
  if (AsciiEqualNoCase(word, "true")) return true;
  if (AsciiEqualNoCase(word, "false")) return false;
  return ParseDecimal(word, what) != 0;
}

std::string FlagText(bool value) { return value ? "-1" : "0"; }
