// Shared by the developer's scene tools: asset names in the data folder, a deal with a fixed
// seed, and a game bitmap written as PNG.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bitmap32.h"

namespace art {

// The names of a data folder's files ending in extension (".crd"), without it, sorted.
std::vector<std::string> DataNames(std::string_view folder, std::string_view extension);
// The layout loaded and dealt anew after seeding the random generator.
void DealLayout(const std::string& layout, std::uint32_t seed);
void WriteBitmapPng(const TBitmap32& bitmap, const std::filesystem::path& path);

}  // namespace art
