// Ogg Vorbis through libvorbisfile from memory, WAV through SDL, then SDL's conversion.
#include "platform/pcm_decode.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

#include "platform/checked.h"

namespace {

// Decodes a whole music file held in memory and converts it to the samples the caller asks for.
// DecodeToPcm picks the decoder by the first four bytes; the decoder returns its samples and
// describes them in `found`, from which SDL's conversion is set up. For Vorbis, TMemoryFile plays
// the open file, and the read, seek and tell callbacks share its position At. A decoder that fails
// returns an empty vector, which ends the work before the conversion.
struct TMemoryFile {
  const std::uint8_t* Data;
  std::size_t Size;
  std::size_t At = 0;
};

std::size_t ReadMemory(void* into, std::size_t size, std::size_t count, void* source) {
  auto& file = *static_cast<TMemoryFile*>(source);
  // SeekMemory keeps At within Size, so the difference cannot wrap. At the end the count is 0,
  // which the library takes as the end of the file.
  const std::size_t bytes = std::min(size * count, file.Size - file.At);
  std::memcpy(into, file.Data + file.At, bytes);
  file.At += bytes;
  return size == 0 ? 0 : bytes / size;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
  auto& file = *static_cast<TMemoryFile*>(source);
  const auto base = static_cast<ogg_int64_t>(whence == SEEK_SET   ? 0
                                             : whence == SEEK_CUR ? file.At
                                                                  : file.Size);
  const ogg_int64_t to = base + offset;
  // Size itself is a valid target, as the library seeks to the end to learn the length.
  if (to < 0 || to > static_cast<ogg_int64_t>(file.Size)) return -1;
  file.At = static_cast<std::size_t>(to);
  return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<TMemoryFile*>(source)->At); }

// 16-bit samples in the machine's order, and their format.
std::vector<std::uint8_t> DecodeVorbis(const std::uint8_t* data, std::size_t size,
                                       TPcmFormat& found, const std::atomic<bool>& stop) {
  TMemoryFile file{data, size};
  OggVorbis_File vorbis;
  // There is no close callback: the bytes belong to the caller, and `file` lives in this function.
  const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
  if (ov_open_callbacks(&file, &vorbis, nullptr, 0, callbacks) != 0) return {};
  const vorbis_info* info = ov_info(&vorbis, -1);
  found = {static_cast<int>(info->rate), AUDIO_S16SYS, info->channels};
  std::vector<std::uint8_t> pcm;
  // Two bytes per sample: one second of stereo at 44100 Hz reserves 176400 bytes.
  if (const ogg_int64_t frames = ov_pcm_total(&vorbis, -1); frames > 0)
    pcm.reserve(static_cast<std::size_t>(frames) * static_cast<std::size_t>(info->channels) * 2);
  std::uint8_t block[16384];
  int section = 0;
  const int bigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
  // `stop` is looked at between blocks of at most 16384 bytes, so a request ends the decoding
  // soon.
  while (!stop) {
    const long got =
        ov_read(&vorbis, reinterpret_cast<char*>(block), sizeof block, bigEndian, 2, 1, &section);
    if (got == 0) break;
    if (got < 0) {  // a damaged stretch: what was decoded so far plays
      if (got == OV_HOLE) continue;
      break;
    }
    pcm.insert(pcm.end(), block, block + got);
  }
  // Placed before both returns, so that the decoder's memory is released after a stop as well.
  ov_clear(&vorbis);
  if (stop) return {};
  return pcm;
}

std::vector<std::uint8_t> DecodeWav(const std::uint8_t* data, std::size_t size, TPcmFormat& found) {
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  SDL_RWops* source = SDL_RWFromConstMem(data, Checked<int>(size, "music data size"));
  // The 1 hands `source` to SDL, which closes it even when loading fails.
  if (SDL_LoadWAV_RW(source, 1, &spec, &buffer, &length) == nullptr) return {};
  found = {spec.freq, spec.format, spec.channels};
  std::vector<std::uint8_t> pcm(buffer, buffer + length);
  SDL_FreeWAV(buffer);
  return pcm;
}

}  // namespace

std::vector<std::uint8_t> DecodeToPcm(const std::uint8_t* data, std::size_t size,
                                      const TPcmFormat& format, const std::atomic<bool>& stop) {
  TPcmFormat found;
  std::vector<std::uint8_t> pcm = size >= 4 && std::memcmp(data, "OggS", 4) == 0
                                      ? DecodeVorbis(data, size, found, stop)
                                      : DecodeWav(data, size, found);
  if (pcm.empty()) return {};
  SDL_AudioCVT convert;
  const int needed =
      SDL_BuildAudioCVT(&convert, found.Format, static_cast<Uint8>(found.Channels), found.Rate,
                        format.Format, static_cast<Uint8>(format.Channels), format.Rate);
  if (needed < 0) return {};
  if (needed == 0) return pcm;
  // SDL converts in place: len is the input's size, while the buffer must have room for len *
  // len_mult bytes. buf is set only after the resize, which may move the data.
  convert.len = Checked<int>(pcm.size(), "music length");
  pcm.resize(pcm.size() * static_cast<std::size_t>(convert.len_mult));
  convert.buf = pcm.data();
  if (SDL_ConvertAudio(&convert) != 0) return {};
  // len_cvt is the size of the result; the working room behind it is cut off.
  pcm.resize(static_cast<std::size_t>(convert.len_cvt));
  pcm.shrink_to_fit();
  return pcm;
}
