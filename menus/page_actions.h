// The page actions: what the main menu, the new-game page, the options, information,
// assistance, name-entry and quit pages do with their start, button, list, option and exit codes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "controls/list_box.h"
#include "platform/string_list.h"

// The music, boards, tile sets and layouts of the data folder, each section sorted; section k
// runs from the previous section's end up to its own end minus 1. The shell fills it.
inline TStringList AssetCatalogue;
inline std::int32_t MusicCount = 0, BoardsEnd = 0, TileSetsEnd = 0, LayoutsEnd = 0;

// The player's favourite layouts, sorted. While the new-game page is shown its favourites list
// holds the edits, and FavouritesChanged says they are not yet copied back.
inline TStringList Favourites;
inline bool FavouritesChanged = false;

// The shell's transitions that the pages call; an unset one does nothing.
struct TPageHooks {
  std::function<void()> ResumeSound;  // music again, and the time warning where it was shown
  std::function<void()> ShutDown;
  std::function<void(std::uint8_t kind)> ApplyCursor;
  // Flips FullScreen with the frame loop held off while the window changes.
  std::function<void()> SwitchFullScreen;
  // The print dialog, then the whole text of RichEdit1 as one job.
  std::function<void()> PrintManual;
  // The scene behind the menu again, in the board, tile set and language just confirmed.
  std::function<void()> RedrawScene;
};

inline TPageHooks PageHooks;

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
