// The layout file, then a new game on it.
#include "fuzz/fuzz_support.h"
#include "game/game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ResetGameState();
  fuzz::StoreDataFile("LAYOUTS\\Fuzzed.lyb", data, size);
  fuzz::Expecting([] {
    LoadLayout("Fuzzed");
    NewGame();
  });
  return 0;
}
