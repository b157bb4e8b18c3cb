// Shared by the fuzz targets: a private copy of the built data folder on a memory file system,
// the fuzzed bytes stored under a data-file name as the data build would store them, and the
// errors a reader may rightly raise on bad input.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "datafiles/u_Encrypt.h"
#include "platform/data_folder.h"
#include "platform/errors.h"
#include "platform/memory_stream.h"

namespace fuzz {

// The built data folder copied once per process; /dev/shm keeps the atomic writes' flushes cheap.
inline void UseCopyOfTheDataFolder() {
  const std::filesystem::path base = std::filesystem::exists("/dev/shm")
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
  const std::filesystem::path folder = base / ("tessaline-fuzz-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::copy(TESSALINE_DATA_FOLDER, folder, std::filesystem::copy_options::recursive);
  SetDataFolder(folder);
  std::atexit([] { std::filesystem::remove_all(DataFolder()); });
}

inline std::vector<std::uint8_t> Bytes(const std::uint8_t* data, std::size_t size) {
  return {data, data + size};
}

// The bytes as the plain content of a data file, scrambled under its name.
inline void StoreDataFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
  TMemoryStream stream(Bytes(data, size));
  SaveScrambledStream(name, DataFileSeed, stream);
}

// Runs a reader on bad input: the program's own errors are the right answer to it; anything
// else (another exception, a crash, a sanitizer report) is a finding.
inline void Expecting(const std::function<void()>& read) {
  try {
    read();
  } catch (const EPlatformError&) {
  }
}

}  // namespace fuzz
