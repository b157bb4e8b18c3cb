// The effect table, the music and the sound's life with the game, over the u_Q7Sound wrapper.
#include "sound/effects_music.h"

#include <future>
#include <optional>
#include <utility>

#include "datafiles/u_Encrypt.h"
#include "platform/checked.h"
#include "platform/data_folder.h"
#include "platform/errors.h"
#include "platform/random.h"
#include "sound/u_Q7Sound.h"

// The loading thread writes the effect arrays, MusicStream and MusicBuffer without a lock. The
// functions declared in the header therefore call FinishLoading before they touch them, and code
// that uses these values directly must come after that wait too.
bool SoundAvailable = false;
bool EffectsOn = false;
bool MusicOn = false;
std::uint8_t MusicVolume = kDefaultMusicVolume;
std::array<TAudioHandle, kEffectSlots + 1> EffectSamples{};
// Filled with -1 because 0 is a valid channel: with zeros, StopEffect on a slot that has never
// played would stop whatever sounds on channel 0.
std::array<TAudioChannel, kEffectSlots + 1> EffectChannels = [] {
  std::array<TAudioChannel, kEffectSlots + 1> none{};
  none.fill(-1);
  return none;
}();
std::array<std::vector<TAudioHandle>, kEffectSlots + 1> EffectTakes{};
std::array<bool, kEffectSlots + 1> EffectIsDefault{};
TAudioHandle MusicStream = 0;
TAudioChannel MusicChannel = -1;
TMemoryStream MusicBuffer;

