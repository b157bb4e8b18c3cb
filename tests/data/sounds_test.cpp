// Checks of the generated sound effects and music as the game will play them: file formats,
// lengths, levels by how often each is heard, clean starts and ends, and loops without a seam.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kTree = fs::path(TESSALINE_SOUND_TREE) / "files";
constexpr double kPeakLimit = 0.891;  // -1 dBFS

// Decoded sound: interleaved samples in -1..1.
struct TPcm {
  int Channels = 0;
  long Rate = 0;
  std::vector<float> Samples;

  std::size_t Frames() const { return Samples.size() / static_cast<std::size_t>(Channels); }
  double Seconds() const { return static_cast<double>(Frames()) / static_cast<double>(Rate); }
  float At(std::size_t frame, int channel) const { return Samples[frame * Channels + channel]; }
};

std::uint32_t LittleEndian(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
  if (at + size > bytes.size())
    throw std::runtime_error("the header runs past the end of the file");
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + i];
  return value;
}

bool TagAt(const std::vector<std::uint8_t>& bytes, std::size_t at, const char* tag) {
  return at + 4 <= bytes.size() && std::memcmp(bytes.data() + at, tag, 4) == 0;
}

// A 16-bit PCM WAV file of the kinds the mixer loads; throws on anything else or on sizes that
// disagree with the file.
TPcm ReadWav(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  if (!TagAt(bytes, 0, "RIFF") || !TagAt(bytes, 8, "WAVE"))
    throw std::runtime_error("not a RIFF WAVE file");
  if (LittleEndian(bytes, 4, 4) != bytes.size() - 8)
    throw std::runtime_error("the RIFF size is not the file's");
  TPcm pcm;
  int blockAlign = 0;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::uint32_t size = LittleEndian(bytes, at + 4, 4);
    if (at + 8 + size > bytes.size())
      throw std::runtime_error("a chunk runs past the end of the file");
    if (TagAt(bytes, at, "fmt ")) {
      if (LittleEndian(bytes, at + 8, 2) != 1) throw std::runtime_error("not PCM");
      pcm.Channels = static_cast<int>(LittleEndian(bytes, at + 10, 2));
      pcm.Rate = static_cast<long>(LittleEndian(bytes, at + 12, 4));
      blockAlign = static_cast<int>(LittleEndian(bytes, at + 20, 2));
      if ((pcm.Channels != 1 && pcm.Channels != 2) || (pcm.Rate != 22050 && pcm.Rate != 44100) ||
          LittleEndian(bytes, at + 22, 2) != 16 || blockAlign != 2 * pcm.Channels ||
          LittleEndian(bytes, at + 16, 4) != static_cast<std::uint32_t>(pcm.Rate * blockAlign))
        throw std::runtime_error(
            "not 16-bit mono or stereo at 22.05 or 44.1 kHz, or inconsistent rates");
    }
    if (TagAt(bytes, at, "data")) {
      if (blockAlign == 0 || size % static_cast<std::uint32_t>(blockAlign) != 0)
        throw std::runtime_error("data before the format, or not a whole number of frames");
      for (std::size_t i = 0; i < size; i += 2)
        pcm.Samples.push_back(static_cast<std::int16_t>(LittleEndian(bytes, at + 8 + i, 2)) /
                              32768.0f);
      return pcm;
    }
    at += 8 + size + size % 2;
  }
  throw std::runtime_error("no data chunk");
}

TPcm DecodeVorbis(const fs::path& path) {
  OggVorbis_File file;
  if (ov_fopen(path.c_str(), &file) != 0) throw std::runtime_error("not an Ogg Vorbis stream");
  TPcm pcm;
  pcm.Channels = ov_info(&file, -1)->channels;
  pcm.Rate = ov_info(&file, -1)->rate;
  for (;;) {
    float** channels = nullptr;
    int section = 0;
    const long frames = ov_read_float(&file, &channels, 4096, &section);
    if (frames < 0) {
      ov_clear(&file);
      throw std::runtime_error("the stream is damaged");
    }
    if (frames == 0) break;
    for (long i = 0; i < frames; ++i)
      for (int c = 0; c < pcm.Channels; ++c) pcm.Samples.push_back(channels[c][i]);
  }
  ov_clear(&file);
  return pcm;
}

