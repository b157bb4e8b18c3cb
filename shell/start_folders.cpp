// Enters the data folder and the player's folder and takes the player's lock, telling the player
// once when the files cannot be kept.
#include "shell/start_folders.h"

#include "platform/cp1252.h"
#include "platform/data_folder.h"
#include "platform/message_box.h"
#include "platform/program_folders.h"

namespace {

// Paths are UTF-8 on disk and Windows-1252 in the program's texts.
std::string Shown(const std::filesystem::path& path) {
  return Utf8ToCp1252Each(path.string(), "?");
}

}  // namespace

std::string AlreadyRunningText(const std::filesystem::path& playerFolder) {
  return "Tessaline is already running for this player (the files in '" + Shown(playerFolder) +
         "'). This start ends and leaves the running game's files alone.";
}

std::string NotKeptText(const std::string& problem) {
  return "Your settings, records and the game in play cannot be kept this time: " +
         Utf8ToCp1252Each(problem, "?") + ". The game plays on without keeping them.";
}

std::unique_ptr<TPlayerLock> EnterFolders(const std::optional<std::filesystem::path>& dataOption) {
  const TDataPlace data = FindDataFolder(ProgramDataSearch(dataOption));
  const TPlayerPlace player = ChoosePlayerFolder(data, ProgramUserPlayerFolder());
  SetDataFolder(data.Folder);
  // Without a folder of its own the player's files are looked for in the data folder.
  const std::filesystem::path playerFolder = player.Folder.empty() ? data.Folder : player.Folder;
  auto lock = std::make_unique<TPlayerLock>(playerFolder);
  if (lock->State() == TLockState::HeldElsewhere) {
    ShowMessageBox(TMessageIcon::Information, "Tessaline", AlreadyRunningText(playerFolder));
    return nullptr;
  }
  SetPlayerFolder(playerFolder, player.Problem.empty());
  // Only now, under the lock: a game still running could be in the middle of a write.
  RemoveStaleWriteTemporaries();
  if (!player.Problem.empty())
    ShowMessageBox(TMessageIcon::Warning, "Tessaline", NotKeptText(player.Problem));
  return lock;
}
