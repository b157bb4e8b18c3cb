// The game's sound effects: the default set of all thirteen, and a tile set and a board that bring
// some of their own (the game takes the default set's file for every effect a set lacks).
#pragma once

#include <string>
#include <vector>

#include "tools/sounds/dsp.h"

struct TEffectFile {
  std::string Name;  // below "Sounds\", without ".Q7V": set name, "_", effect suffix
  TStereo Sound;
};

// Every effect file of every set, levels matched: the loudest 100 ms of each at -20 dBFS, peaks
// at most -1.5 dBFS.
std::vector<TEffectFile> RenderEffects();
