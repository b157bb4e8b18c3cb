// File formats of the generated sounds: 16-bit PCM WAV for the effects, Ogg Vorbis for the music.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/sounds/dsp.h"

// A stereo 16-bit PCM WAV file at kSampleRate; samples are clamped to full scale.
std::vector<std::uint8_t> WavFile(const TStereo& sound);

// An Ogg Vorbis stream of variable bit rate at `quality` (-0.1 to 1) with the piece's title; the
// same sound always gives the same bytes.
std::vector<std::uint8_t> OggVorbisFile(const TStereo& sound, double quality,
                                        const std::string& title);
