// The program's one pseudo-random generator: a 32-bit linear congruential generator whose
// numbers in a range are the top bits of the state times the range. The data-file scrambler
// runs the same generator on a state of its own.
#pragma once

#include <cstdint>

// state' = state * 134775813 + 1 (mod 2^32), returning the new state.
constexpr std::uint32_t NextRandomState(std::uint32_t& state) {
  state = state * 134775813u + 1u;
  return state;
}

// A whole number from 0 to n - 1 (n at least 1; ERangeError otherwise).
std::int32_t Random(std::int32_t n);

// Seeds the program-wide generator from the clock (start-up) or with a fixed value (tests).
void Randomize();
void SetRandomSeed(std::uint32_t seed);
std::uint32_t RandomSeed();
