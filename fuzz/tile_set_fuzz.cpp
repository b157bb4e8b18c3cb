// The metrics file of a tile set with the pictures' follow-up steps: the set, then a board over
// it with the set's adjustments. The pictures are shrunk, since decoding them is not what is
// fuzzed here and would take nearly all of each run.
#include "fuzz/fuzz_support.h"
#include "fuzz/small_pictures.h"
#include "game/game.h"
#include "render/assets.h"
#include "render/render_state.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::UseCopyOfTheDataFolder();
  for (const char* folder : {"TileSets", "Boards", "Graphics"}) fuzz::ShrinkPictures(folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ResetGameState();
  ResetRenderState();
  fuzz::StoreDataFile("TileSets\\MahJongg.crd", data, size);
  fuzz::Expecting([] {
    LoadTileSet("MahJongg");
    LoadBoard("Purple");
    TileHitMetrics();
  });
  return 0;
}
