// The game's sound effects: the default set of all thirteen, and a tile set and a board that bring
// some of their own (the game takes the default set's file for every effect a set lacks).
#pragma once

#include <string>
#include <vector>

#include "tools/sounds/dsp.h"

struct TEffectFile {
  std::string
      Name;  // below "Sounds\", without ".Q7V": set name, "_", effect suffix, take number from 2
  TStereo Sound;
};

// Every effect file of every set with the further takes of the tile clicks, each as loud as its
// use asks: the effects heard on every click soft and dark, the rewards loudest.
std::vector<TEffectFile> RenderEffects();
