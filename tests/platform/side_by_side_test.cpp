// Tests of running independent tasks at once: all of them run, the caller takes the first, and
// the first failure in order is the one passed on.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/side_by_side.h"

namespace {

TEST(SideBySide, RunsEveryTaskTheCallerTakingTheFirst) {
  std::atomic<int> ran{0};
  std::thread::id firstRanOn;
  std::vector<std::function<void()>> tasks{[&] {
    firstRanOn = std::this_thread::get_id();
    ++ran;
  }};
  for (int k = 0; k < 5; ++k) tasks.emplace_back([&] { ++ran; });
  RunSideBySide(tasks);
  EXPECT_EQ(ran, 6);
  EXPECT_EQ(firstRanOn, std::this_thread::get_id());
  RunSideBySide({});
}

TEST(SideBySide, TheFirstFailureInOrderIsPassedOn) {
  std::atomic<int> ran{0};
  const std::vector<std::function<void()>> tasks{
      [&] { ++ran; },
      [] { throw std::runtime_error("second"); },
      [] { throw std::runtime_error("third"); },
  };
  try {
    RunSideBySide(tasks);
    ADD_FAILURE() << "no failure passed on";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "second");
  }
  EXPECT_EQ(ran, 1);
}

}  // namespace
