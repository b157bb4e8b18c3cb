// The recording audio backend of the tests: channels and the music are plain state.
#include "platform/audio_recorder.h"

#include <algorithm>
#include <cstring>

namespace {

// The length test comes first, so memcmp reads only bytes the buffer has: "WAVE" at 8 needs a size
// of at least 12, and 11 bytes give false.
bool Begins(const std::uint8_t* data, std::size_t size, std::size_t at, const char* tag) {
  const std::size_t length = std::strlen(tag);
  return size >= at + length && std::memcmp(data + at, tag, length) == 0;
}

}  // namespace

// A sample playing on two channels is listed twice, in channel order; the music is not included.
std::vector<TAudioHandle> TAudioRecorder::SoundingSamples() const {
  std::vector<TAudioHandle> sounding;
  for (const TChannel& c : Channels) {
    if (c.Playing) sounding.push_back(c.Sample);
  }
  return sounding;
}

TAudioOpen TAudioRecorder::Open(int mixRate, int channels) {
  // A failed open leaves the state as it was; Outdated opens the recorder just as Started does.
  if (OpenResult == TAudioOpen::Failed) return OpenResult;
  IsOpen = true;
  MixRate = mixRate;
  Channels.assign(static_cast<std::size_t>(channels), TChannel{});
  return OpenResult;
}

void TAudioRecorder::Close() {
  // Counted before the maps are cleared, so a second Close in a row records 0.
  HandlesLeftAtClose = Samples.size() + Streams.size();
  IsOpen = false;
  Samples.clear();
  Streams.clear();
  Channels.clear();
  PlayingStream = 0;
}

TAudioHandle TAudioRecorder::LoadSample(const std::uint8_t* data, std::size_t size) {
  // Refused loads count too.
  ++SampleLoads;
  if (!IsOpen || !Begins(data, size, 0, "RIFF") || !Begins(data, size, 8, "WAVE")) return 0;
  // Samples and streams draw from one counter, so a handle never names both; a refused load uses
  // up no number.
  Samples[++FNextHandle] = {std::vector<std::uint8_t>(data, data + size), false};
  return FNextHandle;
}

void TAudioRecorder::FreeSample(TAudioHandle sample) {
  if (Samples.erase(sample) == 0) return;
  for (TChannel& c : Channels) {
    if (c.Sample == sample) c.Playing = false;
  }
}

void TAudioRecorder::SetSampleLoop(TAudioHandle sample, bool on) {
  if (const auto it = Samples.find(sample); it != Samples.end()) it->second.Loop = on;
}

// Takes the lowest channel that is not playing: with 0 and 1 busy it returns 2. The loop flag is
// copied at the start, so a later SetSampleLoop changes only later plays. Nothing in these methods
// lets a sample run out by itself.
TAudioChannel TAudioRecorder::PlaySample(TAudioHandle sample) {
  const auto it = Samples.find(sample);
  if (it == Samples.end()) return -1;
  const auto free =
      std::find_if(Channels.begin(), Channels.end(), [](const TChannel& c) { return !c.Playing; });
  if (free == Channels.end()) return -1;
  *free = {sample, it->second.Loop, true, 255};
  return static_cast<TAudioChannel>(free - Channels.begin());
}

TAudioHandle TAudioRecorder::OpenStream(const std::uint8_t* data, std::size_t size) {
  if (!IsOpen || !Begins(data, size, 0, "OggS")) return 0;
  // The copy keeps the bytes as they were at opening, whatever the caller's buffer holds later.
  Streams[++FNextHandle] = {data, size, std::vector<std::uint8_t>(data, data + size), false};
  return FNextHandle;
}

void TAudioRecorder::SetStreamLoop(TAudioHandle stream, bool on) {
  if (const auto it = Streams.find(stream); it != Streams.end()) it->second.Loop = on;
}

TAudioChannel TAudioRecorder::PlayStream(TAudioHandle stream) {
  const auto it = Streams.find(stream);
  if (it == Streams.end()) return -1;
  PlayingStream = stream;
  // Taken over only here: SetStreamLoop on a playing stream leaves MusicLoop alone until the next
  // PlayStream.
  MusicLoop = it->second.Loop;
  return MusicChannelNumber();
}

void TAudioRecorder::StopStream(TAudioHandle stream) {
  if (stream == PlayingStream) PlayingStream = 0;
}

void TAudioRecorder::CloseStream(TAudioHandle stream) {
  // Clears PlayingStream only if this stream is the one playing, so closing another leaves the
  // music on.
  StopStream(stream);
  Streams.erase(stream);
}

TAudioRecorder::TChannel* TAudioRecorder::SampleChannel(TAudioChannel channel) {
  if (channel < 0 || channel >= MusicChannelNumber()) return nullptr;
  return &Channels[static_cast<std::size_t>(channel)];
}

void TAudioRecorder::StopChannel(TAudioChannel channel) {
  // -1 stops every sample but not the music.
  if (channel == -1) {
    for (TChannel& c : Channels) c.Playing = false;
  } else if (channel == MusicChannelNumber()) {
    PlayingStream = 0;
  } else if (TChannel* c = SampleChannel(channel)) {
    c->Playing = false;
  }
}

bool TAudioRecorder::ChannelPlaying(TAudioChannel channel) {
  if (channel == -1) return !SoundingSamples().empty();
  if (channel == MusicChannelNumber()) return PlayingStream != 0;
  const TChannel* c = SampleChannel(channel);
  return c != nullptr && c->Playing;
}

// Unlike in StopChannel, -1 does not mean all channels here: SampleChannel gives nullptr and
// nothing changes. The next PlaySample on a channel sets its volume back to 255.
void TAudioRecorder::SetChannelVolume(TAudioChannel channel, std::uint8_t volume) {
  if (channel == MusicChannelNumber()) {
    MusicVolume = volume;
  } else if (TChannel* c = SampleChannel(channel)) {
    c->Volume = volume;
  }
}
