// A menu script built on the real panel: the first byte chooses the page among those the game
// ships, the rest is the page's script. The pages' pictures are shrunk: a script loads its
// background in every run, and decoding it is not what is fuzzed here.
#include <memory>

#include "controls/skin_form.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/small_pictures.h"
#include "game/game.h"
#include "menus/menu_builder.h"
#include "menus/menu_panel.h"
#include "menus/menu_state.h"
#include "menus/texts.h"
#include "platform/message_box.h"

namespace {
constexpr std::uint8_t kPages[] = {1, 2, 10, 11, 97, 98, 99};
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::UseCopyOfTheDataFolder();
  for (const char* folder : {"Menu", "Graphics"}) fuzz::ShrinkPictures(folder);
  RecordMessageBoxes(true);
  LoadTexts(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static TSkinForm form;
  static const std::unique_ptr<TMenuPanel> panel = std::make_unique<TMenuPanel>(form);
  ResetMenuState();
  const std::uint8_t page = kPages[data[0] % std::size(kPages)];
  fuzz::StoreDataFile("Menu\\" + std::to_string(page) + ".txt", data + 1, size - 1);
  MenuState.CurrentMenu = page;
  fuzz::Expecting([page] { BuildMenu(page); });
  return 0;
}
