// Composition and rendering of the music: each piece is a chord cycle played a few times with a
// seeded pentatonic melody and its variations over pads, bass, arpeggios and bell accents.
#include "tools/sounds/music.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "tools/sounds/voices.h"

namespace {

enum class TVoice { Pluck, Bell, Flute };

struct TChord {
  int Bass;                // semitones above the tonic
  std::vector<int> Tones;  // the pad's voicing, semitones above the tonic
};

struct TPiece {
  std::string_view Name;
  int BeatFrames;  // a whole number, so every bar and the loop are whole numbers of frames
  int BeatsPerBar;
  int Tonic;                   // MIDI note
  std::vector<int> Scale;      // the five pentatonic steps
  std::vector<TChord> Chords;  // two bars each, the last leading back to the first
  int Cycles;                  // times the chord cycle is played in one period
  TVoice Lead;
  int LeadOctave;  // semitones the melody lies above the tonic
  bool Rain;
  double PadCutoff;
  TReverbSettings Reverb;
  std::uint64_t Seed;
};

constexpr int kBarsPerChord = 2;
constexpr double kTail = 8.0;      // seconds rendered past the loop for ringing notes and echoes
constexpr double kLoopEdge = 2.0;  // seconds either side of the loop point that must sound alike
constexpr double kLevel = 0.1;
constexpr double kCeiling = 0.75;

const std::vector<int> kMajorPentatonic = {0, 2, 4, 7, 9};
const std::vector<int> kMinorPentatonic = {0, 3, 5, 7, 10};

const TPiece kPieces[] = {
    {"Autumn",
     42000,
     3,
     62,
     kMinorPentatonic,
     {{-12, {-9, -5, -2, 2}},
      {-16, {-12, -9, -5, -2}},
      {-21, {-9, -5, -2, 3}},
      {-14, {-10, -7, -2, 2}}},
     8,
     TVoice::Pluck,
     0,
     false,
     1000,
     {0.86, 0.4, 0.28},
     11},
    {"Bamboo Rain",
     36750,
     4,
     67,
     kMajorPentatonic,
     {{-24, {-12, -8, -5, 2}},
      {-27, {-12, -8, -5, -3}},
      {-19, {-12, -7, -3, 2}},
      {-17, {-10, -5, -3, 2}}},
     7,
     TVoice::Flute,
     0,
     true,
     900,
     {0.87, 0.45, 0.3},
     23},
    {"Lantern",
     44100,
     4,
     65,
     kMajorPentatonic,
     {{-24, {-12, -8, -5, -3}},
      {-27, {-12, -8, -5, -1}},
      {-22, {-10, -7, -3, 0}},
      {-17, {-12, -10, -5, -3}}},
     6,
     TVoice::Bell,
     12,
     false,
     1100,
     {0.88, 0.35, 0.32},
     37},
    {"Still Water",
     49000,
     4,
     64,
     kMinorPentatonic,
     {{-24, {-9, -5, -2, 2}},
      {-28, {-12, -9, -5, 0}},
      {-19, {-12, -7, -4, -2}},
      {-17, {-10, -7, -5, -2}}},
     6,
     TVoice::Flute,
     0,
     false,
     800,
     {0.9, 0.4, 0.36},
     41},
};

const TPiece& PieceNamed(const std::string& name) {
  for (const TPiece& piece : kPieces)
    if (piece.Name == name) return piece;
  throw std::invalid_argument("no piece named " + name);
}

struct TBeatNote {
  double Beat, Beats;  // onset and length within the bar
};
using TRhythm = std::vector<TBeatNote>;

// Rhythms of a bar that opens a two-bar phrase and of one that closes it.
const std::vector<TRhythm>& Rhythms(int beatsPerBar, bool closing) {
  static const std::vector<TRhythm> kOpening4 = {{{0, 1.5}, {1.5, 0.5}, {2, 2}},
                                                 {{0, 1}, {1, 1}, {2, 1}, {3, 1}},
                                                 {{0, 2}, {2, 1}, {3, 1}},
                                                 {{0, 0.5}, {0.5, 0.5}, {1, 1}, {2, 2}},
                                                 {{0, 1}, {1, 0.5}, {1.5, 0.5}, {2, 1.5}}};
  static const std::vector<TRhythm> kClosing4 = {
      {{0, 4}}, {{0, 1}, {1, 3}}, {{0, 3}}, {{0, 2}, {2, 2}}};
  static const std::vector<TRhythm> kOpening3 = {{{0, 1}, {1, 1}, {2, 1}},
                                                 {{0, 2}, {2, 1}},
                                                 {{0, 1.5}, {1.5, 0.5}, {2, 1}},
                                                 {{0, 0.5}, {0.5, 0.5}, {1, 2}}};
  static const std::vector<TRhythm> kClosing3 = {{{0, 3}}, {{0, 1}, {1, 2}}, {{0, 2}}};
  if (beatsPerBar == 3) return closing ? kClosing3 : kOpening3;
  return closing ? kClosing4 : kOpening4;
}

struct TMelodyNote {
  double Beat, Beats;  // from the start of the chord cycle
  int Degree;          // scale degree: 0 the tonic, 5 the octave above
  double Gain;
};

int StepOf(const TPiece& piece, int degree) {
  const int octave = degree >= 0 ? degree / 5 : -((4 - degree) / 5);
  return 12 * octave + piece.Scale[static_cast<std::size_t>(degree - 5 * octave)];
}

bool InChord(const TPiece& piece, const TChord& chord, int degree) {
  const auto sameClass = [&](int step) {
    return ((step - StepOf(piece, degree)) % 12 + 12) % 12 == 0;
  };
  return sameClass(chord.Bass) || std::any_of(chord.Tones.begin(), chord.Tones.end(), sameClass);
}

// The chord tone of the scale nearest to `degree`, for the notes that open a bar.
int NearestChordDegree(const TPiece& piece, const TChord& chord, int degree) {
  for (int offset : {0, -1, 1, -2, 2})
    if (InChord(piece, chord, degree + offset)) return degree + offset;
  return degree;
}

// A random walk over the scale, mostly by steps, kept between the sixth below and the octave and
// a third above the tonic, opening each bar on a chord tone and ending the cycle on the tonic.
std::vector<TMelodyNote> ComposeMelody(const TPiece& piece, TNoise& noise) {
  constexpr int kSteps[] = {-2, -1, -1, -1, 0, 1, 1, 1, 2, 3, -3};
  constexpr int kLowest = -2, kHighest = 7;
  std::vector<TMelodyNote> melody;
  int degree = 2;
  const int bars = static_cast<int>(piece.Chords.size()) * kBarsPerChord;
  for (int bar = 0; bar < bars; ++bar) {
    const TChord& chord = piece.Chords[static_cast<std::size_t>(bar / kBarsPerChord)];
    const std::vector<TRhythm>& choices = Rhythms(piece.BeatsPerBar, bar % 2 == 1);
    const TRhythm& rhythm =
        choices[static_cast<std::size_t>(noise.Below(static_cast<int>(choices.size())))];
    for (const TBeatNote& note : rhythm) {
      int next = degree + kSteps[noise.Below(std::size(kSteps))];
      if (next < kLowest || next > kHighest) next = 2 * degree - next;
      degree = note.Beat == 0 ? NearestChordDegree(piece, chord, next) : next;
      const double gain = (note.Beat == 0 ? 1.0 : 0.8) * noise.Uniform(0.9, 1.0);
      melody.push_back({bar * piece.BeatsPerBar + note.Beat, note.Beats, degree, gain});
    }
  }
  melody.back().Degree = melody.back().Degree > 2 ? 5 : 0;
  return melody;
}

// The melody as played in cycle `cycle`: as composed, then with some notes moved by a step, then
// thinned out; the first and last note of the cycle stay.
std::vector<TMelodyNote> Variation(const std::vector<TMelodyNote>& theme, int cycle,
                                   TNoise& noise) {
  if (cycle == 0) return theme;
  std::vector<TMelodyNote> varied;
  for (std::size_t i = 0; i < theme.size(); ++i) {
    TMelodyNote note = theme[i];
    const bool kept = i == 0 || i + 1 == theme.size();
    if (!kept && cycle % 2 == 1 && noise.Uniform(0, 1) < 0.3)
      note.Degree += noise.Below(2) == 0 ? -1 : 1;
    if (!kept && cycle % 2 == 0 && noise.Uniform(0, 1) < 0.35) continue;
    varied.push_back(note);
  }
  return varied;
}

// Renders notes into the loop buffer, which holds the period and its tail.
class TArrangement {
 public:
  explicit TArrangement(const TPiece& piece)
      : FPiece(piece),
        FCycleBeats(static_cast<int>(piece.Chords.size()) * kBarsPerChord * piece.BeatsPerBar),
        FLoopFrames(static_cast<std::size_t>(FCycleBeats) *
                    static_cast<std::size_t>(piece.BeatFrames) *
                    static_cast<std::size_t>(piece.Cycles)),
        FMix(FLoopFrames + Frames(kTail)),
        FNoise(piece.Seed) {}

