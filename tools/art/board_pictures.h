// Pictures beside the boards: the board previews of the options page, the preview background,
// the start pictures and the menu backgrounds.
#pragma once

#include "tools/art/board_parts.h"

namespace boardart {

// The preview box of the menus (the size of "Graphics\Preview.Q7G").
constexpr int kPreviewW = 260, kPreviewH = 194;

// A menu page's background picture: its file under "Menu\" and its size.
struct MenuPicture {
  std::string File;
  int Width, Height;
};
const std::vector<MenuPicture>& MenuPictures();

// The play field of a board's background, scaled into the preview box.
TBitmap32 BoardPreview(const art::Canvas& background);

// "Graphics\Preview.Q7G", the start pictures and every menu background.
void WritePictures(const art::SourceTree& tree, const Theme& theme);

}  // namespace boardart