float PeakOf(const TPcm& pcm, std::size_t first, std::size_t frames) {
  float peak = 0;
  for (std::size_t i = first; i < first + frames && i < pcm.Frames(); ++i)
    for (int c = 0; c < pcm.Channels; ++c) peak = std::max(peak, std::abs(pcm.At(i, c)));
  return peak;
}

std::size_t FramesOf(const TPcm& pcm, double seconds) {
  return static_cast<std::size_t>(seconds * pcm.Rate);
}

double Db(double amplitude) { return 20 * std::log10(std::max(amplitude, 1e-9)); }

double RmsOf(const TPcm& pcm, std::size_t first, std::size_t frames) {
  double sum = 0;
  for (std::size_t i = first; i < first + frames; ++i)
    for (int c = 0; c < pcm.Channels; ++c) sum += double(pcm.At(i, c)) * pcm.At(i, c);
  return std::sqrt(sum / static_cast<double>(frames * pcm.Channels));
}

// How loud an effect sounds: the RMS of its loudest 100 ms, or of the loudest stretch of another
// length, silence assumed past the end.
double LoudestWindowDb(const TPcm& pcm, double seconds = 0.1) {
  const std::size_t window = FramesOf(pcm, seconds);
  const std::size_t hop = FramesOf(pcm, 0.005);
  double loudest = 0;
  for (std::size_t first = 0; first < pcm.Frames(); first += hop) {
    const std::size_t frames = std::min(window, pcm.Frames() - first);
    loudest =
        std::max(loudest, RmsOf(pcm, first, frames) * std::sqrt(double(frames) / double(window)));
  }
  return Db(loudest);
}

// RBJ high-pass stages, for the energy a sound has above a frequency.
std::vector<float> HighPassed(const TPcm& pcm, int channel, double corner, int stages) {
  std::vector<float> out;
  for (std::size_t i = 0; i < pcm.Frames(); ++i) out.push_back(pcm.At(i, channel));
  const double w = 2 * 3.14159265358979 * corner / static_cast<double>(pcm.Rate);
  const double alpha = std::sin(w) / (2 * 0.7071), c = std::cos(w), a0 = 1 + alpha;
  const double b0 = (1 + c) / 2 / a0, b1 = -(1 + c) / a0, a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
  for (int stage = 0; stage < stages; ++stage) {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (float& x : out) {
      const double y = b0 * x + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
      x2 = x1;
      x1 = x;
      y2 = y1;
      y1 = y;
      x = static_cast<float>(y);
    }
  }
  return out;
}

// The level of what lies above `corner` against the whole sound's, in dB.
double ShareAboveDb(const TPcm& pcm, double corner) {
  double above = 0;
  for (int c = 0; c < pcm.Channels; ++c)
    for (float x : HighPassed(pcm, c, corner, 4)) above += double(x) * x;
  const double whole = RmsOf(pcm, 0, pcm.Frames());
  return Db(std::sqrt(above / static_cast<double>(pcm.Samples.size()))) - Db(whole);
}

// The step from the last frame to the first, against the 99th percentile of all steps between
// neighbouring frames: a seam is a step far larger than the sound ever makes.
void ExpectSeamless(const TPcm& pcm) {
  for (int c = 0; c < pcm.Channels; ++c) {
    std::vector<float> steps;
    for (std::size_t i = 1; i < pcm.Frames(); ++i)
      steps.push_back(std::abs(pcm.At(i, c) - pcm.At(i - 1, c)));
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
    const float typical = steps[steps.size() * 99 / 100];
    EXPECT_LE(std::abs(pcm.At(0, c) - pcm.At(pcm.Frames() - 1, c)), typical) << "channel " << c;
  }
}

enum class TSlot { TileSet, Board };

// What each effect is for, which set supplies it in the game, and how long its use allows.
struct TEffectUse {
  std::string_view Suffix;
  TSlot Slot;
  double MinSeconds, MaxSeconds;
};