  // Two themes take turns, each played twice in a row: as composed or thinned out, then varied.
  TStereo Render() {
    const std::vector<TMelodyNote> themes[] = {ComposeMelody(FPiece, FNoise),
                                               ComposeMelody(FPiece, FNoise)};
    for (int cycle = 0; cycle < FPiece.Cycles; ++cycle) {
      AddHarmony(cycle);
      const std::vector<TMelodyNote>& theme = themes[(cycle / 2) % 2];
      for (const TMelodyNote& note : Variation(theme, cycle / 4 * 2 + cycle % 2, FNoise))
        AddLead(cycle, note);
      if (cycle > 0) AddArpeggios(cycle);
    }
    if (FPiece.Rain) AddRain();
    AddReverb(FMix, FPiece.Reverb);
    WrapInto(FMix, FLoopFrames);
    RotateLoop(FMix, QuietestSeam());
    ScaleToLevel(FMix, Rms(FMix), kLevel, kCeiling);
    return std::move(FMix);
  }

 private:
  double BeatSeconds() const { return static_cast<double>(FPiece.BeatFrames) / kSampleRate; }
  double BarBeats() const { return FPiece.BeatsPerBar; }
  double ChordBeats() const { return kBarsPerChord * BarBeats(); }

  std::size_t FrameAt(int cycle, double beat) const {
    return static_cast<std::size_t>(std::lround((cycle * FCycleBeats + beat) * FPiece.BeatFrames));
  }