namespace {

// The rate of every shipped file; SDL_mixer may open a device that cannot take it at the
// device's own rate and resample.
constexpr int kMixRate = 44100;
// Counts the slot's own sample, so a slot gets at most eight further takes, numbered 2 to 9.
constexpr int kMostTakes = 9;
constexpr int kChannels = 16;
constexpr std::string_view kDefaultSet = "Default";
constexpr std::string_view kFallbackMusic = "Autumn";

struct TEffectKind {
  std::string_view Suffix;
  bool FromTileSet;  // else from the board
};

// The position is the slot number, so the order must stay: "Clock" has to be entry 5 to match
// kClockSlot. The empty entry 0 lets a slot index the table directly.
constexpr std::array<TEffectKind, kEffectSlots + 1> kEffects = {{
    {},
    {"Button", false},
    {"Clack", true},
    {"Move", true},
    {"Reshuffl", false},
    {"Clock", false},
    {"Lost", false},
    {"Solved", false},
    {"NewHi", false},
    {"Speed", false},
    {"SSpeed", false},
    {"TBack", true},
    {"Hint", false},
    {"Error", false},
}};

std::size_t Slot(int slot) {
  return CheckedRange<std::size_t>(slot, 1, kEffectSlots, "sound effect slot");
}

std::string MusicFileName(std::string_view name) { return "Music\\" + std::string(name) + ".ogg"; }

// Zeroing the handles makes a second call harmless, since FreeSample ignores 0. Clearing
// EffectIsDefault makes the next fallback load the default files again.
void EmptySlot(std::size_t s) {
  FreeSample(EffectSamples[s]);
  for (TAudioHandle take : EffectTakes[s]) FreeSample(take);
  EffectSamples[s] = 0;
  EffectTakes[s].clear();
  EffectChannels[s] = -1;
  EffectIsDefault[s] = false;
}

// The slot is emptied before the load, so that a file that cannot be read leaves no stale handle;
// a take that cannot be decoded is left out.
void ReplaceSample(int slot, std::string_view set, bool isDefault) {
  const std::size_t s = Slot(slot);
  EmptySlot(s);
  EffectSamples[s] = LoadSample(EffectFileName(set, slot), DataFileSeed);
  // The first missing number ends the search: with takes 2, 3 and 5 on disk, 2 and 3 are loaded
  // and 5 is not.
  for (int take = 2; take <= kMostTakes && DataFileExists(EffectFileName(set, slot, take));
       ++take) {
    const TAudioHandle sample = LoadSample(EffectFileName(set, slot, take), DataFileSeed);
    if (sample != 0) EffectTakes[s].push_back(sample);
  }
  // Set last, so that a load that throws leaves the flag false and a later fallback tries the
  // default set again.
  EffectIsDefault[s] = isDefault;
}

// A file of the slot's own set is loaded afresh on every call; only a slot that already holds the
// default is left as it is.
void LoadEffect(int slot, std::string_view tileSetName, std::string_view boardName) {
  const std::string_view own = kEffects[Slot(slot)].FromTileSet ? tileSetName : boardName;
  if (DataFileExists(EffectFileName(own, slot))) {
    ReplaceSample(slot, own, false);
  } else if (!EffectIsDefault[Slot(slot)]) {
    ReplaceSample(slot, kDefaultSet, true);
  }
}

// The loading TSoundLoading started, and the setting that takes its music's name.
std::future<std::string> Loading;
// Points at the caller's string, which must stay alive until the loading is finished.
std::string* LoadingMusicName = nullptr;

// Waits for the thread and stores the music's name on the calling thread. Loading.get() leaves the
// future invalid, so later calls return at once and an error reaches only the first caller: if
// StartMusic has thrown it, a following Finish is silent.
void FinishLoading(bool passOnError) {
  if (!Loading.valid()) return;
  std::string* musicName = std::exchange(LoadingMusicName, nullptr);
  try {
    std::string loaded = Loading.get();
    if (musicName) *musicName = std::move(loaded);
  } catch (...) {
    if (passOnError) throw;
  }
}

// Runs on the loading thread too, so neither this nor LoadMusicNow may call FinishLoading: the
// thread would wait for itself.
void LoadEffectsNow(std::string_view tileSetName, std::string_view boardName) {
  for (int s = 1; s <= kEffectSlots; ++s) LoadEffect(s, tileSetName, boardName);
  SetSampleLoop(EffectSamples[kClockSlot], true);
}

// The old stream is closed first because it reads from MusicBuffer, which the new music
// overwrites. The handle is zeroed before anything can throw, so that a failure leaves no closed
// stream behind.
void LoadMusicNow(std::string& musicName) {
  CloseStream(MusicStream);
  MusicStream = 0;
  if (!DataFileExists(MusicFileName(musicName))) musicName = kFallbackMusic;
  MusicStream = OpenMusicStream(MusicFileName(musicName), MusicBuffer, DataFileSeed);
  SetStreamLoop(MusicStream, true);
}

// With two further takes Random(3) decides: 0 is the slot's own sample, 1 and 2 are takes[0] and
// takes[1]. A slot without takes draws no random number.
TAudioHandle PickTake(std::size_t s) {
  const std::vector<TAudioHandle>& takes = EffectTakes[s];
  if (takes.empty()) return EffectSamples[s];
  const auto pick = static_cast<std::size_t>(Random(static_cast<std::int32_t>(takes.size() + 1)));
  return pick == 0 ? EffectSamples[s] : takes[pick - 1];
}

}  // namespace

int EffectSlot(std::string_view suffix) {
  for (int s = 1; s <= kEffectSlots; ++s) {
    if (kEffects[static_cast<std::size_t>(s)].Suffix == suffix) return s;
  }
  throw ERangeError("unknown sound effect \"" + std::string(suffix) + "\"");
}

// Set "Default", slot 2 and take 3 give "Sounds\Default_Clack3.Q7V"; take 1 has no number.
std::string EffectFileName(std::string_view set, int slot, int take) {
  const std::string number = take == 1 ? "" : std::to_string(take);
  return "Sounds\\" + std::string(set) + "_" + std::string(kEffects[Slot(slot)].Suffix) + number +
         ".Q7V";
}

