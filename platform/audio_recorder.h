// An audio backend that plays nothing and records what it was asked, so that the sound logic is
// tested without a device. It takes bytes that begin like a WAV file ("RIFF....WAVE") as a
// sample and bytes that begin like an Ogg file ("OggS") as a stream; anything else is undecodable.
// Like the mixer, it reads channel -1 as every sample channel, so a caller that lets -1 through
// shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/audio.h"

class TAudioRecorder final : public TAudioBackend {
 public:
  struct TSample {
    std::vector<std::uint8_t> Bytes;  // what it was loaded from
    bool Loop = false;
  };
  struct TStream {
    const std::uint8_t* Data = nullptr;  // the caller's buffer, which the stream goes on reading
    std::size_t Size = 0;
    std::vector<std::uint8_t> BytesAtOpen;
    bool Loop = false;
  };
  struct TChannel {
    TAudioHandle Sample = 0;
    bool Loop = false;
    bool Playing = false;
    std::uint8_t Volume = 255;
  };

  // What the test arranges.
  bool DeviceAvailable = true;
  TAudioOpen OpenResult = TAudioOpen::Started;

  // What the sound logic did.
  bool IsOpen = false;
  std::size_t HandlesLeftAtClose = 0;  // samples and streams still loaded when Close came
  int MixRate = 0;
  int SampleLoads = 0;  // LoadSample calls, decodable or not
  std::map<TAudioHandle, TSample> Samples;
  std::map<TAudioHandle, TStream> Streams;
  std::vector<TChannel> Channels;  // sample channels 0..n-1; Open sizes it
  TAudioHandle PlayingStream = 0;
  bool MusicLoop = false;
  std::uint8_t MusicVolume = 255;

  // The number that PlayStream hands out for the music.
  TAudioChannel MusicChannelNumber() const { return static_cast<TAudioChannel>(Channels.size()); }
  // Sample channels still sounding, in channel order.
  std::vector<TAudioHandle> SoundingSamples() const;

  bool OutputDeviceAvailable() override { return DeviceAvailable; }
  TAudioOpen Open(int mixRate, int channels) override;
  void Close() override;
  TAudioHandle LoadSample(const std::uint8_t* data, std::size_t size) override;
  void FreeSample(TAudioHandle sample) override;
  void SetSampleLoop(TAudioHandle sample, bool on) override;
  TAudioChannel PlaySample(TAudioHandle sample) override;
  TAudioHandle OpenStream(const std::uint8_t* data, std::size_t size) override;
  void SetStreamLoop(TAudioHandle stream, bool on) override;
  TAudioChannel PlayStream(TAudioHandle stream) override;
  void StopStream(TAudioHandle stream) override;
  void CloseStream(TAudioHandle stream) override;
  void StopChannel(TAudioChannel channel) override;
  bool ChannelPlaying(TAudioChannel channel) override;
  void SetChannelVolume(TAudioChannel channel, std::uint8_t volume) override;

 private:
  TChannel* SampleChannel(TAudioChannel channel);
  TAudioHandle FNextHandle = 0;
};
