// The menus' program-wide values in one place: the menu state and its hooks, the catalogue of
// the data folder, the favourites, and the session values that the shell sets and the pages read
// and change (start-up probes, window mode, cursor, whether the panel shows). ResetMenuState puts
// every one back to its start value.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/string_list.h"

// The menu state, one program-wide instance.
struct TMenuState {
  std::uint8_t CurrentMenu = 1;   // the page shown; callers set it before each build
  std::uint8_t MenuExitCode = 0;  // the page's end line; 0 = none
  bool MenuReady = false;         // the last build ran to its end
  bool HoverHelp = false;         // controls show their hint in Label2 on hover
  std::string MenuImageName;      // the background now in MenuImage, relative to "Menu\"
  bool NameEntryEnabled = false;  // the page shows the player-name field in Label1
  bool NameEditing = false;       // the name field is being edited
  std::string NameBuffer;         // the text being edited in the name field
};

inline TMenuState MenuState;

// Where the menus hand over to the page actions and to the main window's transitions. The page
// actions install the Run hooks, the main window ToggleMenu; an unset hook does nothing (and an
// unset exit hook lets the page be left).
struct TMenuHooks {
  std::function<void(std::uint8_t menu, std::uint8_t code)> RunStartAction;
  std::function<void(std::uint8_t menu, std::uint8_t code)> RunButtonAction;
  std::function<void(std::uint8_t menu, std::uint8_t code)> RunListAction;
  std::function<void(std::uint8_t menu, std::uint8_t code)> RunOptionAction;
  // Whether the page may be left.
  std::function<bool(std::uint8_t exitCode)> RunExitHook;
  std::function<void(bool nameEntry)> ToggleMenu;
};

inline TMenuHooks MenuHooks;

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

// The TileStyle in force when the page was set up or last confirmed; cancel goes back to it.
inline std::uint8_t SavedTileStyle = 0;

// Start-up probes and the window mode.
inline std::int8_t WindowsVersionCode = -1;  // -1: unknown, treated as an older system
inline std::uint16_t ColourDepth = 0;
inline bool FullScreen = true;
inline bool WindowHasBorder = true;
inline bool FullScreenModeAvailable = false;

// 0 the system cursor, 1 "CURSOR_1", 2 "CURSOR_2" (the alpha cursor).
inline std::uint8_t CursorKind = 0;

// The menu panel is shown; it was opened over a paused game.
inline bool MenuOpen = false;
inline bool MenuOpenedWhilePaused = false;

// The alpha cursor needs a newer system and a display of at least 16 bits per pixel.
inline bool AlphaCursorAllowed() { return WindowsVersionCode >= 6 && ColourDepth >= 16; }

// Every value above back to its start value.
void ResetMenuState();
