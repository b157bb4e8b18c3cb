// The data folder and its one name resolver. Data-file names are Windows-1252, relative,
// separated by backslashes and compared without regard to ASCII letter case; on disk they are
// UTF-8. A name that would leave the folder is refused with EDataNameError.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The data folder; the player's folder becomes the same folder, and its files are kept.
void SetDataFolder(const std::filesystem::path& folder);
const std::filesystem::path& DataFolder();

// The player's folder: the player's files are read and written there, every file the game writes
// goes there, and every other name is looked up there first (the player's own layouts, tile sets
// and boards beside the shipped ones). When `kept` is false the player was told that nothing is
// kept: writes and deletions then do nothing.
void SetPlayerFolder(const std::filesystem::path& folder, bool kept);
const std::filesystem::path& PlayerFolder();

// A name of the player's own files: settings, favourites, records and the saved game.
bool IsPlayerFileName(std::string_view name);

// The path on disk of a data-file name: each component is matched case-insensitively against
// what exists; components that do not exist yet keep the spelling given.
std::filesystem::path ResolveDataName(std::string_view name);

bool DataFileExists(std::string_view name);

// EFileOpenError naming the file when it cannot be read.
std::vector<std::uint8_t> ReadDataFile(std::string_view name);

// Replaces the file atomically (temporary file beside it, flush, rename), creating missing
// folders inside the data folder; EFileCreateError naming the file on failure.
void WriteDataFile(std::string_view name, const std::vector<std::uint8_t>& bytes);

// Removes the temporary files that writes cut short (a crash, a kill) left anywhere in the data
// folder; the start-up calls it before anything is written.
void RemoveStaleWriteTemporaries();

// Removes the file if it exists.
void DeleteDataFile(std::string_view name);

// Names (Windows-1252, without folder) of the regular files in a data folder whose names end
// with `extension` (letter case ignored), sorted, the player's folder's and the data folder's
// together; files whose names Windows-1252 cannot hold are left out.
std::vector<std::string> ListDataFiles(std::string_view folder, std::string_view extension);
