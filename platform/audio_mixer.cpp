// The audio backend over SDL2_mixer: samples decoded from memory on the mixer's channels, and
// each music piece decoded once in the background and played from memory on a device of its own
// with long buffers, plus one channel number that stands for the music. The mixer's device is
// closed while no effect sounds, so that a quiet game wakes no audio thread for it.
#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "platform/checked.h"
#include "platform/device_closer.h"
#include "platform/pcm_decode.h"

void ReleaseSoundThreadState() { SDL_TLSCleanup(); }

int MixerVolume(std::uint8_t volume) { return (volume * MIX_MAX_VOLUME * 2 + 255) / 510; }

namespace {

// A channel number is the mixer's channel index plus a serial times kSpan, so that a channel
// whose instance ended and was taken by another effect no longer answers for the old one.
constexpr int kSpan = 32;
constexpr TAudioChannel kMusicChannel = kSpan - 1;
constexpr std::int32_t kMaxSerial = std::numeric_limits<std::int32_t>::max() / kSpan - 1;
// Effects start within about 23 ms. The music needs no quick start: long buffers wake its thread
// about five times a second. Closing a device waits for SDL to play out about three of its
// buffers, so the music's closes away from the game's thread. Where the music shares the mixer's
// device (drivers that play to nobody), that device takes the music's long buffers, so that its
// cost while idle is what a desktop pays; only its close at the end of the program is slower.
constexpr int kBufferFrames = 1024;
constexpr int kMusicBufferFrames = 8192;

constexpr int kDecoderNice = 10;

// SDL's drivers that play to nobody, and that open one device only: the music then shares the
// mixer's, whose start delay no one hears, so it takes longer buffers.
bool Unheard() {
  const std::string_view driver = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
  return driver == "dummy" || driver == "disk";
}

using TClock = std::chrono::steady_clock;

SDL_RWops* ReadOnly(const std::uint8_t* data, std::size_t size) {
  return SDL_RWFromConstMem(data, Checked<int>(size, "sound data size"));
}

// The mixer keeps the whole working buffer of the format conversion, up to eight times the
// converted sound; only the sound itself is worth keeping.
void TrimToSound(Mix_Chunk& chunk) {
  if (chunk.allocated == 0 || chunk.alen == 0) return;
  if (void* trimmed = SDL_realloc(chunk.abuf, chunk.alen))
    chunk.abuf = static_cast<Uint8*>(trimmed);
}

// A music piece: its own copy of the file, decoded to the mixer's samples on a thread of lower
// priority; decoding once costs less than decoding every loop while it plays. Until the samples
// are there it plays as silence. The music device's thread moves Position and writes Ended while
// the piece plays; the game's thread touches them only while it does not.
class TMusicPiece {
 public:
  TMusicPiece(const std::uint8_t* data, std::size_t size, const TPcmFormat& format)
      : FBytes(data, data + size), FFormat(format), FDecoder([this] { Decode(); }) {}
  // A piece let go while still being decoded stops its decoder at the next block.
  ~TMusicPiece() {
    FStop = true;
    FDecoder.join();
  }

  bool Decoding() const { return !FDecoded.load(std::memory_order_acquire); }
  bool Ended() const { return FEnded.load(); }
  std::atomic<bool> Loop{false};
  std::atomic<int> Volume{MIX_MAX_VOLUME};

  void Rewind() {
    FPosition = 0;
    FEnded = false;
  }

  // The music device's callback: the next `length` bytes of the piece into `stream`. The
  // mixer's format is signed, so silence is zero.
  static void Fill(void* piece, Uint8* stream, int length) {
    SDL_memset(stream, 0, static_cast<std::size_t>(length));
    Mix(piece, stream, length);
  }
  // The mixer's music hook: the piece added into the mixer's `stream`.
  static void Mix(void* piece, Uint8* stream, int length) {
    static_cast<TMusicPiece*>(piece)->MixInto(stream, length);
  }

 private:
  void Decode() {
    // Below the game's own threads, which draw the first frames meanwhile, yet not so far below
    // that a busy machine starves it (the music is silent until the piece is decoded).
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kDecoderNice);
    FPcm = DecodeToPcm(FBytes.data(), FBytes.size(), FFormat, FStop);
    FBytes = {};
    FDecoded.store(true, std::memory_order_release);
  }

