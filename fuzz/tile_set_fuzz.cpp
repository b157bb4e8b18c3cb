// The metrics file of a tile set with the pictures' follow-up steps: the set, then a board over
// it with the set's adjustments.
#include "fuzz/fuzz_support.h"
#include "game/game.h"
#include "render/assets.h"
#include "render/render_state.h"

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
