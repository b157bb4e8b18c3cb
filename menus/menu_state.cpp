// Start values of the menus' program-wide values.
#include "menus/menu_state.h"

// Assigns a start value to each of the menus' shared values; the hooks become unset too, so they
// must be installed again before pages can act.
void ResetMenuState() {
  MenuState = TMenuState{};
  MenuHooks = TMenuHooks{};
  PageHooks = TPageHooks{};
  AssetCatalogue.Clear();
  MusicCount = BoardsEnd = TileSetsEnd = LayoutsEnd = 0;
  Favourites.Clear();
  FavouritesChanged = false;
  SavedTileStyle = 0;
  WindowsVersionCode = -1;
  ColourDepth = 0;
  FullScreen = true;
  WindowHasBorder = true;
  FullScreenModeAvailable = false;
  CursorKind = 0;
  MenuOpen = MenuOpenedWhilePaused = false;
}
