// The tile-set generator draws the same bytes each time it runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/test_folder.h"

namespace {

// Runs the generator as two separate processes into the folders a and b, then compares each
// regular file under a, byte for byte, with the file of the same relative path under b.
std::vector<char> FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ArtGeneratorTest, DrawingTheTileSetsTwiceGivesTheSameBytes) {
  const auto base = FreshTestFolder("tessaline-art");
  for (const char* run : {"a", "b"}) {
    const std::string command =
        std::string("\"") + TESSALINE_TILESETS_TOOL + "\" \"" + (base / run).string() + "\"";
    // A failed run ends the test here, before any comparison.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  std::size_t compared = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(base / "a")) {
    if (!entry.is_regular_file()) continue;
    const auto twin = base / "b" / std::filesystem::relative(entry.path(), base / "a");
    EXPECT_EQ(FileBytes(entry.path()), FileBytes(twin)) << entry.path();
    ++compared;
  }
  // Without this count, a generator that wrote nothing into a would pass, as the loop would
  // compare no files.
  EXPECT_GT(compared, 0u);
  std::filesystem::remove_all(base);
}

}  // namespace
