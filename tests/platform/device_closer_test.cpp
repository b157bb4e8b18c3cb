// Tests of closing audio devices off the caller's thread, with a close that blocks until the
// test lets it go.
#include <gtest/gtest.h>

#include <cstdint>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/device_closer.h"

namespace {

// A device close that reports where it ran and waits for the test's go-ahead.
struct TBlockingClose {
  std::mutex Lock;
  std::vector<std::uint32_t> Closed;
  std::vector<std::thread::id> Threads;
  std::promise<void> Release;
  std::shared_future<void> Released = Release.get_future().share();

  void operator()(std::uint32_t device) {
    Released.wait();
    const std::lock_guard lock(Lock);
    Closed.push_back(device);
    Threads.push_back(std::this_thread::get_id());
  }
};

TEST(DeviceCloser, ReturnsBeforeTheClosesEndAndWaitWaitsForThem) {
  TBlockingClose close;
  TDeviceCloser closer([&close](std::uint32_t device) { close(device); });
  // Neither would return if Close ran the blocked close on this thread or waited for the one
  // still under way.
  closer.Close(7);
  closer.Close(8);
  {
    const std::lock_guard lock(close.Lock);
    EXPECT_TRUE(close.Closed.empty());
  }
  close.Release.set_value();
  closer.Wait();
  ASSERT_EQ(close.Closed, (std::vector<std::uint32_t>{7, 8}));
  EXPECT_NE(close.Threads[0], std::this_thread::get_id());
}

TEST(DeviceCloser, ClosesEveryDeviceInTurnAndTheEndWaitsForThem) {
  TBlockingClose close;
  close.Release.set_value();
  {
    TDeviceCloser closer([&close](std::uint32_t device) { close(device); });
    for (const std::uint32_t device : {3u, 4u, 5u}) closer.Close(device);
  }
  EXPECT_EQ(close.Closed, (std::vector<std::uint32_t>{3, 4, 5}));
}

}  // namespace
