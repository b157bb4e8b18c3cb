// A folder of its own for each running test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>

// A new empty folder named by the process and the running test, so that tests running side by
// side never share one; the '/' of a parameterised test's name becomes '-'.
inline std::filesystem::path FreshTestFolder(std::string_view stem) {
  std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::replace(test.begin(), test.end(), '/', '-');
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      (std::string(stem) + "-" + std::to_string(::getpid()) + "-" + test);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}
