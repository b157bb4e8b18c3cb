// The settings files: "FIRSTINT.CFG" (language and full screen, read before the main window),
// "GAME.CFG" (names, options, cursor, volume, animations, tile style, hover), "FavList.lst" and
// "SOLVER.CFG" (the solver's two options).
// A file that cannot be read or holds bad lines is reported through Hooks.ReportError, one
// message per file naming each line; the lines that were good are taken and the rest keep the
// values in force, so a damaged file never keeps the game from starting.
#pragma once

#include <string>
#include <string_view>

#include "platform/string_list.h"

// Sets LanguageNumber and FullScreen from "FIRSTINT.CFG" when it exists. True when the file gave
// the language; otherwise start-up takes the locale's.
bool ReadFirstSettings();
// FullScreen for this start only: WriteFirstSettings stores the mode read (or the default)
// while FullScreen is still the one given.
void GiveFullScreenForThisStart(bool fullScreen);
void WriteFirstSettings();

// Reads "GAME.CFG" when it exists (refusing the alpha cursor where it is not allowed, then
// ApplyVariant), and in any case loads the records of LayoutName as the records in play.
void ReadGameSettings();
// An empty or blank PlayerName becomes "John Doe" (in memory too); then writes "GAME.CFG".
void WriteGameSettings();
// Writes "SOLVER.CFG": winnable deals, and the word when a game can no longer be won.
void WriteSolverSettings();

// The settings step of the main window's creation: the cursor and animation defaults,
// SetDefaults and HoverHighlight, ReadGameSettings, "SOLVER.CFG", ApplyAssistMode, and NoAnimations
// implying FewerAnimations. MusicVolume keeps what the sound start-up gave it unless the file says
// else.
void LoadStartSettings();

// The list filled from "FavList.lst" when it exists, then sorted.
void LoadFavourites(TStringList& favourites);
// Saves a list holding names as "FavList.lst"; an empty list deletes the file.
void SaveFavourites(const TStringList& favourites);

// The text without leading and trailing blanks and control characters.
std::string TrimBlanks(std::string_view text);
