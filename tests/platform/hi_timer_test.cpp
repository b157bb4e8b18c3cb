// The frame clock: frame intervals in milliseconds, the game clock and the high-resolution timer.
#include "platform/hi_timer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/errors.h"

namespace {

// ---- The frame clock.

TEST(AppFrameClock, IntervalsRoundToTheNearestMillisecondTiesToEven) {
  // Exact halves show the tie rule: 0.5 ms gives 0, 1.5 gives 2, 2.5 gives 2 and 3.5 gives 4. In
  // the last row 4294967294.5 goes down to the even 4294967294, which still fits in 32 bits.
  const struct {
    double Seconds;
    std::uint32_t Ms;
  } cases[] = {
      {0.0, 0},
      {0.0004, 0},
      {0.0005, 0},
      {0.0006, 1},
      {0.0015, 2},
      {0.0025, 2},
      {0.0035, 4},
      {0.016, 16},
      {0.0166667, 17},
      {1.0, 1000},
      {4294967.2945, 4294967294u},
  };
  for (const auto& c : cases) EXPECT_EQ(FrameMilliseconds(c.Seconds), c.Ms) << c.Seconds;
}

TEST(AppFrameClock, IntervalsThatDoNotFitAreRangeErrors) {
  // The second value is 4294967295.6 ms, which would round to 4294967296, one more than a 32-bit
  // count can hold.
  for (double bad : {-0.001, 4294967.2956, std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::infinity()})
    EXPECT_THROW(FrameMilliseconds(bad), ERangeError) << bad;
}

TEST(AppFrameClock, TheGameClockAdvancesWithoutWrapping) {
  // The interval is rounded before it is added: 16.6 ms counts as 17, while 0.2 ms below counts as
  // nothing.
  EXPECT_EQ(AdvanceGameClock(255, 0.0166), 272u);
  EXPECT_EQ(AdvanceGameClock(255, 0.0002), 255u);
  EXPECT_EQ(AdvanceGameClock(4294967285u, 0.010), 4294967295u);
  // The sum would be 4294967300, which would wrap to 4, so an error is required instead.
  EXPECT_THROW(AdvanceGameClock(4294967290u, 0.010), ERangeError);
}

// Returns whatever the test last stored in its fields. The timer sees later changes to them, so
// the clock is declared before the timer and outlives it. A Frequency left at 0 means there is no
// performance counter.
class FakeTimeSource final : public TTimeSource {
 public:
  std::int64_t CounterFrequency() const override { return Frequency; }
  std::int64_t CounterNow() const override { return Counter; }
  std::uint32_t MillisecondsNow() const override { return Milliseconds; }

  std::int64_t Frequency = 0, Counter = 0;
  std::uint32_t Milliseconds = 0;
};

TEST(AppHiTimer, MeasuresBetweenTicksOnThePerformanceCounter) {
  FakeTimeSource clock;
  clock.Frequency = 1000000;
  clock.Counter = 5000;
  clock.Milliseconds = 77;  // must not be read
  THiTimer timer(clock);
  timer.Reset();
  EXPECT_TRUE(timer.HasCounter);
  EXPECT_EQ(timer.Frequency, 1000000);
  EXPECT_DOUBLE_EQ(timer.SecondsPerCount, 1e-6);
  EXPECT_EQ(timer.Last, 5000);
  EXPECT_EQ(timer.Current, 5000);

  // 7500 counts at a millionth of a second each make 0.0075 s.
  clock.Counter = 12500;
  timer.Tick();
  EXPECT_NEAR(timer.ElapsedSeconds(), 0.0075, 1e-12);
  EXPECT_EQ(timer.Last, 12500);
  EXPECT_EQ(FrameMilliseconds(timer.ElapsedSeconds()), 8u);  // 7.5 ties to even
  // The counter has not moved and Last has caught up with it, so the interval is exactly zero.
  timer.Tick();
  EXPECT_EQ(timer.ElapsedSeconds(), 0.0);
}

TEST(AppHiTimer, FallsBackToWholeMillisecondsThatWrap) {
  FakeTimeSource clock;
  clock.Counter = 999;  // no frequency: the counter must not be read
  clock.Milliseconds = 4294967290u;
  THiTimer timer(clock);
  timer.Reset();
  EXPECT_FALSE(timer.HasCounter);
  EXPECT_DOUBLE_EQ(timer.SecondsPerCount, 0.001);
  EXPECT_EQ(timer.Last, 4294967290);

  clock.Milliseconds = 4294967293u;
  timer.Tick();
  EXPECT_DOUBLE_EQ(timer.ElapsedSeconds(), 0.003);
  // Three milliseconds lead up to 2^32 and four follow it, so the difference must be taken modulo
  // 2^32 to give 7.
  clock.Milliseconds = 4;  // wrapped after 2^32 ms
  timer.Tick();
  EXPECT_DOUBLE_EQ(timer.ElapsedSeconds(), 0.007);
}

}  // namespace
