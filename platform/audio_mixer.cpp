// The audio backend over SDL2_mixer: samples decoded from memory, the music read from a buffer
// the caller keeps alive, sample channels plus one channel that stands for the music.
#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <cstdint>
#include <limits>
#include <map>

#include "platform/audio.h"
#include "platform/checked.h"

int MixerVolume(std::uint8_t volume) { return (volume * MIX_MAX_VOLUME * 2 + 255) / 510; }

namespace {

// A channel number is the mixer's channel index plus a serial times kSpan, so that a channel
// whose instance ended and was taken by another effect no longer answers for the old one.
constexpr int kSpan = 32;
constexpr TAudioChannel kMusicChannel = kSpan - 1;
constexpr std::int32_t kMaxSerial = std::numeric_limits<std::int32_t>::max() / kSpan - 1;

class TMixerBackend final : public TAudioBackend {
 public:
  explicit TMixerBackend(std::string driver) : FDriver(std::move(driver)) {}
  ~TMixerBackend() override { Close(); }

  bool OutputDeviceAvailable() override {
    // -1 means the driver cannot list its devices, not that there are none.
    return StartSubsystem() && SDL_GetNumAudioDevices(0) != 0;
  }

  TAudioOpen Open(int mixRate, int channels) override {
    FChannels = CheckedRange<int>(channels, 1, kMusicChannel, "sound channels");
    if (!StartSubsystem()) return TAudioOpen::Failed;
    const bool ogg = (Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) != 0;
    if (Mix_OpenAudio(mixRate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      Mix_Quit();
      return TAudioOpen::Failed;
    }
    Mix_AllocateChannels(FChannels);
    FOpen = true;
    return ogg ? TAudioOpen::Started : TAudioOpen::Outdated;
  }

  void Close() override {
    if (FOpen) {
      Mix_HaltChannel(-1);
      Mix_HaltMusic();
      for (auto& [handle, sample] : FSamples) Mix_FreeChunk(sample.Chunk);
      for (auto& [handle, stream] : FStreams) Mix_FreeMusic(stream.Music);
      FSamples.clear();
      FStreams.clear();
      FPlayingStream = 0;
      Mix_CloseAudio();
      Mix_Quit();
      FOpen = false;
    }
    if (FSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    FSubsystem = false;
  }

  TAudioHandle LoadSample(const std::uint8_t* data, std::size_t size) override {
    if (!FOpen) return 0;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(ReadOnly(data, size), 1);
    if (chunk == nullptr) return 0;
    TrimToSound(*chunk);
    const TAudioHandle handle = NewHandle();
    FSamples[handle] = {chunk, false};
    return handle;
  }

  void FreeSample(TAudioHandle sample) override {
    const auto it = FSamples.find(sample);
    if (it == FSamples.end()) return;
    Mix_FreeChunk(it->second.Chunk);  // halts the channels that play it
    FSamples.erase(it);
  }

  void SetSampleLoop(TAudioHandle sample, bool on) override {
    if (const auto it = FSamples.find(sample); it != FSamples.end()) it->second.Loop = on;
  }

  TAudioChannel PlaySample(TAudioHandle sample) override {
    const auto it = FSamples.find(sample);
    if (it == FSamples.end()) return -1;
    const int index = Mix_PlayChannel(-1, it->second.Chunk, it->second.Loop ? -1 : 0);
    if (index < 0) return -1;
    FSerial[index] = FSerial[index] % kMaxSerial + 1;
    return FSerial[index] * kSpan + index;
  }

  TAudioHandle OpenStream(const std::uint8_t* data, std::size_t size) override {
    if (!FOpen) return 0;
    Mix_Music* music = Mix_LoadMUS_RW(ReadOnly(data, size), 1);
    if (music == nullptr) return 0;
    const TAudioHandle handle = NewHandle();
    FStreams[handle] = {music, false};
    return handle;
  }

  void SetStreamLoop(TAudioHandle stream, bool on) override {
    if (const auto it = FStreams.find(stream); it != FStreams.end()) it->second.Loop = on;
  }

  TAudioChannel PlayStream(TAudioHandle stream) override {
    const auto it = FStreams.find(stream);
    if (it == FStreams.end() || Mix_PlayMusic(it->second.Music, it->second.Loop ? -1 : 1) != 0)
      return -1;
    FPlayingStream = stream;
    return kMusicChannel;
  }

  void StopStream(TAudioHandle stream) override {
    if (stream != FPlayingStream) return;
    Mix_HaltMusic();
    FPlayingStream = 0;
  }

  void CloseStream(TAudioHandle stream) override {
    const auto it = FStreams.find(stream);
    if (it == FStreams.end()) return;
    if (stream == FPlayingStream) FPlayingStream = 0;
    Mix_FreeMusic(it->second.Music);  // halts it if it plays
    FStreams.erase(it);
  }

  void StopChannel(TAudioChannel channel) override {
    if (channel == kMusicChannel) {
      StopStream(FPlayingStream);
    } else if (const int index = SampleIndex(channel); index >= 0) {
      Mix_HaltChannel(index);
    }
  }

  bool ChannelPlaying(TAudioChannel channel) override {
    if (channel == kMusicChannel) return FPlayingStream != 0 && Mix_PlayingMusic() != 0;
    const int index = SampleIndex(channel);
    return index >= 0 && Mix_Playing(index) != 0;
  }

  void SetChannelVolume(TAudioChannel channel, std::uint8_t volume) override {
    if (channel == kMusicChannel) {
      Mix_VolumeMusic(MixerVolume(volume));
    } else if (const int index = SampleIndex(channel); index >= 0) {
      Mix_Volume(index, MixerVolume(volume));
    }
  }

 private:
  struct TSample {
    Mix_Chunk* Chunk;
    bool Loop;
  };
  struct TStream {
    Mix_Music* Music;
    bool Loop;
  };

  bool StartSubsystem() {
    if (FSubsystem) return true;
    if (!FDriver.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, FDriver.c_str());
    FSubsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return FSubsystem;
  }

  static SDL_RWops* ReadOnly(const std::uint8_t* data, std::size_t size) {
    return SDL_RWFromConstMem(data, Checked<int>(size, "sound data size"));
  }

  // The mixer keeps the whole working buffer of the format conversion, up to eight times the
  // converted sound; only the sound itself is worth keeping.
  static void TrimToSound(Mix_Chunk& chunk) {
    if (chunk.allocated == 0 || chunk.alen == 0) return;
    if (void* trimmed = SDL_realloc(chunk.abuf, chunk.alen))
      chunk.abuf = static_cast<Uint8*>(trimmed);
  }

  TAudioHandle NewHandle() { return FNextHandle = CheckedAdd(FNextHandle, 1, "sound handle"); }

  // The mixer's index of a sample channel number that still names its instance, else -1.
  int SampleIndex(TAudioChannel channel) const {
    if (channel < kSpan) return -1;
    const int index = channel % kSpan;
    return index < FChannels && FSerial[index] == channel / kSpan ? index : -1;
  }

  std::string FDriver;
  bool FSubsystem = false;
  bool FOpen = false;
  int FChannels = 0;
  TAudioHandle FNextHandle = 0;
  TAudioHandle FPlayingStream = 0;
  std::map<TAudioHandle, TSample> FSamples;
  std::map<TAudioHandle, TStream> FStreams;
  std::array<std::int32_t, kSpan> FSerial{};
};

}  // namespace

std::unique_ptr<TAudioBackend> MakeMixerBackend(const std::string& driver) {
  return std::make_unique<TMixerBackend>(driver);
}
