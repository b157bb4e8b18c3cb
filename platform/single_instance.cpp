// The player's lock: flock on "tessaline.lock" in the player's folder.
#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

TPlayerLock::TPlayerLock(const std::filesystem::path& folder) {
  // Close-on-exec: a program the game starts (the print command) must not inherit the lock.
  FFile = ::open((folder / "tessaline.lock").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
  if (FFile < 0) return;
  int result;
  do {
    result = ::flock(FFile, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) {
    FState = TLockState::Taken;
    return;
  }
  FState = errno == EWOULDBLOCK ? TLockState::HeldElsewhere : TLockState::Unavailable;
  ::close(FFile);
  FFile = -1;
}

TPlayerLock::~TPlayerLock() {
  if (FFile >= 0) ::close(FFile);
}
