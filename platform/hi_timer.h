// u_HiTimer: the frame timer over the performance counter, with the millisecond timer as its
// fallback, and the rounding of each frame's interval into the game's millisecond clock.
#pragma once

#include <cstdint>

// Where THiTimer reads the time; tests replace it with a fake clock.
class TTimeSource {
 public:
  virtual ~TTimeSource() = default;
  // Counts per second of the performance counter; 0 when there is none.
  virtual std::int64_t CounterFrequency() const = 0;
  virtual std::int64_t CounterNow() const = 0;
  // The millisecond system timer.
  virtual std::uint32_t MillisecondsNow() const = 0;
};

// SDL's performance counter and millisecond ticks.
const TTimeSource& SystemTimeSource();

class THiTimer {
 public:
  explicit THiTimer(const TTimeSource& source = SystemTimeSource()) : FSource(&source) {}

  void Reset();
  void Tick();
  double ElapsedSeconds() const { return Elapsed; }
  // The time since the last Tick (or Reset), without ticking.
  double SecondsSinceTick() const;

  bool HasCounter = false;
  std::int64_t Frequency = 0;
  std::int64_t Current = 0;
  std::int64_t Last = 0;
  double Elapsed = 0;
  double SecondsPerCount = 0;

 private:
  std::int64_t CountsNow() const;
  double SecondsSince(std::int64_t now) const;
  const TTimeSource* FSource;
};

// A frame's interval in whole milliseconds, rounded to the nearest, ties to even; ERangeError
// when negative or beyond 32 bits.
std::uint32_t FrameMilliseconds(double seconds);
// The game clock after a frame of that length; ERangeError instead of wrapping.
std::uint32_t AdvanceGameClock(std::uint32_t clock, double seconds);
