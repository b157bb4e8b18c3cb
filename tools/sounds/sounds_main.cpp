// tessaline-sounds: synthesises the sound effects and the music into a source tree of the data
// folder's shape (run by the build): OUTDIR/files/Sounds/*.Q7V and OUTDIR/files/Music/*.ogg.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "tools/sounds/effects.h"
#include "tools/sounds/encode.h"
#include "tools/sounds/music.h"

namespace fs = std::filesystem;

namespace {

constexpr double kVorbisQuality = 0.4;

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error(path.string() + ": cannot be written");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: tessaline-sounds OUTDIR\n", stderr);
    return 2;
  }
  try {
    const fs::path files = fs::path(argv[1]) / "files";
    // A piece or effect that is no longer made must not linger in the tree and ship.
    fs::remove_all(files);
    // The pieces take the time; each renders and encodes on its own thread.
    std::vector<std::future<std::vector<std::uint8_t>>> pieces;
    const std::vector<std::string> names = PieceNames();
    for (const std::string& name : names)
      pieces.push_back(std::async(std::launch::async, [name] {
        return OggVorbisFile(RenderPiece(name), kVorbisQuality, name);
      }));
    for (const TEffectFile& effect : RenderEffects())
      WriteFile(files / "Sounds" / (effect.Name + ".Q7V"), WavFile(effect.Sound));
    for (std::size_t i = 0; i < names.size(); ++i)
      WriteFile(files / "Music" / (names[i] + ".ogg"), pieces[i].get());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tessaline-sounds: %s\n", error.what());
    return 1;
  }
  return 0;
}
