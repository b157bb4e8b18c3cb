// WAV writer and Ogg Vorbis encoder (through libvorbisenc) of the sound generator.
#include "tools/sounds/encode.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// The lowest byte goes first, as WAV wants: 300 in two bytes becomes 44, 1. Bits above `bytes` are
// dropped, so the value must fit.
void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The array reference admits just four-letter literals; their closing zero is not written.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// Clamping comes before the narrowing, which would otherwise turn a peak above full scale into a
// wrong value. Scaling by 32767 keeps both sides even: -1 gives -32767 and 0.5 gives 16384.
std::int16_t Pcm16(float x) {
  return static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f));
}

// `take` decides how eagerly pages come: ogg_stream_pageout waits until enough data has gathered,
// ogg_stream_flush forces out the rest. A page points into the stream's own memory, so it is
// copied before the next call.
void PutPages(std::vector<std::uint8_t>& out, ogg_stream_state& stream,
              int (*take)(ogg_stream_state*, ogg_page*)) {
  ogg_page page;
  while (take(&stream, &page) != 0) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  }
}

// Owns the encoder's structures for one stream.
class TVorbisEncoder {
 public:
  TVorbisEncoder(double quality, const std::string& title) {
    vorbis_info_init(&FInfo);
    if (vorbis_encode_init_vbr(&FInfo, 2, kSampleRate, static_cast<float>(quality)) != 0)
      throw std::runtime_error("the Vorbis encoder refuses quality " + std::to_string(quality));
    vorbis_comment_init(&FComment);
    vorbis_comment_add_tag(&FComment, "TITLE", title.c_str());
    // The analysis state is built from the settings chosen above and the block from the analysis
    // state, so the order matters.
    vorbis_analysis_init(&FDsp, &FInfo);
    vorbis_block_init(&FDsp, &FBlock);
    // A fixed serial number keeps the file the same from build to build.
    ogg_stream_init(&FStream, 0x54657373);
  }
  // Releases in reverse order of setup, because the analysis state still refers to FInfo.
  ~TVorbisEncoder() {
    ogg_stream_clear(&FStream);
    vorbis_block_clear(&FBlock);
    vorbis_dsp_clear(&FDsp);
    vorbis_comment_clear(&FComment);
    vorbis_info_clear(&FInfo);
  }
  // A copy would share the library's allocations, and both destructors would free them.
  TVorbisEncoder(const TVorbisEncoder&) = delete;
  TVorbisEncoder& operator=(const TVorbisEncoder&) = delete;

  // Call once, before the first Write: a decoder needs these three packets, in this order, ahead
  // of any audio.
  void WriteHeaders(std::vector<std::uint8_t>& out) {
    ogg_packet identification, comments, codebooks;
    vorbis_analysis_headerout(&FDsp, &FComment, &identification, &comments, &codebooks);
    ogg_stream_packetin(&FStream, &identification);
    ogg_stream_packetin(&FStream, &comments);
    ogg_stream_packetin(&FStream, &codebooks);
    // The audio starts on a page of its own, as the format asks.
    PutPages(out, FStream, ogg_stream_flush);
  }

  // Hands `count` frames from `first` to the encoder; a count of 0 ends the stream.
  void Write(const TStereo& sound, std::size_t first, std::size_t count,
             std::vector<std::uint8_t>& out) {
    if (count > 0) {
      // The library lends one array per channel; the frames count as delivered once
      // vorbis_analysis_wrote is told of them.
      float** buffer = vorbis_analysis_buffer(&FDsp, static_cast<int>(count));
      std::copy_n(sound.L.begin() + static_cast<std::ptrdiff_t>(first), count, buffer[0]);
      std::copy_n(sound.R.begin() + static_cast<std::ptrdiff_t>(first), count, buffer[1]);
    }
    vorbis_analysis_wrote(&FDsp, static_cast<int>(count));
    // The encoder picks its own block sizes, so one chunk may yield no block or several.
    while (vorbis_analysis_blockout(&FDsp, &FBlock) == 1) {
      vorbis_analysis(&FBlock, nullptr);
      vorbis_bitrate_addblock(&FBlock);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&FDsp, &packet) == 1) {
        ogg_stream_packetin(&FStream, &packet);
        // A partly filled page stays in FStream until later packets fill it or Finish flushes it.
        PutPages(out, FStream, ogg_stream_pageout);
      }
    }
  }

  // Call after the Write with count 0, which drains the encoder's last packets into the stream.
  void Finish(std::vector<std::uint8_t>& out) { PutPages(out, FStream, ogg_stream_flush); }

 private:
  vorbis_info FInfo;
  vorbis_comment FComment;
  vorbis_dsp_state FDsp;
  vorbis_block FBlock;
  ogg_stream_state FStream;
};

}  // namespace

std::vector<std::uint8_t> WavFile(const TStereo& sound) {
  constexpr std::uint32_t kChannels = 2, kBytesPerSample = 2;
  // Three frames take 12 bytes. The size fields are 32 bits wide, which bounds the length of a
  // sound.
  const auto dataBytes = static_cast<std::uint32_t>(sound.Size() * kChannels * kBytesPerSample);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // Counts what follows this field: the 44 header bytes less the 8 already written, plus the
  // samples.
  PutLittleEndian(out, 36 + dataBytes, 4);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutLittleEndian(out, 16, 4);
  PutLittleEndian(out, 1, 2);  // PCM
  PutLittleEndian(out, kChannels, 2);
  PutLittleEndian(out, kSampleRate, 4);
  PutLittleEndian(out, kSampleRate * kChannels * kBytesPerSample, 4);
  PutLittleEndian(out, kChannels * kBytesPerSample, 2);
  PutLittleEndian(out, 8 * kBytesPerSample, 2);
  PutTag(out, "data");
  PutLittleEndian(out, dataBytes, 4);
  for (std::size_t i = 0; i < sound.Size(); ++i) {
    // Going through the unsigned type keeps the two's complement bits: -1 is stored as 255, 255.
    // Left precedes right in each frame.
    PutLittleEndian(out, static_cast<std::uint16_t>(Pcm16(sound.L[i])), 2);
    PutLittleEndian(out, static_cast<std::uint16_t>(Pcm16(sound.R[i])), 2);
  }
  return out;
}

std::vector<std::uint8_t> OggVorbisFile(const TStereo& sound, double quality,
                                        const std::string& title) {
  // 10000 frames go in as 4096, 4096 and 1808.
  constexpr std::size_t kChunk = 4096;
  std::vector<std::uint8_t> out;
  TVorbisEncoder encoder(quality, title);
  encoder.WriteHeaders(out);
  for (std::size_t first = 0; first < sound.Size(); first += kChunk)
    encoder.Write(sound, first, std::min(kChunk, sound.Size() - first), out);
  encoder.Write(sound, sound.Size(), 0, out);
  encoder.Finish(out);
  return out;
}
