// Recipes of the sound effects and the sets that ship them.
#include "tools/sounds/effects.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <string_view>

#include "tools/sounds/voices.h"

namespace {

constexpr double kLead = 0.004;  // silence before the first sound: no file starts on a step
constexpr double kPartnerDelay = 0.0018;

// Two tiles touching: the struck tile, its partner a little higher, and a small rebound.
struct TTileMaterial {
  TStrikeSound Body;
  double Partner;  // tuning of the second tile against the first
  double Bounce;   // seconds from the touch to the rebound
  double BounceLevel;
};

// What a set's effects are made of.
struct TSoundStyle {
  TTileMaterial Tile;
  TStrikeSound Knock;  // the button
  double Tonic;        // MIDI note the tunes are built on
  double Brightness;   // of their bells
};

// Ceramic with a bone-like core: bright plate modes over a short woody body.
const TTileMaterial kBone = {{{{2350, 1.0, 0.016},
                               {3710, 0.7, 0.011},
                               {5280, 0.45, 0.007},
                               {7050, 0.25, 0.005},
                               {9400, 0.12, 0.003},
                               {820, 0.7, 0.035},
                               {1370, 0.5, 0.022}},
                              0.0007,
                              0.4,
                              0.0015,
                              2500},
                             1.09,
                             0.009,
                             0.22};

// Polished stone: lower, longer-ringing modes, a gritty contact and a quicker rebound.
const TTileMaterial kStone = {{{{1830, 1.0, 0.03},
                                {3020, 0.65, 0.022},
                                {4370, 0.5, 0.016},
                                {6180, 0.3, 0.01},
                                {8350, 0.15, 0.006},
                                {560, 0.5, 0.03}},
                               0.0005,
                               0.6,
                               0.0025,
                               1500},
                              1.13,
                              0.006,
                              0.3};

const TStrikeSound kSoftKnock = {
    {{1480, 1.0, 0.006}, {2620, 0.45, 0.004}, {4050, 0.18, 0.0025}, {640, 0.5, 0.01}},
    0.0006,
    0.25,
    0.001,
    2000};
const TStrikeSound kWoodKnock = {
    {{1100, 1.0, 0.008}, {1980, 0.4, 0.005}, {3200, 0.12, 0.003}, {480, 0.6, 0.012}},
    0.0009,
    0.15,
    0.001,
    1500};
// A small clock's escapement: a hard metallic tick over a faint wooden case.
const TStrikeSound kEscapement = {{{3150, 1.0, 0.006},
                                   {4720, 0.6, 0.004},
                                   {6950, 0.35, 0.0025},
                                   {1240, 0.45, 0.01},
                                   {430, 0.25, 0.02}},
                                  0.0001,
                                  0.5,
                                  0.0008,
                                  3000};

const TSoundStyle kDefaultStyle = {kBone, kSoftKnock, 72, 0.8};
const TSoundStyle kJadeStyle = {kStone, kSoftKnock, 72, 0.8};
// The teak board: a darker, woodier button and tunes a third lower on mellower bells.
const TSoundStyle kTeakStyle = {kBone, kWoodKnock, 69, 0.45};

constexpr TReverbSettings kSmallRoom = {0.72, 0.5, 0.12};
constexpr TReverbSettings kRoom = {0.8, 0.4, 0.22};
constexpr TReverbSettings kHall = {0.86, 0.35, 0.3};

std::size_t At(double time) { return Frames(kLead + time); }

void Finish(TStereo& sound, const TReverbSettings& reverb, double fadeOut) {
  AddReverb(sound, reverb);
  FadeIn(sound, 0.002);
  FadeOut(sound, fadeOut);
}

void AddClack(TStereo& out, const TTileMaterial& tile, double time, double tuning, double gain,
              double pan, TNoise& noise) {
  const std::vector<float> struck = StruckBody(tile.Body, tuning, 0.15, noise);
  out.Mix(struck, At(time), gain, pan);
  // The partner answers a moment later: two touches, not one louder one.
  out.Mix(StruckBody(tile.Body, tuning * tile.Partner, 0.15, noise), At(time + kPartnerDelay),
          0.8 * gain, pan);
  out.Mix(struck, At(time + tile.Bounce), tile.BounceLevel * gain, pan);
}

struct TNote {
  double Time, Step, Length, Gain;  // Step in semitones above the style's tonic
};

// Bells doubled an octave lower by a soft pluck, spread from left to right in playing order.
void AddTune(TStereo& out, const TSoundStyle& style, std::initializer_list<TNote> notes,
             double pluck, TNoise& noise) {
  const double count = static_cast<double>(notes.size());
  double index = 0;
  for (const TNote& note : notes) {
    const double pan = count > 1 ? -0.35 + 0.7 * index / (count - 1) : 0;
    const double frequency = NoteFrequency(style.Tonic + note.Step);
    out.Mix(Bell(frequency, note.Length, style.Brightness), At(note.Time), note.Gain, pan);
    if (pluck > 0)
      out.Mix(Pluck(frequency / 2, note.Length, 0.5, 1.2, noise), At(note.Time), pluck * note.Gain,
              pan);
    ++index;
  }
}

TStereo Button(const TSoundStyle& style, TNoise& noise) {
  TStereo out(Frames(0.12));
  out.Mix(StruckBody(style.Knock, 1.0, 0.06, noise), At(0), 1.0, 0);
  // The key coming back up.
  out.Mix(StruckBody(style.Knock, 1.12, 0.05, noise), At(0.035), 0.3, 0);
  Finish(out, kSmallRoom, 0.03);
  return out;
}

TStereo Clack(const TSoundStyle& style, TNoise& noise) {
  TStereo out(Frames(0.22));
  AddClack(out, style.Tile, 0, 1.0, 1.0, 0, noise);
  Finish(out, kSmallRoom, 0.05);
  return out;
}

// The pair is lifted with two soft touches and carried off on a rising breath.
TStereo Move(const TSoundStyle& style, TNoise& noise) {
  TStereo out(Frames(0.55));
  AddClack(out, style.Tile, 0, 1.0, 0.6, -0.2, noise);
  AddClack(out, style.Tile, 0.07, 1.06, 0.45, 0.2, noise);
  out.Mix(Swish(700, 3800, 0.35, noise), At(0.02), 0.5, 0);
  out.Mix(Bell(NoteFrequency(style.Tonic + 24), 0.4, style.Brightness), At(0.09), 0.12, 0.1);
  Finish(out, kRoom, 0.1);
  return out;
}

// A clack and a falling swish with their echo, played backwards, rise into the tile being set
// down again: the move runs back in time.
TStereo TakeBack(const TSoundStyle& style, TNoise& noise) {
  constexpr double kRise = 0.4;
  TStereo rising(Frames(kRise));
  AddClack(rising, style.Tile, 0, 1.0, 0.7, 0, noise);
  rising.Mix(Swish(3200, 600, 0.3, noise), At(0), 0.6, 0);
  AddReverb(rising, {0.82, 0.35, 0.35});
  Reverse(rising);
  TStereo out(Frames(kRise + 0.15));
  out.Mix(rising, 0, 1.0);
  // On the instant where the reversed clack breaks off, so that it hides the break.
  AddClack(out, style.Tile, kRise - 2 * kLead, 1.0, 0.8, 0, noise);
  Finish(out, kSmallRoom, 0.05);
  return out;
}

// Tiles tumbling over each other: many small clacks, densest in the middle, over a low rumble.
TStereo Reshuffle(const TSoundStyle& style, TNoise& noise) {
  constexpr int kClacks = 48;
  TStereo out(Frames(1.25));
  for (int i = 0; i < kClacks; ++i) {
    // One draw per statement: the order of a call's arguments differs between compilers.
    const double time = 0.9 * (noise.Uniform(0, 1) + noise.Uniform(0, 1)) / 2;
    const double tuning = noise.Uniform(0.82, 1.25);
    const double gain = noise.Uniform(0.25, 0.8);
    const double pan = noise.Uniform(-0.6, 0.6);
    AddClack(out, style.Tile, time, tuning, gain, pan, noise);
  }
  out.Mix(Swish(400, 1200, 1.0, noise), At(0), 0.5, 0);
  Finish(out, kSmallRoom, 0.12);
  return out;
}

// Tick and tock at two a second; the echo of the last tock is wrapped onto the start, so the
// loop has no seam.
TStereo Clock(const TSoundStyle&, TNoise& noise) {
  constexpr double kPeriod = 0.5;
  constexpr int kTicks = 4;
  TStereo out(Frames(kPeriod * kTicks + 0.6));
  for (int k = 0; k < kTicks; ++k) {
    const bool tock = k % 2 == 1;
    out.Mix(StruckBody(kEscapement, tock ? 0.84 : 1.0, 0.1, noise), Frames(0.01 + k * kPeriod),
            tock ? 0.8 : 1.0, 0);
  }
  AddReverb(out, kSmallRoom);
  WrapInto(out, Frames(kPeriod * kTicks));
  return out;
}

TStereo Lost(const TSoundStyle& style, TNoise& noise) {
  TStereo out(Frames(2.4));
  for (double step : {-12.0, -9.0, -5.0})
    out.Mix(Pad(NoteFrequency(style.Tonic + step), 2.0, 900, noise), At(0.1), 0.12, 0);
  for (const TNote& note : {TNote{0, 7, 1.2, 1}, TNote{0.2, 3, 1.2, 0.9}, TNote{0.4, 0, 1.2, 0.85},
                            TNote{0.6, -2, 1.2, 0.8}, TNote{0.85, -5, 1.5, 0.9}})
    out.Mix(Pluck(NoteFrequency(style.Tonic + note.Step), note.Length, 0.35, 1.4, noise),
            At(note.Time), note.Gain, 0.15 * note.Step / 7);
  Finish(out, kHall, 0.4);
  return out;
}

TStereo Solved(const TSoundStyle& style, TNoise& noise) {
  TStereo out(Frames(2.0));
  AddTune(out, style,
          {{0, 0, 1.6, 0.8},
           {0.09, 4, 1.6, 0.8},
           {0.18, 7, 1.6, 0.85},
           {0.27, 12, 1.6, 0.9},
           {0.36, 16, 1.6, 1}},
          0.5, noise);
  Finish(out, kHall, 0.4);
  return out;
}

// A two-octave run, a held chord and a shower of high notes.
TStereo NewRecord(const TSoundStyle& style, TNoise& noise) {
  constexpr double kSparkle[] = {24, 26, 28, 31, 33, 36};
  TStereo out(Frames(3.2));
  AddTune(out, style,
          {{0, 0, 0.8, 0.7},
           {0.08, 4, 0.8, 0.7},
           {0.16, 7, 0.8, 0.75},
           {0.24, 12, 0.8, 0.75},
           {0.32, 16, 0.8, 0.8},
           {0.4, 19, 0.8, 0.8},
           {0.48, 24, 0.8, 0.85}},
          0.4, noise);
  AddTune(out, style,
          {{0.64, 12, 2.4, 0.6}, {0.64, 16, 2.4, 0.5}, {0.64, 19, 2.4, 0.5}, {0.64, 24, 2.4, 0.6}},
          0.4, noise);
  for (double step : {0.0, 7.0, 12.0, 16.0})
    out.Mix(Pad(NoteFrequency(style.Tonic + step - 12), 2.4, 1400, noise), At(0.6), 0.1, 0);
  for (int i = 0; i < 10; ++i) {
    const double step = kSparkle[noise.Below(6)];
    const double pan = noise.Uniform(-0.7, 0.7);
    out.Mix(Bell(NoteFrequency(style.Tonic + step), 0.8, style.Brightness), At(0.75 + 0.13 * i),
            0.25 * (1 - i / 12.0), pan);
  }
  Finish(out, kHall, 0.5);
  return out;
}

TStereo Speed(const TSoundStyle& style, TNoise& noise) {
  TStereo out(Frames(0.65));
  AddTune(out, style, {{0, 12, 0.5, 0.8}, {0.06, 16, 0.5, 0.9}, {0.12, 19, 0.5, 1}}, 0, noise);
  out.Mix(Swish(900, 4500, 0.3, noise), At(0), 0.5, 0);
  Finish(out, kRoom, 0.15);
  return out;
}

TStereo SuperSpeed(const TSoundStyle& style, TNoise& noise) {
  TStereo out(Frames(1.0));
  AddTune(out, style,
          {{0, 12, 0.6, 0.7},
           {0.05, 16, 0.6, 0.75},
           {0.1, 19, 0.6, 0.8},
           {0.15, 24, 0.6, 0.85},
           {0.2, 28, 0.6, 0.9},
           {0.3, 31, 0.6, 0.8}},
          0, noise);
  out.Mix(Swish(700, 6000, 0.45, noise), At(0), 0.5, 0);
  Finish(out, kRoom, 0.2);
  return out;
}

TStereo Hint(const TSoundStyle& style, TNoise& noise) {
  TStereo out(Frames(1.6));
  AddTune(out, style, {{0, 19, 1.4, 1}, {0.12, 24, 1.4, 0.8}}, 0, noise);
  Finish(out, kHall, 0.3);
  return out;
}

// Two soft, round notes falling by a third, as one hums "uh-uh": not like that.
TStereo Error(const TSoundStyle& style, TNoise&) {
  TStereo out(Frames(0.4));
  out.Mix(Bass(NoteFrequency(style.Tonic - 10), 0.13), At(0), 1.0, 0);
  out.Mix(Bass(NoteFrequency(style.Tonic - 14), 0.18), At(0.14), 0.9, 0);
  Finish(out, kSmallRoom, 0.05);
  return out;
}

using TRecipe = TStereo (*)(const TSoundStyle&, TNoise&);

// How loud an effect is played, by how often the player hears it: what sounds on every click is
// soft and dark, the rewards stand out. Levels are of the loudest 100 ms; a peak above the ceiling
// lowers the whole effect.
struct TLoudness {
  double Level, Ceiling;  // linear
  double Corner;          // Hz of the darkening low-pass, 0 for none
};

constexpr TLoudness kEveryClick = {0.025, 0.16, 5500};  // -32 dBFS, peaks at most -16 dBFS
constexpr TLoudness kRefusal = {0.01, 0.05, 3000};      // -40 dBFS: below the clack it answers
constexpr TLoudness kNow = {0.06, 0.3, 7000};           // -24.4 dBFS: undo, reshuffle, warnings
constexpr TLoudness kReward = {0.14, 0.6, 0};           // -17 dBFS

struct TEffectRecipe {
  std::string_view Suffix;
  TRecipe Render;
  const TLoudness& Loudness;
  int Takes;  // variations of the sound; the first is the file the game always finds
};

constexpr TEffectRecipe kRecipes[] = {
    {"Button", Button, kEveryClick, 1}, {"Clack", Clack, kEveryClick, 4},
    {"Move", Move, kEveryClick, 3},     {"Reshuffl", Reshuffle, kNow, 1},
    {"Clock", Clock, kNow, 1},          {"Lost", Lost, kNow, 1},
    {"Solved", Solved, kReward, 1},     {"NewHi", NewRecord, kReward, 1},
    {"Speed", Speed, kNow, 1},          {"SSpeed", SuperSpeed, kNow, 1},
    {"TBack", TakeBack, kNow, 1},       {"Hint", Hint, kReward, 1},
    {"Error", Error, kRefusal, 1}};

struct TEffectSet {
  std::string_view Name;
  const TSoundStyle& Style;
  std::vector<std::string_view> Suffixes;
};

std::vector<std::string_view> AllSuffixes() {
  std::vector<std::string_view> suffixes;
  for (const TEffectRecipe& recipe : kRecipes) suffixes.push_back(recipe.Suffix);
  return suffixes;
}

const TEffectRecipe& RecipeOf(std::string_view suffix) {
  for (const TEffectRecipe& recipe : kRecipes)
    if (recipe.Suffix == suffix) return recipe;
  throw std::logic_error("no recipe for the effect " + std::string(suffix));
}

// FNV-1a of the file name: every effect has its own noise, independent of the others' order.
std::uint64_t SeedOf(std::string_view name) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
  return hash;
}

