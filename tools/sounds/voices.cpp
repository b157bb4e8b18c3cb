// Instrument voices: each renders one mono note from its parameters.
#include "tools/sounds/voices.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kNyquistGuard = 0.45 * kSampleRate;
constexpr double kEndFade = 0.03;  // every note ends on silence, however it was cut

double Time(std::size_t frame) { return static_cast<double>(frame) / kSampleRate; }

// Adds to what `out` already holds, so calls stack up partials. `envelope` is given seconds from
// the note's start.
void AddSine(std::vector<float>& out, double frequency, double amplitude, double phase,
             auto envelope) {
  // A partial this close to half the sample rate or beyond is left out; past that half it would
  // fold back as a false lower tone.
  if (frequency >= kNyquistGuard) return;
  const double step = 2 * kPi * frequency / kSampleRate;
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] += static_cast<float>(amplitude * std::sin(phase + step * static_cast<double>(i)) *
                                 envelope(Time(i)));
}

// The fade is measured back from the end of the buffer, so it works for any length a caller cuts
// the note to.
void EndOnSilence(std::vector<float>& out) {
  const double length = Time(out.size());
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] *= static_cast<float>(SmoothStep(length - Time(i), kEndFade));
}

// Correction of a naive saw at its jump, which keeps the partials above Nyquist small.
double PolyBlep(double phase, double step) {
  // Just after the jump the correction runs from -1 to 0. At phase 0 the naive saw is -1 too, so
  // subtracting gives 0, the middle of the jump. `phase` must lie in 0 to 1.
  if (phase < step) {
    const double t = phase / step;
    return t + t - t * t - 1;
  }
  // Just before the jump it runs from 0 up to 1, pulling the saw's top down towards the same
  // middle.
  if (phase > 1 - step) {
    const double t = (phase - 1) / step;
    return t * t + t + t + 1;
  }
  return 0;
}

}  // namespace

// Note 69 is 440 Hz and 12 notes double it, so 81 gives 880; fractional notes work too.
double NoteFrequency(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// `tuning` multiplies each mode's frequency, so a body can hold hertz with a tuning near 1, or
// ratios with the pitch in hertz as tuning: a 2.76 mode tuned to 400 sounds at 1104 Hz.
std::vector<float> StruckBody(const TStrikeSound& body, double tuning, double length,
                              TNoise& noise) {
  std::vector<float> out(Frames(length));
  for (const TMode& mode : body.Modes)
    AddSine(out, mode.Frequency * tuning, mode.Amplitude, 0,
            [&](double t) { return Strike(t, body.Attack, mode.Decay); });
  // The noise of the impact has half the body's attack time and a decay of its own. One filter
  // runs through the whole note because its state carries over from sample to sample.
  TBiquad corner = TBiquad::HighPass(body.NoiseCorner);
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] +=
        static_cast<float>(body.NoiseLevel * corner.Process(static_cast<float>(noise.White())) *
                           Strike(Time(i), body.Attack * 0.5, body.NoiseDecay));
  EndOnSilence(out);
  return out;
}

