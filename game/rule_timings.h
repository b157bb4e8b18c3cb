// The delays of the rules that act on the clock alone, shared by the rules and by the frame
// schedule that wakes the loop for them.
#pragma once

#include <cstdint>

constexpr std::uint32_t kAutoHintFirstMs = 15000;   // idle time before the automatic hint's tile
constexpr std::uint32_t kAutoHintSecondMs = 25000;  // ... and before its partner
constexpr std::uint32_t kStuckWarningMs = 12000;    // idle time with a selection without partner
constexpr std::uint32_t kSettleMs = 255;            // a removed pair's fade
