// The range error of the checked arithmetic.
#include "platform/checked.h"

void ThrowRangeError(std::string_view what, long long value) {
  throw ERangeError(std::string(what) + ": value " + std::to_string(value) + " is out of range");
}
