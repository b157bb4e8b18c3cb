// Tests of the game's command line: each option, the data folder in both spellings, and the
// errors that name the option.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

// Runs argument lists through ParseCommandLine and compares the parsed result, or the text of the
// error it throws, with tables of expected values. One table holds accepted lines, a second holds
// refused ones, and the last test looks at the usage and version texts. Parse takes a vector so
// that a braced list or a row's arguments can be handed over directly.
TCommandLine Parse(std::vector<std::string_view> arguments) { return ParseCommandLine(arguments); }

struct TParseCase {
  std::vector<std::string_view> Arguments;
  bool Help, Version;
  // Compared as text; nullopt means that no folder was given.
  std::optional<std::string> Data;
  // Three states: nullopt when neither option was given, false for --windowed, true for
  // --fullscreen.
  std::optional<bool> FullScreen;
};

TEST(CommandLineTest, TakesEachOption) {
  const std::vector<TParseCase> cases = {
      {{}, false, false, {}, {}},
      {{"--help"}, true, false, {}, {}},
      {{"-h"}, true, false, {}, {}},
      {{"--version"}, false, true, {}, {}},
      {{"--data", "/opt/my data"}, false, false, "/opt/my data", {}},
      {{"--data=relative/DATAS"}, false, false, "relative/DATAS", {}},
      {{"--windowed"}, false, false, {}, false},
      {{"--fullscreen"}, false, false, {}, true},
      {{"--fullscreen", "--windowed"}, false, false, {}, false},  // the last one wins
      {{"--windowed", "--data", "--help"},
       false,
       false,
       "--help",
       false},  // a folder may look like an option
  };
  for (const TParseCase& c : cases) {
    const TCommandLine line = Parse(c.Arguments);
    const std::string shown = testing::PrintToString(c.Arguments);
    EXPECT_EQ(line.Help, c.Help) << shown;
    EXPECT_EQ(line.Version, c.Version) << shown;
    // The optional path becomes an optional string first, so that an absent folder compares equal
    // to nullopt.
    EXPECT_EQ(line.DataFolder ? std::optional(line.DataFolder->string()) : std::nullopt, c.Data)
        << shown;
    EXPECT_EQ(line.FullScreen, c.FullScreen) << shown;
  }
}

TEST(CommandLineTest, ErrorsNameTheOption) {
  // Names match with their case, so '--Data' is unknown, and the message for '--data=' leaves out
  // the equals sign.
  const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--windowed", "file.txt"}, "unknown option 'file.txt'"},
      {{"--Data", "x"}, "unknown option '--Data'"},
      {{"--data"}, "'--data' needs a folder"},
      {{"--data="}, "'--data' needs a folder"},
      {{"--data", ""}, "'--data' needs a folder"},
  };
  for (const auto& [arguments, message] : cases) {
    try {
      Parse(arguments);
      // Reached only when Parse returns; without it a wrongly accepted line would pass unnoticed.
      ADD_FAILURE() << "accepted " << testing::PrintToString(arguments);
    } catch (const ECommandLineError& error) {
      EXPECT_EQ(error.what(), message);
    }
  }
}

TEST(CommandLineTest, UsageListsEveryOptionAndVersionNamesTheProgram) {
  for (const char* option : {"--data DIR", "--windowed", "--fullscreen", "--help", "--version"}) {
    EXPECT_NE(UsageText().find(option), std::string::npos) << option;
  }
  // regex_match must cover the whole text, so the newline at the end is required too.
  EXPECT_TRUE(std::regex_match(VersionText(), std::regex("tessaline [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << VersionText();
}

}  // namespace