  void MixInto(Uint8* stream, int length) {
    if (Decoding() || FPcm.empty()) return;
    while (length > 0 && !FEnded) {
      const std::size_t count = std::min(static_cast<std::size_t>(length), FPcm.size() - FPosition);
      SDL_MixAudioFormat(stream, FPcm.data() + FPosition, FFormat.Format,
                         static_cast<Uint32>(count), Volume.load());
      stream += count;
      length -= static_cast<int>(count);
      FPosition += count;
      if (FPosition == FPcm.size()) {
        FPosition = 0;
        FEnded = !Loop;
      }
    }
  }

  std::vector<std::uint8_t> FBytes;
  TPcmFormat FFormat;
  std::vector<std::uint8_t> FPcm;  // written by the decoder before FDecoded, then only read
  std::atomic<bool> FDecoded{false};
  std::atomic<bool> FStop{false};
  std::size_t FPosition = 0;
  std::atomic<bool> FEnded{false};
  std::thread FDecoder;  // last, so that it starts once the rest is set
};

class TMixerBackend final : public TAudioBackend {
 public:
  TMixerBackend(std::string driver, std::chrono::milliseconds quietClose)
      : FDriver(std::move(driver)), FQuietClose(quietClose) {}
  ~TMixerBackend() override { Close(); }

  bool OutputDeviceAvailable() override {
    const std::lock_guard lock(FLock);
    // -1 means the driver cannot list its devices, not that there are none.
    return StartSubsystem() && SDL_GetNumAudioDevices(0) != 0;
  }

  TAudioOpen Open(int mixRate, int channels) override {
    const std::lock_guard lock(FLock);
    FChannels = CheckedRange<int>(channels, 1, kMusicChannel, "sound channels");
    if (!StartSubsystem()) return TAudioOpen::Failed;
    const bool ogg = (Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) != 0;
    FBufferFrames = Unheard() ? kMusicBufferFrames : kBufferFrames;
    if (Mix_OpenAudio(mixRate, MIX_DEFAULT_FORMAT, 2, FBufferFrames) != 0) {
      Mix_Quit();
      return TAudioOpen::Failed;
    }
    // A reopened device must take the samples as they were converted for the first.
    Mix_QuerySpec(&FRate, &FFormat, &FOutputChannels);
    Mix_AllocateChannels(FChannels);
    FVolumes.fill(MIX_MAX_VOLUME);
    FOpen = FAwake = true;
    FWatch = std::thread([this] { WatchForQuiet(); });
    return ogg ? TAudioOpen::Started : TAudioOpen::Outdated;
  }

