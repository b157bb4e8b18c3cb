// The folders of one start: the data folder found, the player's folder chosen and locked, and
// what the player is told when the files cannot be kept or another game holds them.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/single_instance.h"

// Sets the data folder and the player's folder; EFileOpenError naming every place tried when no
// data folder is found. Returns the player's lock to hold for the run, or nullptr when another
// game holds it (the player has been told; nothing of the player's was touched).
std::unique_ptr<TPlayerLock> EnterFolders(const std::optional<std::filesystem::path>& dataOption);

// The texts of the two start-up messages.
std::string AlreadyRunningText(const std::filesystem::path& playerFolder);
std::string NotKeptText(const std::string& problem);
