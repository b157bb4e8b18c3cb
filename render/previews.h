// The menu previews: a tile set shown on a board, and the shape of a layout in miniature tiles,
// composed off-screen and shown in the menu panel's preview box.
#pragma once

#include <cstdint>
#include <string>

#include "platform/image_control.h"

// The preview box of the menu panel.
inline TImage Image1;

// The number of tile positions of the layout last previewed (not the layout in play).
inline std::uint16_t PreviewTileCount = 0;

void ShowPreviewBack();
// The tile set on the board's preview picture, with the hover highlight when asked for (the
// options page's highlight box).
void DrawTileSetPreview(const std::string& board, const std::string& tileSet, bool withHighlight);
// The layout's shape over PreviewBack; reads "LAYOUTS\<name>.lyb".
void DrawLayoutPreview(const std::string& name);
