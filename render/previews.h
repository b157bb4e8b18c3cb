// The menu previews: a tile set shown on a board, and the shape of a layout in miniature tiles,
// composed off-screen and shown in the menu panel's preview box.
#pragma once

#include <cstdint>
#include <string>

#include "platform/image_control.h"
#include "render/render_state.h"

void ShowPreviewBack();
// The tile set on the board's preview picture, with the hover highlight when asked for (the
// options page's highlight box).
void DrawTileSetPreview(const std::string& board, const std::string& tileSet, bool withHighlight);
// The layout's shape over PreviewBack; reads "LAYOUTS\<name>.lyb".
void DrawLayoutPreview(const std::string& name);
