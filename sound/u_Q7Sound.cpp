// u_Q7Sound: forwards to the audio backend and keeps handle 0 and channel -1 away from it (the
// mixer reads channel -1 as "every channel").
#include "sound/u_Q7Sound.h"

#include "datafiles/u_Encrypt.h"
#include "platform/checked.h"

namespace {

// A static inside the function is built at first use, so the order in which source files are
// initialised does not matter.
std::unique_ptr<TAudioBackend>& Backend() {
  static std::unique_ptr<TAudioBackend> backend;
  return backend;
}

// The library takes a signed 32-bit length.
std::size_t CheckedLength(const TMemoryStream& buffer, std::string_view fileName) {
  return static_cast<std::size_t>(Checked<std::int32_t>(buffer.Size(), fileName));
}

}  // namespace

// Takes ownership and destroys the backend held before, so handles and channels from that one must
// not be used afterwards. After a null pointer the next use creates the mixer backend.
void UseAudioBackend(std::unique_ptr<TAudioBackend> backend) { Backend() = std::move(backend); }

// The creation is not locked. StartSound gets here through OutputDeviceAvailable before a loading
// thread can start.
TAudioBackend& AudioBackend() {
  if (!Backend()) Backend() = MakeMixerBackend();
  return *Backend();
}

bool OutputDeviceAvailable() { return AudioBackend().OutputDeviceAvailable(); }

int InitSound(int mixRate, int channels) {
  switch (AudioBackend().Open(mixRate, channels)) {
    case TAudioOpen::Started: return SoundStarted;
    case TAudioOpen::Outdated: return SoundLibraryOutdated;
    case TAudioOpen::Failed: break;
  }
  return SoundInitFailed;
}

void CloseSound() { AudioBackend().Close(); }

// The buffer ends with this function, so the backend must not need the bytes after its LoadSample
// returns.
TAudioHandle LoadSample(std::string_view fileName, std::int32_t seed) {
  const auto buffer = LoadScrambledStream(fileName, seed);
  return AudioBackend().LoadSample(buffer->Bytes.data(), CheckedLength(*buffer, fileName));
}

// The stream goes on reading from the caller's buffer, which must stay alive and unchanged until
// CloseStream. A stream still open on it has to be closed before this call, since the buffer is
// refilled.
TAudioHandle OpenMusicStream(std::string_view fileName, TMemoryStream& buffer, std::int32_t seed) {
  buffer.Clear();
  LoadScrambledIntoStream(fileName, seed, buffer);
  return AudioBackend().OpenStream(buffer.Bytes.data(), CheckedLength(buffer, fileName));
}

void SetSampleLoop(TAudioHandle sample, bool on) {
  if (sample != 0) AudioBackend().SetSampleLoop(sample, on);
}

void SetStreamLoop(TAudioHandle stream, bool on) {
  if (stream != 0) AudioBackend().SetStreamLoop(stream, on);
}

// Handle 0 gives channel -1, which the channel functions below ignore, so callers need no check of
// their own after a failed load.
TAudioChannel PlaySample(TAudioHandle sample) {
  return sample != 0 ? AudioBackend().PlaySample(sample) : -1;
}

TAudioChannel PlayStream(TAudioHandle stream) {
  return stream != 0 ? AudioBackend().PlayStream(stream) : -1;
}

void StopChannel(TAudioChannel channel) {
  if (channel >= 0) AudioBackend().StopChannel(channel);
}

void StopStream(TAudioHandle stream) {
  if (stream != 0) AudioBackend().StopStream(stream);
}

void FreeSample(TAudioHandle sample) {
  if (sample != 0) AudioBackend().FreeSample(sample);
}

void CloseStream(TAudioHandle stream) {
  if (stream != 0) AudioBackend().CloseStream(stream);
}

// For -1 the mixer would answer for all channels, and a slot that never played would seem to sound
// whenever anything else does.
bool ChannelPlaying(TAudioChannel channel) {
  return channel >= 0 && AudioBackend().ChannelPlaying(channel);
}

// Without the check, music that did not start would change the volume of every effect channel.
void SetChannelVolume(TAudioChannel channel, std::uint8_t volume) {
  if (channel >= 0) AudioBackend().SetChannelVolume(channel, volume);
}
