// One game per player: an advisory lock on a file in the player's folder, held while the game
// runs. The system lets go of it when the process ends, however it ends, so a game that died
// never blocks the next start.
#pragma once

#include <filesystem>

enum class TLockState { Taken, HeldElsewhere, Unavailable };

class TPlayerLock {
 public:
  // Tries once, without waiting. Unavailable when the lock file cannot be opened (a folder
  // nobody can write holds no files of the player's to protect).
  explicit TPlayerLock(const std::filesystem::path& folder);
  ~TPlayerLock();
  TPlayerLock(const TPlayerLock&) = delete;
  TPlayerLock& operator=(const TPlayerLock&) = delete;

  TLockState State() const { return FState; }

 private:
  int FFile = -1;
  TLockState FState = TLockState::Unavailable;
};
