// u_HiTimer over SDL's performance counter, and the frame interval's rounding into milliseconds.
#include "platform/hi_timer.h"

#include <SDL.h>

#include <cmath>
#include <string>

#include "platform/checked.h"

namespace {

// Turns clock readings into elapsed seconds, and seconds into whole milliseconds for the game
// clock. Reset chooses the performance counter or the millisecond fallback and must come before
// the first Tick, because SecondsPerCount is 0 until then. Each Tick measures from Last and then
// moves Last forward, while SecondsSinceTick measures from the same point and leaves it alone.
class TSdlTimeSource final : public TTimeSource {
 public:
  std::int64_t CounterFrequency() const override {
    return static_cast<std::int64_t>(SDL_GetPerformanceFrequency());
  }
  std::int64_t CounterNow() const override {
    return static_cast<std::int64_t>(SDL_GetPerformanceCounter());
  }
  std::uint32_t MillisecondsNow() const override { return SDL_GetTicks(); }
};

}  // namespace

const TTimeSource& SystemTimeSource() {
  static const TSdlTimeSource source;
  return source;
}

void THiTimer::Reset() {
  Frequency = FSource->CounterFrequency();
  HasCounter = Frequency > 0;
  if (HasCounter) {
    SecondsPerCount = 1.0 / static_cast<double>(Frequency);
    Last = FSource->CounterNow();
  } else {
    SecondsPerCount = 0.001;
    Last = FSource->MillisecondsNow();
  }
  Current = Last;
}

std::int64_t THiTimer::CountsNow() const {
  return HasCounter ? FSource->CounterNow() : std::int64_t{FSource->MillisecondsNow()};
}

// In the fallback, Last 4294967290 and now 5 give 11 counts, so 0.011 s.
double THiTimer::SecondsSince(std::int64_t now) const {
  // The millisecond timer wraps after 49.7 days; its difference is taken modulo 2^32.
  const std::int64_t counts =
      HasCounter ? now - Last : std::int64_t{static_cast<std::uint32_t>(now - Last)};
  return static_cast<double>(counts) * SecondsPerCount;
}

void THiTimer::Tick() {
  Current = CountsNow();
  Elapsed = SecondsSince(Current);
  Last = Current;
}

double THiTimer::SecondsSinceTick() const { return SecondsSince(CountsNow()); }

std::uint32_t FrameMilliseconds(double seconds) {
  const double ms = seconds * 1000.0;
  // Written as a negated range so that NaN is refused too. The bound stops at .5 because
  // 4294967295 is odd: that tie would round up and wrap to 0.
  if (!(ms >= 0.0 && ms < 4294967295.5))
    throw ERangeError("frame interval out of range: " + std::to_string(seconds) + " s");
  const double whole = std::floor(ms);
  const double fraction = ms - whole;
  const auto down = static_cast<std::uint32_t>(whole);
  // Ties go to the even neighbour: 2.5 stays 2, 3.5 becomes 4.
  if (fraction > 0.5 || (fraction == 0.5 && down % 2 == 1)) return down + 1;
  return down;
}

std::uint32_t AdvanceGameClock(std::uint32_t clock, double seconds) {
  return CheckedAdd<std::uint32_t>(clock, FrameMilliseconds(seconds), "GameClock");
}
