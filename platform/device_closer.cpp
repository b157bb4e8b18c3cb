// Closes audio devices on a thread of their own, one at a time.
#include "platform/device_closer.h"

void TDeviceCloser::Close(std::uint32_t device) {
  Wait();
  FClosing = std::thread([this, device] { FCloseDevice(device); });
}

void TDeviceCloser::Wait() {
  if (FClosing.joinable()) FClosing.join();
}
