// Builds the catalogue of the music, boards, tile sets and layouts found in the data folder, once
// at creation, for the menus' lists (the catalogue itself belongs to the page actions).
#pragma once

#include "menus/page_actions.h"

void BuildAssetCatalogue();
