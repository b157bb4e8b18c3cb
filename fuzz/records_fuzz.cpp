// The record file of a layout, read for play and for the menu's view.
#include "fuzz/fuzz_support.h"
#include "game/game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ResetGameState();
  fuzz::StoreDataFile("HiScore\\Fuzzed.hi", data, size);
  fuzz::Expecting([] {
    LoadRecords("Fuzzed", true);
    LoadRecords("Fuzzed", false);
  });
  return 0;
}
