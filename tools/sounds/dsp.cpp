// Signal building blocks of the sound generator: buffers, noise, envelopes, filters, reverb.
#include "tools/sounds/dsp.h"

#include <algorithm>
#include <array>
#include <cmath>

// Implements sample-by-sample processing on float buffers: mixing voices into a stereo sound,
// shaping them with envelopes and filters, adding reverberation and setting the final level.
// Voices are added onto what a buffer already holds, and the later steps rewrite that buffer in
// place, so their order is audible. Filters and reverb delay lines carry state from one sample to
// the next and must be fed in time order. Both channels are expected to have the same length,
// because the left one's size bounds the loops over both.
void TStereo::Resize(std::size_t frames) {
  L.resize(frames);
  R.resize(frames);
}

// Pan maps to an angle from 0 to a quarter turn, and cosine and sine keep the summed power
// constant across it. The factor sqrt(2) makes the centre neutral: pan 0 gives cos(45°) * sqrt(2)
// = 1 on each side, while pan -1 gives about 1.414 on the left and 0 on the right.
void TStereo::Mix(const std::vector<float>& voice, std::size_t frame, double gain, double pan) {
  const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
  const auto left = static_cast<float>(gain * std::cos(angle) * std::sqrt(2.0));
  const auto right = static_cast<float>(gain * std::sin(angle) * std::sqrt(2.0));
  // A voice running past the end is cut there, and one that starts past the end adds nothing,
  // since the loop begins at or after `end`.
  const std::size_t end = std::min(Size(), frame + voice.size());
  for (std::size_t i = frame; i < end; ++i) {
    L[i] += left * voice[i - frame];
    R[i] += right * voice[i - frame];
  }
}

void TStereo::Mix(const TStereo& other, std::size_t frame, double gain) {
  const std::size_t end = std::min(Size(), frame + other.Size());
  for (std::size_t i = frame; i < end; ++i) {
    L[i] += static_cast<float>(gain * other.L[i - frame]);
    R[i] += static_cast<float>(gain * other.R[i - frame]);
  }
}

void TStereo::Scale(double gain) {
  for (float& x : L) x = static_cast<float>(x * gain);
  for (float& x : R) x = static_cast<float>(x * gain);
}

