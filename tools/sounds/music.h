// The music: calm pentatonic pieces in whole bars, each rendered as exactly one period of a loop
// whose end flows into its start.
#pragma once

#include <string>
#include <vector>

#include "tools/sounds/dsp.h"

// The names of the pieces, "Autumn" (the game's fallback) among them.
std::vector<std::string> PieceNames();

// One period of the piece, its echoes and ringing notes wrapped onto the start; the RMS level is
// -20 dBFS with peaks at most -2.5 dBFS (Vorbis adds a little).
TStereo RenderPiece(const std::string& name);
