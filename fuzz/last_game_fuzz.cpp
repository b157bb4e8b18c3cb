// The saved game restored over the shipped layout, then a refresh and a hint on what it left.
#include "fuzz/fuzz_support.h"
#include "game/game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ResetGameState();
  fuzz::StoreDataFile("SAVED\\LastGame.sve", data, size);
  fuzz::Expecting([] {
    LoadLayout("Traditional");
    NewGame();
    RestoreLastGame();
    RefreshBoard(false);
    FindHint(true, false);
  });
  return 0;
}
