// The catalogue of the music, boards, tile sets and layouts found in the data folder, built once
// at creation for the menus' lists, and the player's favourite layouts.
#pragma once

#include <cstdint>

#include "platform/string_list.h"

// Four sorted sections; section k runs from the previous end up to its own end minus 1.
inline TStringList AssetCatalogue;
inline std::int32_t MusicCount = 0, BoardsEnd = 0, TileSetsEnd = 0, LayoutsEnd = 0;

// Kept sorted once loaded.
inline TStringList Favourites;

void BuildAssetCatalogue();
