// Range-checked arithmetic: the game's values have fixed widths, and a value that does not fit
// raises ERangeError instead of wrapping.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/errors.h"

[[noreturn]] void ThrowRangeError(std::string_view what, long long value);

// The value converted to T, or ERangeError naming `what` and the value.
template <typename T, typename V>
constexpr T Checked(V value, std::string_view what = "value") {
  if (!std::in_range<T>(value)) ThrowRangeError(what, static_cast<long long>(value));
  return static_cast<T>(value);
}

// value within [low, high], or ERangeError.
template <typename T>
constexpr T CheckedRange(long long value, long long low, long long high, std::string_view what) {
  if (value < low || value > high) ThrowRangeError(what, value);
  return static_cast<T>(value);
}

// a + b and a - b computed wide, then checked into the type of a.
template <typename T>
constexpr T CheckedAdd(T a, long long b, std::string_view what = "value") {
  return Checked<T>(static_cast<long long>(a) + b, what);
}
template <typename T>
constexpr T CheckedSub(T a, long long b, std::string_view what = "value") {
  return Checked<T>(static_cast<long long>(a) - b, what);
}
