// tessaline-data: builds the game's data folder from the source tree data/ (run by the build).
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "tools/data_builder.h"

// Turns the command line into one BuildDataFolder call and its result into a report: a line for
// each written or removed name, then a summary. Exit status 2 means too few arguments, 1 an
// exception and 0 success. When the build throws, no result arrives, so only the error message is
// printed.
int main(int argc, char** argv) {
  if (argc < 4) {
    std::fputs(
        "usage: tessaline-data SOURCES DATAS RECORD [GENERATED...]\n"
        "  SOURCES    the data source tree (data/ of the checkout)\n"
        "  DATAS      the data folder to build\n"
        "  RECORD     the list of files this build produced, kept for the next build\n"
        "  GENERATED  source trees written by the picture and sound generators\n",
        stderr);
    return 2;
  }
  try {
    // With three arguments argc is 4 and the range is empty, so generated trees are optional.
    const std::vector<std::filesystem::path> generated(argv + 4, argv + argc);
    const TDataBuildResult result = BuildDataFolder(argv[1], argv[2], argv[3], generated);
    for (const std::string& name : result.Written)
      std::printf("  wrote   %s\n", Cp1252ToUtf8(name).c_str());
    for (const std::string& name : result.Removed)
      std::printf("  removed %s\n", Cp1252ToUtf8(name).c_str());
    // Removed names stay out of the total: 3 written, 40 unchanged and 2 removed give 43.
    std::printf("tessaline-data: %zu data files, %zu written, %zu unchanged, %zu removed\n",
                result.Written.size() + result.Unchanged.size(), result.Written.size(),
                result.Unchanged.size(), result.Removed.size());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tessaline-data: %s\n", error.what());
    return 1;
  }
  return 0;
}