// A second take is the same recipe struck a little differently: another tuning of the tiles,
// another partner and rebound.
TSoundStyle Take(const TSoundStyle& style, int take, TNoise& noise) {
  TSoundStyle varied = style;
  if (take == 1) return varied;
  const double tuning = noise.Uniform(0.93, 1.07);
  for (TMode& mode : varied.Tile.Body.Modes) mode.Frequency *= tuning;
  varied.Tile.Partner *= noise.Uniform(0.97, 1.03);
  varied.Tile.Bounce *= noise.Uniform(0.8, 1.25);
  varied.Tile.BounceLevel *= noise.Uniform(0.8, 1.1);
  return varied;
}

TStereo RenderTake(const TEffectRecipe& recipe, const TSoundStyle& style, int take,
                   const std::string& name) {
  TNoise noise(SeedOf(name));
  TStereo sound = recipe.Render(Take(style, take, noise), noise);
  // Three stages: nothing of a click is left to hear an octave above the corner.
  if (recipe.Loudness.Corner > 0) LowPass(sound, recipe.Loudness.Corner, 3);
  ScaleToLevel(sound, LoudestWindowRms(sound), recipe.Loudness.Level, recipe.Loudness.Ceiling);
  return sound;
}

// The first take is the described file; the others add their number to its name.
std::string TakeFileName(std::string_view setAndSuffix, int take) {
  return std::string(setAndSuffix) + (take == 1 ? "" : std::to_string(take));
}

}  // namespace

std::vector<TEffectFile> RenderEffects() {
  const TEffectSet sets[] = {{"Default", kDefaultStyle, AllSuffixes()},
                             {"Jade", kJadeStyle, {"Clack", "Move", "TBack"}},
                             {"Teak", kTeakStyle, {"Button", "Hint", "Solved"}}};
  std::vector<TEffectFile> files;
  for (const TEffectSet& set : sets)
    for (std::string_view suffix : set.Suffixes) {
      const TEffectRecipe& recipe = RecipeOf(suffix);
      for (int take = 1; take <= recipe.Takes; ++take) {
        const std::string name =
            TakeFileName(std::string(set.Name) + "_" + std::string(suffix), take);
        files.push_back({name, RenderTake(recipe, set.Style, take, name)});
      }
    }
  return files;
}