std::vector<float> Pluck(double frequency, double length, double brightness, double ring,
                         TNoise& noise) {
  // The loop delays by the line, the loop filter's kLoopBlend of a sample and the allpass's
  // fraction. A blend below one half damps the high harmonics less, so the string sings longer.
  constexpr double kLoopBlend = 0.3;
  // One trip round the loop must last one period. At 44100 frames a second, 440 Hz needs 100.227
  // samples; less the blend that is 99.927, so a line of 99 and an allpass fraction of 0.927.
  const double delay = kSampleRate / frequency - kLoopBlend;
  auto line = static_cast<std::size_t>(delay);
  double fraction = delay - static_cast<double>(line);
  // A tiny fraction would push the allpass coefficient close to 1, where it settles slowly.
  // Borrowing a sample from the line keeps the total: 100.05 becomes 99 and 1.05.
  if (fraction < 0.1) {
    --line;
    fraction += 1;
  }
  const double allpass = (1 - fraction) / (1 + fraction);
  // The loop filter already damps the fundamental a little; the loss makes up the rest of `ring`.
  const double w = 2 * kPi * frequency / kSampleRate;
  // Gain of the two-point average below at the fundamental.
  const double filterGain = std::sqrt(1 - 2 * kLoopBlend * (1 - kLoopBlend) * (1 - std::cos(w)));
  // A period passes the loop once, so the level falls 60 dB in ring * frequency trips: 3 s at 440
  // Hz is 1320 trips of about 0.9948 each. The cap keeps the loop gain below 1, as otherwise the
  // string could grow louder.
  const double loss = std::min(0.99999, std::pow(10.0, -3.0 / (ring * frequency)) / filterGain);

  std::vector<float> buffer(line);
  // Brightness 1 leaves the noise untouched; 0 moves just 0.12 of the way to each new value, which
  // dulls it.
  const double smoothing = 0.12 + 0.88 * brightness;
  double smoothed = 0, mean = 0;
  for (float& x : buffer) {
    smoothed += smoothing * (noise.White() - smoothed);
    x = static_cast<float>(smoothed);
    mean += smoothed;
  }
  float loudest = 0;
  for (float& x : buffer) {
    // The loop filter passes a constant offset undamped, so it would linger under the note; it is
    // removed before the peak is measured.
    x -= static_cast<float>(mean / static_cast<double>(line));
    loudest = std::max(loudest, std::abs(x));
  }
  // A dark pluck starts as loud as a bright one; brightness is colour, not level.
  for (float& x : buffer) x /= loudest;

  std::vector<float> out(Frames(length));
  double previous = 0, allpassIn = 0, allpassOut = 0;
  std::size_t index = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double delayed = buffer[index];
    const double averaged = (1 - kLoopBlend) * delayed + kLoopBlend * previous;
    previous = delayed;
    // Delays by the fraction of a sample without changing any partial's level, which plain
    // interpolation would do.
    allpassOut = allpass * (averaged - allpassOut) + allpassIn;
    allpassIn = averaged;
    // Overwrites the slot just read, so the new value returns after exactly `line` samples.
    buffer[index] = static_cast<float>(loss * allpassOut);
    index = (index + 1) % line;
    out[i] = static_cast<float>(delayed * SmoothStep(Time(i), 0.0015));
  }
  // Takes the scratch off the pluck's first periods, which hold the raw noise.
  Filter(out, TBiquad::LowPass(std::clamp(frequency * (4 + 12 * brightness), 1500.0, 9000.0)));
  EndOnSilence(out);
  return out;
}

std::vector<float> Bell(double frequency, double length, double brightness) {
  struct TPartial {
    double Ratio, Amplitude, DecayShare;
  };
  // Higher partials die away sooner, and brightness scales just the three that are not whole
  // multiples of the pitch.
  const TPartial partials[] = {{1.0, 1.0, 1.0},
                               {2.0, 0.30, 0.55},
                               {2.756, 0.40 * brightness, 0.38},
                               {5.404, 0.22 * brightness, 0.2},
                               {8.933, 0.10 * brightness, 0.11}};
  // Low bells ring longer: 523 Hz gives 1.5 s and 2092 Hz 0.75 s.
  const double decay = std::clamp(1.5 * std::sqrt(523.0 / frequency), 0.4, 3.0);
  std::vector<float> out(Frames(length));
  for (const TPartial& p : partials) {
    const auto envelope = [&](double t) { return Strike(t, 0.0015, decay * p.DecayShare); };
    // High partials are softened, so that high notes ring rather than whistle.
    const double amplitude = p.Amplitude / (1 + std::pow(frequency * p.Ratio / 8000.0, 2));
    AddSine(out, frequency * p.Ratio, amplitude, 0, envelope);
    // A faint neighbour a fraction of a hertz away makes the tone breathe.
    AddSine(out, frequency * p.Ratio + 0.7, 0.25 * amplitude, 0, envelope);
  }
  EndOnSilence(out);
  return out;
}