  void Close() override {
    StopWatch();
    const std::lock_guard lock(FLock);
    if (FOpen) {
      StopMusic();
      FStreams.clear();
      Sleep();
      for (auto& [handle, sample] : FSamples) Mix_FreeChunk(sample.Chunk);
      FSamples.clear();
      Mix_Quit();
      FMusicCloser.Wait();
      FOpen = false;
      FCheckAt.reset();
    }
    if (FSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    FSubsystem = false;
  }

  TAudioHandle LoadSample(const std::uint8_t* data, std::size_t size) override {
    const std::lock_guard lock(FLock);
    if (!Wake()) return 0;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(ReadOnly(data, size), 1);
    if (chunk == nullptr) return 0;
    TrimToSound(*chunk);
    const TAudioHandle handle = NewHandle();
    FSamples[handle] = {chunk, false};
    return handle;
  }

  void FreeSample(TAudioHandle sample) override {
    const std::lock_guard lock(FLock);
    const auto it = FSamples.find(sample);
    if (it == FSamples.end()) return;
    Mix_FreeChunk(it->second.Chunk);  // halts the channels that play it
    FSamples.erase(it);
  }

  void SetSampleLoop(TAudioHandle sample, bool on) override {
    const std::lock_guard lock(FLock);
    if (const auto it = FSamples.find(sample); it != FSamples.end()) it->second.Loop = on;
  }

  TAudioChannel PlaySample(TAudioHandle sample) override {
    const std::lock_guard lock(FLock);
    const auto it = FSamples.find(sample);
    if (it == FSamples.end() || !Wake()) return -1;
    const int index = Mix_PlayChannel(-1, it->second.Chunk, it->second.Loop ? -1 : 0);
    if (index < 0) return -1;
    FSerial[index] = FSerial[index] % kMaxSerial + 1;
    return FSerial[index] * kSpan + index;
  }

  TAudioHandle OpenStream(const std::uint8_t* data, std::size_t size) override {
    const std::lock_guard lock(FLock);
    if (!Wake()) return 0;
    // Opening tells at once whether the bytes can be decoded; the decoding itself waits.
    Mix_Music* probe = Mix_LoadMUS_RW(ReadOnly(data, size), 1);
    if (probe == nullptr) return 0;
    Mix_FreeMusic(probe);
    const TAudioHandle handle = NewHandle();
    FStreams[handle] =
        std::make_unique<TMusicPiece>(data, size, TPcmFormat{FRate, FFormat, FOutputChannels});
    ArmQuietCheck();
    return handle;
  }

  void SetStreamLoop(TAudioHandle stream, bool on) override {
    const std::lock_guard lock(FLock);
    if (const auto it = FStreams.find(stream); it != FStreams.end()) it->second->Loop = on;
  }

  TAudioChannel PlayStream(TAudioHandle stream) override {
    const std::lock_guard lock(FLock);
    const auto it = FStreams.find(stream);
    if (it == FStreams.end() || !FOpen) return -1;
    StopMusic();
    it->second->Rewind();
    FPlayingStream = stream;
    if (!FOneDevice && OpenMusicDevice(*it->second)) return kMusicChannel;
    // A driver of one device only: the music goes into the mixer's.
    FOneDevice = true;
    if (!Wake()) {
      FPlayingStream = 0;
      return -1;
    }
    HookMusic(*it->second);
    return kMusicChannel;
  }

  void StopStream(TAudioHandle stream) override {
    const std::lock_guard lock(FLock);
    if (stream == FPlayingStream) StopMusic();
  }

  void CloseStream(TAudioHandle stream) override {
    const std::lock_guard lock(FLock);
    const auto it = FStreams.find(stream);
    if (it == FStreams.end()) return;
    if (stream == FPlayingStream) StopMusic();
    FStreams.erase(it);
  }

  void StopChannel(TAudioChannel channel) override {
    const std::lock_guard lock(FLock);
    if (channel == kMusicChannel) {
      StopMusic();
    } else if (const int index = SampleIndex(channel); index >= 0 && FAwake) {
      Mix_HaltChannel(index);
      ArmQuietCheck();
    }
  }

  bool ChannelPlaying(TAudioChannel channel) override {
    const std::lock_guard lock(FLock);
    if (channel == kMusicChannel) return MusicSounding();
    const int index = SampleIndex(channel);
    return index >= 0 && FAwake && Mix_Playing(index) != 0;
  }

  void SetChannelVolume(TAudioChannel channel, std::uint8_t volume) override {
    const std::lock_guard lock(FLock);
    if (channel == kMusicChannel) {
      if (const auto it = FStreams.find(FPlayingStream); it != FStreams.end())
        it->second->Volume = MixerVolume(volume);
    } else if (const int index = SampleIndex(channel); index >= 0) {
      FVolumes[static_cast<std::size_t>(index)] = MixerVolume(volume);
      if (FAwake) Mix_Volume(index, MixerVolume(volume));
    }
  }

 private:
  struct TSample {
    Mix_Chunk* Chunk;
    bool Loop;
  };

  bool StartSubsystem() {
    if (FSubsystem) return true;
    if (!FDriver.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, FDriver.c_str());
    FSubsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return FSubsystem;
  }

  // The calls below hold FLock.

  bool MusicSounding() const {
    const auto it = FStreams.find(FPlayingStream);
    return it != FStreams.end() && !it->second->Ended();
  }

  // Either way, the music's thread has left the piece on return: a paused device no longer calls
  // back, and plays out what it holds while it closes in the background.
  void StopMusic() {
    if (FMusicDevice != 0) {
      SDL_PauseAudioDevice(FMusicDevice, 1);
      FMusicCloser.Close(FMusicDevice);
    }
    if (FHooked) {
      Mix_HookMusic(nullptr, nullptr);
      ArmQuietCheck();
    }
    FMusicDevice = 0;
    FHooked = false;
    FPlayingStream = 0;
  }

  // Reopens a device closed for quiet as it was, before anything is played or decoded on it.
  bool OpenMusicDevice(TMusicPiece& piece) {
    SDL_AudioSpec wanted{};
    wanted.freq = FRate;
    wanted.format = FFormat;
    wanted.channels = static_cast<Uint8>(FOutputChannels);
    wanted.samples = kMusicBufferFrames;
    wanted.callback = TMusicPiece::Fill;
    wanted.userdata = &piece;
    FMusicDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    // A driver may offer no second device while the last one still closes; one that does (a
    // sound server drains a closing stream for about two seconds) is not waited for.
    if (FMusicDevice == 0) {
      FMusicCloser.Wait();
      FMusicDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    }
    if (FMusicDevice != 0) SDL_PauseAudioDevice(FMusicDevice, 0);
    return FMusicDevice != 0;
  }

  void HookMusic(TMusicPiece& piece) {
    Mix_HookMusic(TMusicPiece::Mix, &piece);
    FHooked = true;
  }

  bool OpenMixer() {
    return Mix_OpenAudioDevice(FRate, FFormat, FOutputChannels, FBufferFrames, nullptr, 0) == 0;
  }

  bool Wake() {
    if (!FOpen) return false;
    if (!FAwake) {
      if (!OpenMixer()) {
        // The music's own device took a driver's only one while the mixer slept: the music
        // moves into the mixer's and goes on where it was.
        const auto playing = FStreams.find(FPlayingStream);
        if (FMusicDevice == 0 || playing == FStreams.end()) return false;
        SDL_CloseAudioDevice(FMusicDevice);
        FMusicDevice = 0;
        FOneDevice = true;
        if (!OpenMixer()) {
          FPlayingStream = 0;
          return false;
        }
        HookMusic(*playing->second);
      }
      Mix_AllocateChannels(FChannels);
      for (int index = 0; index < FChannels; ++index)
        Mix_Volume(index, FVolumes[static_cast<std::size_t>(index)]);
      FAwake = true;
    }
    ArmQuietCheck();
    return true;
  }

  void Sleep() {
    if (!FAwake) return;
    if (FHooked) StopMusic();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    FAwake = false;
  }

  bool Busy() const { return (FHooked && MusicSounding()) || (FAwake && Mix_Playing(-1) != 0); }

  void ArmQuietCheck() {
    if (FCheckAt) return;
    FCheckAt = TClock::now() + FQuietClose;
    FWake.notify_one();
  }

  // Closes the device once nothing has sounded for FQuietClose; sleeps while it is closed.
  void WatchForQuiet() {
    std::unique_lock lock(FLock);
    while (!FStopping) {
      if (!FCheckAt) {
        FWake.wait(lock);
      } else if (TClock::now() < *FCheckAt) {
        FWake.wait_until(lock, *FCheckAt);
      } else if (Busy()) {
        FCheckAt = TClock::now() + FQuietClose;
      } else {
        Sleep();
        FCheckAt.reset();
      }
    }
  }

  void StopWatch() {
    {
      const std::lock_guard lock(FLock);
      FStopping = true;
    }
    FWake.notify_one();
    if (FWatch.joinable()) FWatch.join();
    const std::lock_guard lock(FLock);
    FStopping = false;
    FCheckAt.reset();
  }

  TAudioHandle NewHandle() { return FNextHandle = CheckedAdd(FNextHandle, 1, "sound handle"); }

  // The mixer's index of a sample channel number that still names its instance, else -1.
  int SampleIndex(TAudioChannel channel) const {
    if (channel < kSpan) return -1;
    const int index = channel % kSpan;
    return index < FChannels && FSerial[index] == channel / kSpan ? index : -1;
  }

  std::string FDriver;
  std::chrono::milliseconds FQuietClose;
  // The game's calls and the quiet watch's thread take turns.
  std::mutex FLock;
  std::condition_variable FWake;
  std::thread FWatch;
  bool FStopping = false;
  std::optional<TClock::time_point> FCheckAt;
  bool FSubsystem = false;
  bool FOpen = false;
  bool FAwake = false;
  int FRate = 0;
  Uint16 FFormat = 0;
  int FOutputChannels = 0;
  int FChannels = 0;
  TAudioHandle FNextHandle = 0;
  TAudioHandle FPlayingStream = 0;
  SDL_AudioDeviceID FMusicDevice = 0;
  bool FHooked = false;     // the music plays in the mixer's device
  bool FOneDevice = false;  // the driver opens one device at a time
  int FBufferFrames = kBufferFrames;
  std::map<TAudioHandle, TSample> FSamples;
  std::map<TAudioHandle, std::unique_ptr<TMusicPiece>> FStreams;
  std::array<std::int32_t, kSpan> FSerial{};
  std::array<int, kSpan> FVolumes{};
  TDeviceCloser FMusicCloser{[](std::uint32_t device) {
    SDL_CloseAudioDevice(device);
    ReleaseSoundThreadState();
  }};
};

}  // namespace

std::unique_ptr<TAudioBackend> MakeMixerBackend(const std::string& driver,
                                                std::chrono::milliseconds quietClose) {
  return std::make_unique<TMixerBackend>(driver, quietClose);
}
