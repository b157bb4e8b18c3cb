// Closes audio devices off the game's thread: closing one waits until it has played out its
// buffers, which for the music's long buffers stalls the caller for about half a second.
#pragma once

#include <cstdint>
#include <functional>
#include <thread>
#include <utility>

class TDeviceCloser {
 public:
  using TCloseDevice = std::function<void(std::uint32_t device)>;

  explicit TDeviceCloser(TCloseDevice closeDevice) : FCloseDevice(std::move(closeDevice)) {}
  ~TDeviceCloser() { Wait(); }
  TDeviceCloser(const TDeviceCloser&) = delete;
  TDeviceCloser& operator=(const TDeviceCloser&) = delete;

  // Returns at once; the device must be silent already (its callback no longer called).
  void Close(std::uint32_t device);
  // Returns once every device handed to Close is closed.
  void Wait();

 private:
  TCloseDevice FCloseDevice;
  std::thread FClosing;
};
