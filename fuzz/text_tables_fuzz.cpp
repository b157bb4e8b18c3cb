// The game texts and the information text: every text the game asks for.
#include "fuzz/fuzz_support.h"
#include "game/game.h"
#include "menus/texts.h"
#include "render/render_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  LanguageNumber = 0;
  fuzz::StoreDataFile("Langs\\GAME.txt", data, size);
  fuzz::StoreDataFile("Info\\info.txt", data, size);
  fuzz::Expecting([] {
    LoadTexts(false);
    for (std::size_t k = 0; k < 40; ++k) TextLine(k);
  });
  fuzz::Expecting([] { InfoText(); });
  return 0;
}
