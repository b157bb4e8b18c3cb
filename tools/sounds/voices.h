// Instrument voices shared by the effects and the music: struck bodies, plucked strings, bells,
// a breathy flute, a soft pad, a round bass and a filtered-noise swish, each one mono note.
#pragma once

#include <vector>

#include "tools/sounds/dsp.h"

// The frequency of a MIDI note number (69 is A at 440 Hz); fractions are allowed.
double NoteFrequency(double note);

struct TMode {
  double Frequency, Amplitude, Decay;  // Hz, linear, seconds
};

// A struck body (a tile, a wooden key, a clock's escapement): decaying modes and a contact noise.
struct TStrikeSound {
  std::vector<TMode> Modes;
  double Attack;       // seconds; a longer attack is a softer strike
  double NoiseLevel;   // of the contact noise, against the first mode
  double NoiseDecay;   // seconds
  double NoiseCorner;  // Hz; the contact noise is high-passed here
};

// One strike with every mode frequency multiplied by `tuning`.
std::vector<float> StruckBody(const TStrikeSound& body, double tuning, double length,
                              TNoise& noise);
// Karplus-Strong string; `brightness` 0..1 shapes the pluck, `ring` is the time to fall by 60 dB.
std::vector<float> Pluck(double frequency, double length, double brightness, double ring,
                         TNoise& noise);
// Inharmonic bar partials with a slow shimmer; `brightness` 0..1 weighs the upper partials.
std::vector<float> Bell(double frequency, double length, double brightness);
std::vector<float> Flute(double frequency, double length, TNoise& noise);
// Three detuned band-limited saws under a low-pass at `cutoff`, swelling in and out.
std::vector<float> Pad(double frequency, double length, double cutoff, TNoise& noise);
std::vector<float> Bass(double frequency, double length);
// Band-passed noise whose centre glides from `from` to `to` Hz, swelling in and out.
std::vector<float> Swish(double from, double to, double length, TNoise& noise);