  double Frequency(int step) const { return NoteFrequency(FPiece.Tonic + step); }

  // The bar start where the music is as loud just before as just after, so that the restart of
  // the loop is not heard as a fade and an attack.
  std::size_t QuietestSeam() const {
    const std::size_t bar =
        static_cast<std::size_t>(FPiece.BeatsPerBar) * static_cast<std::size_t>(FPiece.BeatFrames);
    const std::size_t edge = Frames(kLoopEdge);
    std::size_t best = 0;
    double smallest = 1e9;
    for (std::size_t at = 0; at < FLoopFrames; at += bar) {
      const double before = LoopWindowRms(FMix, at + FLoopFrames - edge, edge);
      const double after = LoopWindowRms(FMix, at, edge);
      const double step = std::abs(std::log(std::max(before, 1e-9) / std::max(after, 1e-9)));
      if (step < smallest) {
        smallest = step;
        best = at;
      }
    }
    return best;
  }

  // Pads cross-fade from chord to chord; the bass and a bell mark each change.
  void AddHarmony(int cycle) {
    for (std::size_t c = 0; c < FPiece.Chords.size(); ++c) {
      const TChord& chord = FPiece.Chords[c];
      const double start = static_cast<double>(c) * ChordBeats();
      const double length = ChordBeats() * BeatSeconds() + 1.2;
      for (std::size_t t = 0; t < chord.Tones.size(); ++t)
        FMix.Mix(Pad(Frequency(chord.Tones[t]), length, FPiece.PadCutoff, FNoise),
                 FrameAt(cycle, start), 0.1, t % 2 == 0 ? -0.5 : 0.5);
      for (int bar = 0; bar < kBarsPerChord; ++bar)
        FMix.Mix(Bass(Frequency(chord.Bass), BarBeats() * BeatSeconds() + 1.0),
                 FrameAt(cycle, start + bar * BarBeats()), bar == 0 ? 0.12 : 0.08, 0);
      FMix.Mix(Bell(Frequency(chord.Tones.back() + 12), 3.0, 0.4), FrameAt(cycle, start), 0.1, 0.4);
    }
  }

