// Closes audio devices on a thread of their own, one after another in the order handed over.
#include "platform/device_closer.h"

#include <utility>

TDeviceCloser::TDeviceCloser(TCloseDevice closeDevice) : FCloseDevice(std::move(closeDevice)) {}

TDeviceCloser::~TDeviceCloser() {
  {
    const std::lock_guard lock(FLock);
    FEnding = true;
  }
  FChanged.notify_all();
  if (FWorker.joinable()) FWorker.join();
}

void TDeviceCloser::Close(std::uint32_t device) {
  {
    const std::lock_guard lock(FLock);
    FPending.push_back(device);
    if (!FWorker.joinable()) FWorker = std::thread([this] { Work(); });
  }
  FChanged.notify_all();
}

void TDeviceCloser::Wait() {
  std::unique_lock lock(FLock);
  FChanged.wait(lock, [this] { return FPending.empty() && !FClosing; });
}

// Ends only once nothing is left to close, so the end of the closer waits for every device.
void TDeviceCloser::Work() {
  std::unique_lock lock(FLock);
  for (;;) {
    FChanged.wait(lock, [this] { return FEnding || !FPending.empty(); });
    if (FPending.empty()) return;
    const std::uint32_t device = FPending.front();
    FPending.pop_front();
    FClosing = true;
    lock.unlock();
    FCloseDevice(device);
    lock.lock();
    FClosing = false;
    FChanged.notify_all();
  }
}