// Steps the state by a constant, with unsigned wraparound, and scrambles a copy of it. Each call
// uses up one step, so adding or reordering draws changes all later values from the same seed.
std::uint64_t TNoise::Bits() {
  std::uint64_t z = (FState += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The shift keeps the top 53 bits, as many as a double holds exactly, and the divisor is 2^53, so
// the fraction stays below 1.
double TNoise::Uniform(double low, double high) {
  return low + (high - low) * static_cast<double>(Bits() >> 11) / 9007199254740992.0;
}

// count must be positive: 0 would divide by zero.
int TNoise::Below(int count) {
  return static_cast<int>(Bits() % static_cast<std::uint64_t>(count));
}

// The two early returns also cover a length of 0, so the division is not reached with it.
double SmoothStep(double t, double length) {
  if (t <= 0) return 0;
  if (t >= length) return 1;
  return 0.5 - 0.5 * std::cos(kPi * t / length);
}

// Both branches meet at 1 when t equals attack, so there is no step between them; one `decay`
// later the level is about 0.37.
double Strike(double t, double attack, double decay) {
  if (t < 0) return 0;
  return t < attack ? SmoothStep(t, attack) : std::exp(-(t - attack) / decay);
}

// If the attack and release overlap, their product stays below 1: with attack, release and length
// all 0.1, the peak at 0.05 is 0.5 * 0.5 = 0.25.
double Swell(double t, double attack, double release, double length) {
  return SmoothStep(t, attack) * SmoothStep(length - t, release);
}

// Dividing by a0 once here spares Process a division per sample.
TBiquad TBiquad::FromRbj(double b0, double b1, double b2, double a0, double a1, double a2) {
  TBiquad f;
  f.FB0 = b0 / a0;
  f.FB1 = b1 / a0;
  f.FB2 = b2 / a0;
  f.FA1 = a1 / a0;
  f.FA2 = a2 / a0;
  return f;
}

namespace {

struct TRbjTerms {
  double Cos, Alpha;
};

TRbjTerms Terms(double frequency, double q) {
  // The cap of 0.45 * 44100 = 19845 Hz stays under half the sample rate, where sin(w) would reach
  // 0 and then turn negative, and alpha with it.
  const double w = 2 * kPi * std::min(frequency, 0.45 * kSampleRate) / kSampleRate;
  return {std::cos(w), std::sin(w) / (2 * q)};
}

}  // namespace

TBiquad TBiquad::LowPass(double frequency, double q) {
  const auto [c, alpha] = Terms(frequency, q);
  return FromRbj((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

TBiquad TBiquad::HighPass(double frequency, double q) {
  const auto [c, alpha] = Terms(frequency, q);
  return FromRbj((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

TBiquad TBiquad::BandPass(double frequency, double q) {
  const auto [c, alpha] = Terms(frequency, q);
  return FromRbj(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

void TBiquad::Retune(const TBiquad& shape) {
  FB0 = shape.FB0;
  FB1 = shape.FB1;
  FB2 = shape.FB2;
  FA1 = shape.FA1;
  FA2 = shape.FA2;
}

// Computes the output from the last two inputs and outputs. The older values must be shifted
// before the newer ones are overwritten. The feedback keeps y as a double; only the returned
// sample is rounded to float.
float TBiquad::Process(float x) {
  const double y = FB0 * x + FB1 * FX1 + FB2 * FX2 - FA1 * FY1 - FA2 * FY2;
  FX2 = FX1;
  FX1 = x;
  FY2 = FY1;
  FY1 = y;
  return static_cast<float>(y);
}

void Filter(std::vector<float>& signal, TBiquad filter) {
  for (float& x : signal) x = filter.Process(x);
}

namespace {

// One damped feedback comb of the reverb.
class TComb {
 public:
  TComb(std::size_t length, double feedback, double damping)
      : FBuffer(length), FFeedback(feedback), FDamping(damping) {}
  // Returns what was stored one buffer length ago and feeds it back through a one-pole low-pass,
  // so high frequencies die away sooner. With feedback 0.8 and no damping, an impulse of 1 returns
  // as 1, 0.8, 0.64 and so on; a feedback of 1 or more would not decay.
  double Process(double input) {
    const double output = FBuffer[FIndex];
    FStore = output * (1 - FDamping) + FStore * FDamping;
    FBuffer[FIndex] = static_cast<float>(input + FStore * FFeedback);
    FIndex = (FIndex + 1) % FBuffer.size();
    return output;
  }

 private:
  std::vector<float> FBuffer;
  double FFeedback, FDamping, FStore = 0;
  std::size_t FIndex = 0;
};

class TAllpass {
 public:
  explicit TAllpass(std::size_t length) : FBuffer(length) {}
  // An impulse of 1 comes out as -1 at once, then as 1, 0.5, 0.25 at intervals of the buffer
  // length, which thickens the combs' echoes.
  double Process(double input) {
    const double delayed = FBuffer[FIndex];
    FBuffer[FIndex] = static_cast<float>(input + delayed * 0.5);
    FIndex = (FIndex + 1) % FBuffer.size();
    return delayed - input;
  }

 private:
  std::vector<float> FBuffer;
  std::size_t FIndex = 0;
};

// Delays in samples, about 25 to 37 ms. They differ so that the combs' echoes do not fall
// together.
constexpr std::array<std::size_t, 8> kCombLengths = {1116, 1188, 1277, 1356,
                                                     1422, 1491, 1557, 1617};
constexpr std::array<std::size_t, 4> kAllpassLengths = {556, 441, 341, 225};
// The right channel's delays are a little longer, which decorrelates the two sides.
constexpr std::size_t kStereoSpread = 23;
// Offsets the build-up in the combs: at feedback 0.8 each raises a steady input 5 times, the eight
// together 40 times, and 40 * 0.015 = 0.6.
constexpr double kReverbInputGain = 0.015;

// The reverberation of `input` heard on one side.
std::vector<float> ReverbChannel(const std::vector<float>& input, const TReverbSettings& settings,
                                 std::size_t spread) {
  // Built afresh for each call, so both channels start from silent delay lines and share no state.
  std::vector<TComb> combs;
  for (std::size_t length : kCombLengths)
    combs.emplace_back(length + spread, settings.Feedback, settings.Damping);
  std::vector<TAllpass> allpasses;
  for (std::size_t length : kAllpassLengths) allpasses.emplace_back(length + spread);
  // As long as the input, so a tail that outlasts the buffer is cut; the caller must leave room
  // for it.
  std::vector<float> output(input.size());
  for (std::size_t i = 0; i < input.size(); ++i) {
    double sum = 0;
    for (TComb& comb : combs) sum += comb.Process(input[i] * kReverbInputGain);
    for (TAllpass& allpass : allpasses) sum = allpass.Process(sum);
    output[i] = static_cast<float>(sum);
  }
  return output;
}

}  // namespace

void AddReverb(TStereo& sound, const TReverbSettings& settings) {
  // Both sides are computed from this mono copy before the sound is changed, so the left
  // reverberation does not leak into the right.
  std::vector<float> mid(sound.Size());
  for (std::size_t i = 0; i < mid.size(); ++i) mid[i] = 0.5f * (sound.L[i] + sound.R[i]);
  const std::vector<float> left = ReverbChannel(mid, settings, 0);
  const std::vector<float> right = ReverbChannel(mid, settings, kStereoSpread);
  const auto wet = static_cast<float>(settings.Wet);
  for (std::size_t i = 0; i < mid.size(); ++i) {
    sound.L[i] += wet * left[i];
    sound.R[i] += wet * right[i];
  }
}

void LowPass(TStereo& sound, double corner, int stages) {
  for (int stage = 0; stage < stages; ++stage) {
    // A new filter for each channel and stage starts from zero state. Each stage passes about
    // 0.707 of the level at the corner itself, so three leave about 0.35 there.
    Filter(sound.L, TBiquad::LowPass(corner));
    Filter(sound.R, TBiquad::LowPass(corner));
  }
}

// With length 100, frame 230 is added to frame 30. Reads stay at or past `length` and writes below
// it, so nothing is folded twice. A shorter sound is padded with silence. `length` must not be 0
// for a sound that has frames.
void WrapInto(TStereo& sound, std::size_t length) {
  for (std::size_t i = length; i < sound.Size(); ++i) {
    sound.L[i % length] += sound.L[i];
    sound.R[i % length] += sound.R[i];
  }
  sound.Resize(length);
}

namespace {

template <typename GainFn>
void ApplyGain(TStereo& sound, std::size_t first, std::size_t count, GainFn gain) {
  for (std::size_t k = 0; k < count && first + k < sound.Size(); ++k) {
    const auto g = static_cast<float>(gain(k));
    sound.L[first + k] *= g;
    sound.R[first + k] *= g;
  }
}

}  // namespace

void FadeIn(TStereo& sound, double seconds) {
  const std::size_t count = std::min(Frames(seconds), sound.Size());
  ApplyGain(sound, 0, count,
            [&](std::size_t k) { return SmoothStep(static_cast<double>(k), count); });
}

void FadeOut(TStereo& sound, double seconds) {
  const std::size_t count = std::min(Frames(seconds), sound.Size());
  // The last frame lands on exactly 0.
  ApplyGain(sound, sound.Size() - count, count, [&](std::size_t k) {
    // With 5 frames the gains run from SmoothStep(4, 4) = 1 through 0.5 in the middle to 0. A
    // single frame gets SmoothStep(0, 0), which is 0.
    return SmoothStep(static_cast<double>(count - 1 - k), count - 1);
  });
}

void Reverse(TStereo& sound) {
  std::reverse(sound.L.begin(), sound.L.end());
  std::reverse(sound.R.begin(), sound.R.end());
}

void RotateLoop(TStereo& sound, std::size_t frame) {
  // An iterator past the end would be invalid for std::rotate.
  if (frame >= sound.Size()) return;
  std::rotate(sound.L.begin(), sound.L.begin() + static_cast<std::ptrdiff_t>(frame), sound.L.end());
  std::rotate(sound.R.begin(), sound.R.begin() + static_cast<std::ptrdiff_t>(frame), sound.R.end());
}

float Peak(const TStereo& sound) {
  float peak = 0;
  for (std::size_t i = 0; i < sound.Size(); ++i)
    peak = std::max({peak, std::abs(sound.L[i]), std::abs(sound.R[i])});
  return peak;
}

double Rms(const TStereo& sound) {
  double sum = 0;
  for (std::size_t i = 0; i < sound.Size(); ++i)
    sum += double(sound.L[i]) * sound.L[i] + double(sound.R[i]) * sound.R[i];
  return sound.Size() == 0 ? 0 : std::sqrt(sum / (2.0 * static_cast<double>(sound.Size())));
}

double LoopWindowRms(const TStereo& sound, std::size_t first, std::size_t frames) {
  if (sound.Size() == 0 || frames == 0) return 0;
  double sum = 0;
  for (std::size_t k = 0; k < frames; ++k) {
    // With 100 frames, first 90 and a window of 20, this reads 90 to 99 and then 0 to 9.
    const std::size_t i = (first + k) % sound.Size();
    sum += double(sound.L[i]) * sound.L[i] + double(sound.R[i]) * sound.R[i];
  }
  return std::sqrt(sum / (2.0 * static_cast<double>(frames)));
}

// Slides the window with a running sum, adding the newest frame and dropping the oldest, so the
// cost does not grow with the window. A sound shorter than 100 ms is measured as one window.
double LoudestWindowRms(const TStereo& sound) {
  const std::size_t window = std::min(Frames(0.1), sound.Size());
  if (window == 0) return 0;
  double sum = 0, loudest = 0;
  const auto energy = [&](std::size_t i) {
    return double(sound.L[i]) * sound.L[i] + double(sound.R[i]) * sound.R[i];
  };
  for (std::size_t i = 0; i < sound.Size(); ++i) {
    sum += energy(i);
    if (i >= window) sum -= energy(i - window);
    // Only full windows count; before that the sum covers fewer frames than the divisor assumes.
    if (i + 1 >= window) loudest = std::max(loudest, sum);
  }
  return std::sqrt(std::max(loudest, 0.0) / (2.0 * window));
}

void ScaleToLevel(TStereo& sound, double level, double target, double ceiling) {
  const double peak = Peak(sound);
  // Silence has no gain that would reach the target, and the divisions below need both values
  // above 0.
  if (level <= 0 || peak <= 0) return;
  // With level 0.05, target 0.025, peak 0.4 and ceiling 0.16, the gains are 0.5 and 0.4; the
  // smaller wins and the level ends at 0.02.
  sound.Scale(std::min(target / level, ceiling / peak));
}