constexpr TEffectUse kUses[] = {
    {"Button", TSlot::Board, 0.03, 0.25}, {"Clack", TSlot::TileSet, 0.03, 0.3},
    {"Move", TSlot::TileSet, 0.15, 1.0},  {"Reshuffl", TSlot::Board, 0.4, 2.0},
    {"Clock", TSlot::Board, 0.9, 4.0},    {"Lost", TSlot::Board, 0.8, 3.0},
    {"Solved", TSlot::Board, 0.8, 3.0},   {"NewHi", TSlot::Board, 1.2, 4.5},
    {"Speed", TSlot::Board, 0.15, 1.0},   {"SSpeed", TSlot::Board, 0.2, 1.5},
    {"TBack", TSlot::TileSet, 0.15, 1.0}, {"Hint", TSlot::Board, 0.3, 2.0},
    {"Error", TSlot::Board, 0.1, 0.6}};

const TEffectUse* UseOf(std::string_view suffix) {
  for (const TEffectUse& use : kUses)
    if (use.Suffix == suffix) return &use;
  return nullptr;
}

struct TEffectFile {
  std::string Set, Suffix;
  int Take = 1;  // further takes carry their number after the suffix
  fs::path Path;
};

std::vector<TEffectFile> EffectFiles() {
  std::vector<TEffectFile> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(kTree / "Sounds")) {
    const std::string stem = entry.path().stem().string();
    const std::size_t underscore = stem.rfind('_');
    std::string suffix = underscore == std::string::npos ? "" : stem.substr(underscore + 1);
    const std::size_t digits = suffix.find_last_not_of("0123456789") + 1;
    const int take = digits < suffix.size() ? std::stoi(suffix.substr(digits)) : 1;
    suffix.resize(digits);
    files.push_back({stem.substr(0, underscore), suffix, take, entry.path()});
  }
  std::sort(files.begin(), files.end(),
            [](const TEffectFile& a, const TEffectFile& b) { return a.Path < b.Path; });
  return files;
}

std::vector<fs::path> MusicFiles() {
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(kTree / "Music"))
    files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(SoundDataEffects, EveryEffectOfTheDefaultSetIsGenerated) {
  for (const TEffectUse& use : kUses)
    EXPECT_TRUE(
        fs::is_regular_file(kTree / "Sounds" / ("Default_" + std::string(use.Suffix) + ".Q7V")))
        << use.Suffix;
}

// A set's own file is only ever looked up for the slots its kind supplies: a board's "Clack" would
// never be heard.
TEST(SoundDataEffects, EachFileIsAnEffectTheGameLooksUpForItsSet) {
  std::vector<std::string> tileSets, boards;
  for (const TEffectFile& file : EffectFiles()) {
    SCOPED_TRACE(file.Path.filename().string());
    EXPECT_EQ(file.Path.extension(), ".Q7V");
    const TEffectUse* use = UseOf(file.Suffix);
    ASSERT_NE(use, nullptr) << "not an effect suffix";
    if (file.Set == "Default") continue;
    (use->Slot == TSlot::TileSet ? tileSets : boards).push_back(file.Set);
  }
  for (const std::string& set : tileSets)
    EXPECT_EQ(std::count(boards.begin(), boards.end(), set), 0)
        << set << " has effects of both kinds";
  EXPECT_FALSE(tileSets.empty()) << "no tile set brings its own effects";
  EXPECT_FALSE(boards.empty()) << "no board brings its own effects";
}

TEST(SoundDataEffects, EachEffectIsAShortCleanWavAtMostMinusOneDbfs) {
  for (const TEffectFile& file : EffectFiles()) {
    SCOPED_TRACE(file.Path.filename().string());
    const TEffectUse* use = UseOf(file.Suffix);
    ASSERT_NE(use, nullptr);
    TPcm pcm;
    ASSERT_NO_THROW(pcm = ReadWav(file.Path));
    EXPECT_GE(pcm.Seconds(), use->MinSeconds);
    EXPECT_LE(pcm.Seconds(), use->MaxSeconds);
    EXPECT_LE(PeakOf(pcm, 0, pcm.Frames()), kPeakLimit);
    if (file.Suffix == "Clock") continue;  // a loop: its ends must meet, not fall silent
    EXPECT_LT(PeakOf(pcm, 0, FramesOf(pcm, 0.002)), 0.01) << "a click at the start";
    EXPECT_LT(PeakOf(pcm, pcm.Frames() - FramesOf(pcm, 0.005), FramesOf(pcm, 0.005)), 0.01)
        << "a click at the end";
  }
}