std::vector<float> Flute(double frequency, double length, TNoise& noise) {
  std::vector<float> out(Frames(length));
  TBiquad breath = TBiquad::BandPass(frequency * 2, 1.5);
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Time(i);
    // Sets in after 0.3 s and sways the pitch by at most 0.4 percent, under 2 Hz at 440.
    const double vibrato = 0.004 * SmoothStep(t - 0.3, 0.5) * std::sin(2 * kPi * 5.1 * t);
    // Phase is summed step by step because the pitch moves; computing it from `t` would distort
    // the vibrato. Dropping whole turns is harmless, as the overtones are whole multiples.
    phase += frequency * (1 + vibrato) / kSampleRate;
    phase -= std::floor(phase);
    const double tone = std::sin(2 * kPi * phase) + 0.2 * std::sin(4 * kPi * phase) +
                        0.05 * std::sin(6 * kPi * phase);
    // Breath noise is strongest at the onset and settles to a quarter: after 0.05 s the factor is
    // about 0.53.
    const double chiff = 0.25 + 0.75 * std::exp(-t / 0.05);
    const double air = breath.Process(static_cast<float>(noise.White())) * 0.5 * chiff;
    out[i] = static_cast<float>((tone + air) * Swell(t, 0.09, 0.2, length));
  }
  return out;
}

std::vector<float> Pad(double frequency, double length, double cutoff, TNoise& noise) {
  // Around 440 Hz the three saws sit near 438.2, 440 and 441.5 Hz and beat slowly; random starting
  // phases keep their jumps from lining up.
  constexpr double kDetuneCents[] = {-7, 0, 6};
  std::vector<float> out(Frames(length));
  for (double cents : kDetuneCents) {
    const double step = frequency * std::pow(2.0, cents / 1200.0) / kSampleRate;
    double phase = noise.Uniform(0, 1);
    for (float& x : out) {
      x += static_cast<float>((2 * phase - 1 - PolyBlep(phase, step)) / 3);
      phase += step;
      phase -= std::floor(phase);
    }
  }
  Filter(out, TBiquad::LowPass(cutoff, 0.6));
  Filter(out, TBiquad::LowPass(cutoff * 1.5, 0.6));
  // Short pads get shorter edges: 3 s leaves 1 s each for rise, middle and fall.
  const double edge = std::min(1.6, length / 3);
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] *= static_cast<float>(Swell(Time(i), edge, edge, length));
  return out;
}

std::vector<float> Bass(double frequency, double length) {
  std::vector<float> out(Frames(length));
  // The decay does not depend on `length`, which just sets where EndOnSilence cuts the note.
  const auto envelope = [&](double t) { return Strike(t, 0.02, 1.8); };
  AddSine(out, frequency, 1.0, 0, envelope);
  AddSine(out, frequency * 2, 0.25, 0, envelope);
  AddSine(out, frequency * 3, 0.07, 0, envelope);
  EndOnSilence(out);
  return out;
}

// `from` and `to` must both be positive, since the glide is geometric: from 500 to 2000 Hz it
// passes 1000 halfway.
std::vector<float> Swish(double from, double to, double length, TNoise& noise) {
  constexpr std::size_t kRetuneEvery = 16;
  std::vector<float> out(Frames(length));
  TBiquad band = TBiquad::BandPass(from, 1.4);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Time(i);
    if (i % kRetuneEvery == 0)
      band.Retune(TBiquad::BandPass(from * std::pow(to / from, t / length), 1.4));
    // Loudness peaks at 60 percent of the length, 0.3 s into a swish of 0.5 s.
    out[i] = static_cast<float>(band.Process(static_cast<float>(noise.White())) *
                                Swell(t, 0.6 * length, 0.4 * length, length));
  }
  return out;
}
