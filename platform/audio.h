// The sound device behind the sound wrapper: samples and one music stream played from memory on
// numbered channels. The SDL2_mixer backend plays them; the recorder stands in for it in tests.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

using TAudioHandle = std::int32_t;   // a sample or stream; 0 is none
using TAudioChannel = std::int32_t;  // a playing instance; -1 is none

enum class TAudioOpen { Started, Outdated, Failed };

// Callers never pass handle 0 or channel -1; the wrapper filters them out.
class TAudioBackend {
 public:
  virtual ~TAudioBackend() = default;

  virtual bool OutputDeviceAvailable() = 0;
  // Outdated: started, but the library lacks what the game needs (Ogg Vorbis music).
  virtual TAudioOpen Open(int mixRate, int channels) = 0;
  virtual void Close() = 0;

  // The bytes are decoded into the sample at once; 0 when they cannot be decoded.
  virtual TAudioHandle LoadSample(const std::uint8_t* data, std::size_t size) = 0;
  virtual void FreeSample(TAudioHandle sample) = 0;
  virtual void SetSampleLoop(TAudioHandle sample, bool on) = 0;
  // Every call starts a new instance on a free channel; -1 when none is free.
  virtual TAudioChannel PlaySample(TAudioHandle sample) = 0;

  // The stream may read the bytes while it is open: they must stay unchanged until CloseStream.
  virtual TAudioHandle OpenStream(const std::uint8_t* data, std::size_t size) = 0;
  virtual void SetStreamLoop(TAudioHandle stream, bool on) = 0;
  virtual TAudioChannel PlayStream(TAudioHandle stream) = 0;
  virtual void StopStream(TAudioHandle stream) = 0;
  virtual void CloseStream(TAudioHandle stream) = 0;

  // A channel whose instance has ended and been reused by another reads as not playing.
  virtual void StopChannel(TAudioChannel channel) = 0;
  virtual bool ChannelPlaying(TAudioChannel channel) = 0;
  virtual void SetChannelVolume(TAudioChannel channel, std::uint8_t volume) = 0;
};

// The SDL2_mixer backend; a non-empty driver names SDL's audio driver ("dummy" runs headless).
// The device closes once nothing has sounded for `quietClose` and opens again for the next sound.
std::unique_ptr<TAudioBackend> MakeMixerBackend(
    const std::string& driver = {},
    std::chrono::milliseconds quietClose = std::chrono::milliseconds(1000));

// What the sound library keeps for a thread that the program started itself (its error text);
// such a thread calls it last after its sound calls.
void ReleaseSoundThreadState();

// A volume of 0 to 255 on the mixer's scale of 0 to 128, rounded to the nearest step.
int MixerVolume(std::uint8_t volume);
