// Numbers and flags as the data files write them: decimal text, truth values "-1" and "0".
#pragma once

#include <string>
#include <string_view>

#include "platform/checked.h"

// Parses an optionally signed decimal number (surrounding spaces allowed); EConvertError when the
// text is not one, naming `what`.
long long ParseDecimal(std::string_view text, std::string_view what);

// The number of `text` within [low, high]: EConvertError or ERangeError otherwise.
template <typename T>
T ParseNumber(std::string_view text, long long low, long long high, std::string_view what) {
  return CheckedRange<T>(ParseDecimal(text, what), low, high, what);
}

// A truth value: any non-zero number is true; "True" and "False" in any letter case too.
bool ParseFlag(std::string_view text, std::string_view what);

// "-1" for true, "0" for false.
std::string FlagText(bool value);
