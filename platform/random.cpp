// The program-wide random generator used by dealing, reshuffling and hints.
#include "platform/random.h"

#include <chrono>

#include "platform/checked.h"

namespace {
// Until a seed is set the state is 0, so each run then draws the same numbers.
std::uint32_t g_state = 0;
}

std::int32_t Random(std::int32_t n) {
  if (n < 1) ThrowRangeError("Random range", n);
  // The product's upper 32 bits are always below n: state 0x80000000 with n = 6 gives 3.
  const std::uint64_t scaled =
      static_cast<std::uint64_t>(NextRandomState(g_state)) * static_cast<std::uint32_t>(n);
  return static_cast<std::int32_t>(scaled >> 32);
}

void Randomize() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  SetRandomSeed(static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
}

void SetRandomSeed(std::uint32_t seed) { g_state = seed; }

std::uint32_t RandomSeed() { return g_state; }
