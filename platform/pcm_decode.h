// Music files decoded whole into the mixer's samples, on any thread: nothing here takes the
// mixer's lock, which its own loader holds for the whole decoding.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

// SDL's description of samples: rate in Hz, SDL_AudioFormat, interleaved channels.
struct TPcmFormat {
  int Rate = 0;
  std::uint16_t Format = 0;
  int Channels = 0;
};

// The samples of an Ogg Vorbis or WAV file in `format`; empty when the bytes cannot be decoded
// or `stop` was set meanwhile.
std::vector<std::uint8_t> DecodeToPcm(const std::uint8_t* data, std::size_t size,
                                      const TPcmFormat& format, const std::atomic<bool>& stop);
