// Tests of the player's lock: a second holder is refused while the first lives, a lock of a
// process that has died does not block, and a folder without a lock file is no obstacle.
#include "platform/single_instance.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/test_folder.h"

namespace fs = std::filesystem;

namespace {

// The lock's state as another process sees it.
TLockState StateInChild(const fs::path& folder) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(static_cast<int>(TPlayerLock(folder).State()));
  int status = 0;
  ::waitpid(child, &status, 0);
  return static_cast<TLockState>(WEXITSTATUS(status));
}

TEST(PlayerLockTest, OneHolderAtATime) {
  const fs::path folder = FreshTestFolder("tessaline-lock");
  {
    TPlayerLock first(folder);
    EXPECT_EQ(first.State(), TLockState::Taken);
    EXPECT_EQ(StateInChild(folder), TLockState::HeldElsewhere);
  }
  EXPECT_EQ(StateInChild(folder), TLockState::Taken) << "let go when the holder ends";
  fs::remove_all(folder);
}

TEST(PlayerLockTest, ALockOfADeadProcessDoesNotBlock) {
  const fs::path folder = FreshTestFolder("tessaline-lock");
  const pid_t child = ::fork();
  if (child == 0) {
    static const TPlayerLock held(folder);  // never let go: the process dies holding it
    ::_exit(held.State() == TLockState::Taken ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_EQ(WEXITSTATUS(status), 0);
  ASSERT_TRUE(fs::exists(folder / "tessaline.lock"));
  EXPECT_EQ(TPlayerLock(folder).State(), TLockState::Taken);
  fs::remove_all(folder);
}

TEST(PlayerLockTest, AFolderThatCannotHoldTheLockIsUnavailable) {
  const fs::path folder = FreshTestFolder("tessaline-lock");
  EXPECT_EQ(TPlayerLock(folder / "missing").State(), TLockState::Unavailable);
  fs::remove_all(folder);
}

}  // namespace
