// The board's screen layout in both languages, read over the shipped tile set.
#include "fuzz/fuzz_support.h"
#include "game/game.h"
#include "render/assets.h"
#include "render/render_state.h"

// Stores the same input as both Purple board files, then reads and adjusts the layout under each
// language number. The tile set is loaded once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::UseCopyOfTheDataFolder();
  ResetRenderState();
  LoadTileSet("MahJongg");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::StoreDataFile("Boards\\Purple.crd", data, size);
  fuzz::StoreDataFile("Boards\\Purple.cr1", data, size);
  for (const std::uint8_t language : {0, 1}) {
    LanguageNumber = language;
    // Wrapped per language, so an error under 0 does not skip 1.
    fuzz::Expecting([] {
      ReadBoardLayout();
      ApplyTileSetAdjustments();
      TileHitMetrics();
    });
  }
  return 0;
}
