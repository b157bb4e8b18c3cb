// Signal building blocks of the sound generator: a stereo buffer, seeded noise, envelopes,
// filters, a stereo reverb and level measures, all at one sample rate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;

inline std::size_t Frames(double seconds) {
  return static_cast<std::size_t>(seconds * kSampleRate + 0.5);
}

// A stereo sound; a frame past the end is not written.
struct TStereo {
  std::vector<float> L, R;

  explicit TStereo(std::size_t frames = 0) : L(frames), R(frames) {}
  std::size_t Size() const { return L.size(); }
  void Resize(std::size_t frames);
  // Adds a mono voice starting at `frame`, placed by equal-power panning (-1 left, +1 right).
  void Mix(const std::vector<float>& voice, std::size_t frame, double gain, double pan);
  void Mix(const TStereo& other, std::size_t frame, double gain);
  void Scale(double gain);
};

// A reproducible noise source (splitmix64): the same seed gives the same sounds on every build.
class TNoise {
 public:
  explicit TNoise(std::uint64_t seed) : FState(seed) {}
  std::uint64_t Bits();
  double Uniform(double low, double high);  // in [low, high)
  double White() { return Uniform(-1.0, 1.0); }
  int Below(int count);  // 0 .. count - 1

 private:
  std::uint64_t FState;
};

// Raised-cosine rise from 0 to 1 over `length`.
double SmoothStep(double t, double length);
// A hit: raised-cosine attack, then exponential decay with time constant `decay`.
double Strike(double t, double attack, double decay);
// A held note: raised-cosine attack, flat, raised-cosine release ending at `length`.
double Swell(double t, double attack, double release, double length);

// RBJ biquad: low-pass, high-pass and band-pass (0 dB at the centre).
class TBiquad {
 public:
  static TBiquad LowPass(double frequency, double q = 0.7071);
  static TBiquad HighPass(double frequency, double q = 0.7071);
  static TBiquad BandPass(double frequency, double q);
  float Process(float x);
  // Takes another filter's response and keeps this one's state, for sweeps without clicks.
  void Retune(const TBiquad& shape);

 private:
  static TBiquad FromRbj(double b0, double b1, double b2, double a0, double a1, double a2);
  double FB0 = 1, FB1 = 0, FB2 = 0, FA1 = 0, FA2 = 0;
  double FX1 = 0, FX2 = 0, FY1 = 0, FY2 = 0;
};

void Filter(std::vector<float>& signal, TBiquad filter);
// Both channels through `stages` low-pass stages at `corner`, each falling by 12 dB an octave.
void LowPass(TStereo& sound, double corner, int stages);

struct TReverbSettings {
  double Feedback;  // 0.7 (small room) to 0.95 (hall)
  double Damping;   // 0 bright to 1 dark
  double Wet;       // level of the reverberation added to the dry sound
};

// Adds a stereo reverberation (parallel damped combs, then allpasses) of the sound to itself.
void AddReverb(TStereo& sound, const TReverbSettings& settings);

// Folds everything past `length` back onto the start, so a sound rendered with its tails becomes
// one period of a seamless loop.
void WrapInto(TStereo& sound, std::size_t length);

void FadeIn(TStereo& sound, double seconds);
void FadeOut(TStereo& sound, double seconds);
void Reverse(TStereo& sound);
// Turns a loop so that it starts at `frame`.
void RotateLoop(TStereo& sound, std::size_t frame);

float Peak(const TStereo& sound);
double Rms(const TStereo& sound);
// The RMS of `frames` frames from `first` of a loop, read across its end onto its start.
double LoopWindowRms(const TStereo& sound, std::size_t first, std::size_t frames);
// The loudest 100 ms: the RMS of the window (both channels) where it is largest.
double LoudestWindowRms(const TStereo& sound);

// Scales the sound so that `level` (a measure of it) becomes `target`, unless that would lift its
// peak above `ceiling`; then the peak sets the gain.
void ScaleToLevel(TStereo& sound, double level, double target, double ceiling);