// How often an effect is heard sets how loud it may be: the clicks of every move soft and dark,
// the rewards loudest. Levels are of the loudest 100 ms.
struct TEffectClass {
  std::string_view Name;
  std::vector<std::string_view> Suffixes;
  double QuietestDb, LoudestDb;
};

const TEffectClass kClasses[] = {
    {"every click", {"Button", "Clack", "Move"}, -38, -28},
    {"refusal", {"Error"}, -46, -36},
    {"now and then", {"TBack", "Reshuffl", "Clock", "Lost", "Speed", "SSpeed"}, -32, -20},
    {"reward", {"Hint", "Solved", "NewHi"}, -20, -14}};

const TEffectClass& ClassOf(std::string_view suffix) {
  for (const TEffectClass& kind : kClasses)
    if (std::find(kind.Suffixes.begin(), kind.Suffixes.end(), suffix) != kind.Suffixes.end())
      return kind;
  throw std::logic_error("no class for the effect " + std::string(suffix));
}

bool IsClick(const TEffectFile& file) { return &ClassOf(file.Suffix) == &kClasses[0]; }

TEST(SoundDataEffects, EachEffectIsAsLoudAsItsClassAllows) {
  for (const TEffectFile& file : EffectFiles()) {
    const TEffectClass& kind = ClassOf(file.Suffix);
    const double level = LoudestWindowDb(ReadWav(file.Path));
    EXPECT_GE(level, kind.QuietestDb) << file.Path.filename() << " (" << kind.Name << ")";
    EXPECT_LE(level, kind.LoudestDb) << file.Path.filename() << " (" << kind.Name << ")";
  }
}

// What sounds on every click has nothing worth hearing above 12 kHz and peaks well below the
// quietest reward.
TEST(SoundDataEffects, TheClicksAreDarkAndPeakWellBelowTheRewards) {
  constexpr double kMarginDb = 6, kAbove12kDb = -40;
  float quietestReward = 1, loudestClick = 0;
  for (const TEffectFile& file : EffectFiles()) {
    const TPcm pcm = ReadWav(file.Path);
    if (ClassOf(file.Suffix).Name == "reward")
      quietestReward = std::min(quietestReward, PeakOf(pcm, 0, pcm.Frames()));
    if (!IsClick(file)) continue;
    loudestClick = std::max(loudestClick, PeakOf(pcm, 0, pcm.Frames()));
    EXPECT_LE(ShareAboveDb(pcm, 12000), kAbove12kDb) << file.Path.filename();
  }
  EXPECT_LE(Db(loudestClick), Db(quietestReward) - kMarginDb);
}

// The refusal is quieter than the click it answers, over its loudest 100 ms and over the 400 ms
// a loudness meter takes in at once.
TEST(SoundDataEffects, TheRefusalIsQuieterThanEveryClack) {
  const TPcm error = ReadWav(kTree / "Sounds" / "Default_Error.Q7V");
  for (const TEffectFile& file : EffectFiles()) {
    if (file.Suffix != "Clack") continue;
    const TPcm clack = ReadWav(file.Path);
    EXPECT_LT(LoudestWindowDb(error), LoudestWindowDb(clack)) << file.Path.filename();
    EXPECT_LT(LoudestWindowDb(error, 0.4), LoudestWindowDb(clack, 0.4)) << file.Path.filename();
  }
}