  void AddLead(int cycle, const TMelodyNote& note) {
    const double frequency = Frequency(StepOf(FPiece, note.Degree) + FPiece.LeadOctave);
    const double held = note.Beats * BeatSeconds();
    const std::size_t at = FrameAt(cycle, note.Beat) + Frames(FNoise.Uniform(0, 0.008));
    switch (FPiece.Lead) {
      case TVoice::Pluck:
        FMix.Mix(Pluck(frequency, held + 2.0, 0.45, 3.0, FNoise), at, 0.6 * note.Gain, 0.1);
        break;
      case TVoice::Bell:
        FMix.Mix(Bell(frequency, held + 2.0, 0.7), at, 0.17 * note.Gain, 0.1);
        break;
      case TVoice::Flute:
        FMix.Mix(Flute(frequency, held + 0.08, FNoise), at, 0.12 * note.Gain, 0.1);
        break;
    }
  }

  // Soft plucked chord tones, rising and falling in eighths an octave above the pad.
  void AddArpeggios(int cycle) {
    const int eighths = 2 * FCycleBeats;
    for (int e = 0; e < eighths; ++e) {
      const double beat = e / 2.0;
      const TChord& chord = FPiece.Chords[static_cast<std::size_t>(beat / ChordBeats())];
      const int position = e % (2 * FPiece.BeatsPerBar);
      const int tones = static_cast<int>(chord.Tones.size());
      const int turn = position % (2 * (tones - 1));
      const int index = turn < tones ? turn : 2 * (tones - 1) - turn;
      const std::size_t at = FrameAt(cycle, beat) + Frames(FNoise.Uniform(0, 0.006));
      FMix.Mix(Pluck(Frequency(chord.Tones[static_cast<std::size_t>(index)] + 12), 1.6, 0.3, 1.2,
                     FNoise),
               at, 0.22 * (e % 2 == 0 ? 1.0 : 0.75), e % 2 == 0 ? -0.4 : 0.4);
    }
  }

  // Showers of soft drops that come and go (never a steady hiss), and now and then a drop on a
  // bamboo tube tuned to the scale.
  void AddRain() {
    constexpr int kShowers = 4;  // a whole number per loop, so the rain flows across the loop point
    const TStrikeSound drop = {{{2400, 1.0, 0.003}}, 0.0006, 0.5, 0.0015, 1200};
    const TStrikeSound tube = {
        {{1.0, 1.0, 0.08}, {2.76, 0.3, 0.03}, {5.4, 0.1, 0.012}}, 0.001, 0.2, 0.002, 1500};
    const double seconds = static_cast<double>(FLoopFrames) / kSampleRate;
    TStereo rain(FMix.Size());
    // One draw per statement: the order of a call's arguments differs between compilers.
    for (double t = FNoise.Uniform(0, 0.03); t < seconds; t += FNoise.Uniform(0, 0.03)) {
      const double shower = 0.5 - 0.5 * std::cos(2 * kPi * kShowers * t / seconds);
      const double tuning = FNoise.Uniform(0.5, 1.5);
      const double gain = 0.05 * shower * shower * FNoise.Uniform(0.2, 1);
      const double pan = FNoise.Uniform(-0.9, 0.9);
      rain.Mix(StruckBody(drop, tuning, 0.02, FNoise), Frames(t), gain, pan);
    }
    LowPass(rain, 4500, 2);
    FMix.Mix(rain, 0, 1.0);
    for (double t = FNoise.Uniform(0.5, 2); t < seconds; t += FNoise.Uniform(1.0, 3.5)) {
      const int degree = 5 + FNoise.Below(5);
      const double pan = FNoise.Uniform(-0.7, 0.7);
      FMix.Mix(StruckBody(tube, Frequency(StepOf(FPiece, degree) + 12), 0.5, FNoise), Frames(t),
               0.06, pan);
    }
  }

  const TPiece& FPiece;
  const int FCycleBeats;
  const std::size_t FLoopFrames;
  TStereo FMix;
  TNoise FNoise;
};

}  // namespace

std::vector<std::string> PieceNames() {
  std::vector<std::string> names;
  for (const TPiece& piece : kPieces) names.emplace_back(piece.Name);
  return names;
}

TStereo RenderPiece(const std::string& name) { return TArrangement(PieceNamed(name)).Render(); }
