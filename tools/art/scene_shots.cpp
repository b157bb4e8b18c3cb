// Shared by the developer's scene tools: asset names, a seeded deal, a bitmap as PNG.
#include "tools/art/scene_shots.h"

#include "game/game.h"
#include "platform/data_folder.h"
#include "platform/random.h"
#include "tools/art/art_canvas.h"

namespace art {

std::vector<std::string> DataNames(std::string_view folder, std::string_view extension) {
  std::vector<std::string> names;
  for (const std::string& file : ListDataFiles(folder, extension))
    names.push_back(file.substr(0, file.size() - extension.size()));
  return names;
}

void DealLayout(const std::string& layout, std::uint32_t seed) {
  SetRandomSeed(seed);
  LoadLayout(layout);
  NewGame();
}

void WriteBitmapPng(const TBitmap32& bitmap, const std::filesystem::path& path) {
  Canvas canvas(bitmap.Width(), bitmap.Height());
  PaintBitmap(canvas.Cr(), bitmap, 0, 0);
  canvas.WritePng(path);
}

}  // namespace art