// Every tile click has takes to vary it, numbered without a gap; the takes of one effect differ
// but sound equally loud.
TEST(SoundDataEffects, TakesOfAnEffectDifferButMatchInLevel) {
  constexpr double kSpreadDb = 3;
  const std::vector<TEffectFile> files = EffectFiles();
  for (const TEffectFile& file : files) {
    if (file.Take == 1) {
      EXPECT_TRUE((file.Suffix != "Clack" && file.Suffix != "Move") ||
                  fs::exists(file.Path.parent_path() / (file.Set + "_" + file.Suffix + "2.Q7V")))
          << file.Path.filename() << " has no second take";
      continue;
    }
    SCOPED_TRACE(file.Path.filename().string());
    const std::string before = file.Take == 2 ? "" : std::to_string(file.Take - 1);
    const fs::path previous =
        file.Path.parent_path() / (file.Set + "_" + file.Suffix + before + ".Q7V");
    ASSERT_TRUE(fs::exists(previous)) << "a gap before the take";
    const TPcm take = ReadWav(file.Path),
               first = ReadWav(kTree / "Sounds" / (file.Set + "_" + file.Suffix + ".Q7V"));
    EXPECT_NE(take.Samples, first.Samples);
    EXPECT_LE(std::abs(LoudestWindowDb(take) - LoudestWindowDb(first)), kSpreadDb);
  }
}

// The ticking loops: the last frame runs into the first, and the ticks keep their pace across the
// loop point, so the loop is a whole number of tick periods.
TEST(SoundDataClock, TheClockLoopsWithoutASeam) {
  for (const TEffectFile& file : EffectFiles()) {
    if (file.Suffix != "Clock") continue;
    SCOPED_TRACE(file.Path.filename().string());
    const TPcm pcm = ReadWav(file.Path);
    ExpectSeamless(pcm);
    const float threshold = 0.5f * PeakOf(pcm, 0, pcm.Frames());
    const std::size_t quiet = FramesOf(pcm, 0.1);
    std::vector<std::size_t> ticks;
    for (std::size_t i = 0; i < pcm.Frames(); ++i)
      if (PeakOf(pcm, i, 1) >= threshold && (ticks.empty() || i - ticks.back() > quiet))
        ticks.push_back(i);
    ASSERT_GE(ticks.size(), 2u);
    const std::size_t acrossTheLoop = ticks.front() + pcm.Frames() - ticks.back();
    const std::size_t tolerance = FramesOf(pcm, 0.002);
    for (std::size_t k = 1; k < ticks.size(); ++k) {
      const std::size_t interval = ticks[k] - ticks[k - 1];
      EXPECT_LE(std::max(interval, acrossTheLoop) - std::min(interval, acrossTheLoop), tolerance)
          << "tick " << k;
    }
  }
}

TEST(SoundDataMusic, TheFallbackPieceIsGenerated) {
  EXPECT_TRUE(fs::is_regular_file(kTree / "Music" / "Autumn.ogg"));
}

// Each piece is a stereo Vorbis stream of three minutes or more at a calm level, and its end
// flows into its start: no step at the loop point, the same level on both sides of it, and no
// constant hiss above the instruments.
TEST(SoundDataMusic, EachPieceIsALongVorbisLoopWhoseEndMeetsItsStart) {
  const std::vector<fs::path> pieces = MusicFiles();
  EXPECT_GE(pieces.size(), 4u);
  for (const fs::path& path : pieces) {
    SCOPED_TRACE(path.filename().string());
    EXPECT_EQ(path.extension(), ".ogg");
    TPcm pcm;
    ASSERT_NO_THROW(pcm = DecodeVorbis(path));
    EXPECT_EQ(pcm.Channels, 2);
    EXPECT_EQ(pcm.Rate, 44100);
    ASSERT_GE(pcm.Seconds(), 180.0);
    EXPECT_LE(PeakOf(pcm, 0, pcm.Frames()), kPeakLimit);
    const double level = Db(RmsOf(pcm, 0, pcm.Frames()));
    EXPECT_GE(level, -26);
    EXPECT_LE(level, -16);
    ExpectSeamless(pcm);
    const std::size_t edge = FramesOf(pcm, 2.0);
    const double before = Db(RmsOf(pcm, pcm.Frames() - edge, edge)),
                 after = Db(RmsOf(pcm, 0, edge));
    EXPECT_NEAR(before, after, 1.0) << "the level jumps at the loop point";
    EXPECT_GE(std::min(before, after), level - 6) << "the loop point falls in a quiet gap";
    EXPECT_LE(ShareAboveDb(pcm, 6500), -30) << "a hiss above 6.5 kHz";
  }
}

}  // namespace
