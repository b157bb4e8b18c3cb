// The game's command line: the options of one start, the usage and the version.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

struct TCommandLine {
  bool Help = false;
  bool Version = false;
  std::optional<std::filesystem::path> DataFolder;  // --data DIR
  std::optional<bool> FullScreen;                   // --fullscreen or --windowed, this start only
};

// An option that is unknown or lacks its value; the message names it.
class ECommandLineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The arguments after the program's name.
TCommandLine ParseCommandLine(std::span<const std::string_view> arguments);

std::string UsageText();
std::string VersionText();
