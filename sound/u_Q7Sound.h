// u_Q7Sound: the thin wrapper of the sound library, one operation per call of the audio
// backend, plus reading the scrambled sound files into memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/audio.h"
#include "platform/memory_stream.h"

// Results of InitSound.
enum : int { SoundStarted = 0, SoundLibraryOutdated = 1, SoundInitFailed = 2 };

// The backend every call goes to; the SDL2_mixer one unless a test installs another.
void UseAudioBackend(std::unique_ptr<TAudioBackend> backend);
TAudioBackend& AudioBackend();

bool OutputDeviceAvailable();
int InitSound(int mixRate, int channels);
void CloseSound();

// The file is read and unscrambled; the sample keeps its own copy. 0 when it cannot be decoded.
TAudioHandle LoadSample(std::string_view fileName, std::int32_t seed);
// The buffer is refilled with the unscrambled file and must stay unchanged while the stream is
// open. 0 when it cannot be decoded.
TAudioHandle OpenMusicStream(std::string_view fileName, TMemoryStream& buffer, std::int32_t seed);

// Handle 0 and channel -1 are none: the calls below then do nothing (and answer -1 or false).
void SetSampleLoop(TAudioHandle sample, bool on);
void SetStreamLoop(TAudioHandle stream, bool on);
TAudioChannel PlaySample(TAudioHandle sample);
TAudioChannel PlayStream(TAudioHandle stream);
void StopChannel(TAudioChannel channel);
void StopStream(TAudioHandle stream);
void FreeSample(TAudioHandle sample);
void CloseStream(TAudioHandle stream);
bool ChannelPlaying(TAudioChannel channel);
void SetChannelVolume(TAudioChannel channel, std::uint8_t volume);