// An earlier loading is finished first, and its error comes out here. Without sound no thread
// starts, and Finish then has nothing to wait for.
TSoundLoading::TSoundLoading(std::string_view tileSetName, std::string_view boardName,
                             std::string* musicName) {
  FinishLoading(true);
  if (!SoundAvailable) return;
  // The thread works on copies; the music's setting takes the name at the finish.
  std::optional<std::string> music;
  if (musicName) music = *musicName;
  Loading = std::async(std::launch::async, [tileSet = std::string(tileSetName),
                                            board = std::string(boardName), music]() mutable {
    // A destructor does the release, so it also runs on this thread when a load throws.
    struct TThreadEnd {
      ~TThreadEnd() { ReleaseSoundThreadState(); }
    } end;
    LoadEffectsNow(tileSet, board);
    if (music) LoadMusicNow(*music);
    return music.value_or(std::string());
  });
  LoadingMusicName = musicName;
}

TSoundLoading::~TSoundLoading() { FinishLoading(false); }

void TSoundLoading::Finish() { FinishLoading(true); }

// The volume returns to its default here, so a stored volume has to be applied after this call.
void StartSound() {
  FinishLoading(false);
  SoundAvailable = OutputDeviceAvailable();
  MusicChannel = -1;
  if (SoundAvailable && InitSound(kMixRate, kChannels) != SoundStarted) SoundAvailable = false;
  EffectsOn = SoundAvailable;
  MusicOn = SoundAvailable;
  MusicVolume = kDefaultMusicVolume;
}

void LoadEffectSet(std::string_view tileSetName, std::string_view boardName) {
  FinishLoading(true);
  if (SoundAvailable) LoadEffectsNow(tileSetName, boardName);
}

void LoadMusic(std::string& musicName) {
  FinishLoading(true);
  if (SoundAvailable) LoadMusicNow(musicName);
}

void StartMusic() {
  FinishLoading(true);
  if (!MusicOn || MusicStream == 0) return;
  MusicChannel = PlayStream(MusicStream);
  // The volume belongs to the channel, which is known only once the stream plays, so it is set
  // anew at each start.
  SetChannelVolume(MusicChannel, MusicVolume);
}

void PlayEffect(int slot) {
  FinishLoading(true);
  // Checked before the flags, so that a wrong slot number does not go unnoticed while effects are
  // off.
  const std::size_t s = Slot(slot);
  if (!EffectsOn || !SoundAvailable) return;
  // A sounding instance goes on; the slot remembers only the newest channel.
  EffectChannels[s] = PlaySample(PickTake(s));
}

void StopEffect(int slot) {
  FinishLoading(true);
  StopChannel(EffectChannels[Slot(slot)]);
}

bool EffectPlaying(int slot) {
  FinishLoading(true);
  return ChannelPlaying(EffectChannels[Slot(slot)]);
}

void PauseSound() {
  FinishLoading(true);
  if (EffectsOn) {
    for (int s = 1; s <= kEffectSlots; ++s) StopEffect(s);
  }
  if (MusicOn) StopStream(MusicStream);
}

void ResumeSound(bool clockWarningShown) {
  StartMusic();
  // A second looping warning would take over the slot's channel, and StopEffect could no longer
  // reach the first.
  if (EffectsOn && clockWarningShown && !EffectPlaying(kClockSlot)) PlayEffect(kClockSlot);
}

void StopMusicForEnd() {
  FinishLoading(false);
  StopStream(MusicStream);
}

// Samples and stream are given back while the backend is still open, and MusicBuffer is emptied
// last because the stream reads from it.
void ReleaseSound() {
  FinishLoading(false);
  for (std::size_t s = 1; s <= kEffectSlots; ++s) EmptySlot(s);
  CloseStream(MusicStream);
  MusicStream = 0;
  MusicChannel = -1;
  CloseSound();
  MusicBuffer = TMemoryStream{};
}

void ResetSoundState() {
  ReleaseSound();
  SoundAvailable = EffectsOn = MusicOn = false;
  MusicVolume = kDefaultMusicVolume;
}
