// Closes audio devices off the game's thread: closing one waits until it has played out its
// buffers, which for the music's long buffers stalls the caller for half a second, and under a
// sound server for about two seconds.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class TDeviceCloser {
 public:
  using TCloseDevice = std::function<void(std::uint32_t device)>;

  explicit TDeviceCloser(TCloseDevice closeDevice);
  ~TDeviceCloser();
  TDeviceCloser(const TDeviceCloser&) = delete;
  TDeviceCloser& operator=(const TDeviceCloser&) = delete;

  // Returns at once, even while an earlier close is still under way; the device must be silent
  // already (its callback no longer called).
  void Close(std::uint32_t device);
  // Returns once every device handed to Close is closed.
  void Wait();

 private:
  void Work();

  TCloseDevice FCloseDevice;
  std::mutex FLock;
  std::condition_variable FChanged;
  std::deque<std::uint32_t> FPending;
  bool FClosing = false, FEnding = false;
  std::thread FWorker;  // started with the first close
};
