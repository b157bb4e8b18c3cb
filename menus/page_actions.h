// The page actions: what the main menu, the new-game page, the options, information,
// assistance, name-entry and quit pages do with their start, button, list, option and exit codes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "controls/list_box.h"
#include "menus/menu_state.h"
#include "platform/string_list.h"

// Points the Run hooks of MenuHooks at the page actions.
void InstallPageActions();

// Favourites := the items of the favourites list box, sorted; clears FavouritesChanged.
void StoreFavourites();

// The record of variant v at RecordViewAssist in the shown records. With recordOnly: the score
// and the name; otherwise the tile count of the layout last previewed, then the record or the
// "no record" line.
std::string RecordText(std::uint8_t v, bool recordOnly);
// The layout, level, help, mode and rule of the game in force, then its record.
std::string GameInfoText();

// A typed name as it is taken over: without control characters inside, blanks trimmed at both
// ends, at most the longest name a setting holds.
std::string TakenName(std::string_view typed);

// Selects the last item equal to name ignoring letter case; without one the selection stays.
void SelectLastEqual(TbsSkinListBox& list, std::string_view name);
// The list's items := the catalogue's names from first to end minus 1, sorted.
void FillFromCatalogue(TbsSkinListBox& list, std::int32_t first, std::int32_t end);
// The selected item, or fallback when the list has none selected.
std::string SelectedOr(const TbsSkinListBox& list, const std::string& fallback);
