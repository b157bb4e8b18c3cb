// The three settings files: the first byte chooses FIRSTINT.CFG, GAME.CFG or FavList.lst.
#include "fuzz/fuzz_support.h"
#include "game/game.h"
#include "menus/menu_state.h"
#include "platform/string_list.h"
#include "shell/settings.h"

// Resets the shared game and menu state, then stores the input after its first byte as one
// settings file and runs that file's reader.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  ResetGameState();
  ResetMenuState();
  // Set after ResetGameState, which would put the hook back to unset.
  Hooks.ReportError = [](const std::string&) {};
  static const char* const kFiles[] = {"FIRSTINT.CFG", "GAME.CFG", "FavList.lst"};
  const int file = data[0] % 3;
  fuzz::StoreDataFile(kFiles[file], data + 1, size - 1);
  fuzz::Expecting([file] {
    // Cases follow the order of kFiles: first byte 5 gives 5 % 3 = 2, FavList.lst.
    switch (file) {
      case 0: ReadFirstSettings(); break;
      case 1: ReadGameSettings(); break;
      default: {
        TStringList favourites;
        LoadFavourites(favourites);
      }
    }
  });
  return 0;
}
