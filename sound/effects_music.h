// The game's sound above the wrapper: start-up, the thirteen effect slots with their sound sets
// and the fallback to "Default", the looping music read from a buffer that stays alive, pausing
// and resuming with the game, and the release at the end.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio.h"
#include "platform/memory_stream.h"

constexpr int kEffectSlots = 13;
constexpr int kClockSlot = 5;  // the looping time warning
constexpr std::uint8_t kDefaultMusicVolume = 204;

extern bool SoundAvailable;  // a device exists and the library started
extern bool EffectsOn;
extern bool MusicOn;
extern std::uint8_t MusicVolume;  // 0 to 255, 0 = no music

// Indexed by slot 1..13; entry 0 is unused.
extern std::array<TAudioHandle, kEffectSlots + 1> EffectSamples;
// Further takes of a slot's effect ("Sounds\<set>_<suffix>2.Q7V" and on), played in turn with
// the slot's own sample at random.
extern std::array<std::vector<TAudioHandle>, kEffectSlots + 1> EffectTakes;
extern std::array<TAudioChannel, kEffectSlots + 1> EffectChannels;
extern std::array<bool, kEffectSlots + 1> EffectIsDefault;

extern TAudioHandle MusicStream;
extern TAudioChannel MusicChannel;
extern TMemoryStream MusicBuffer;  // the unscrambled music that MusicStream reads

// The slot of an effect's file suffix ("Button" 1 ... "Error" 13); ERangeError for another name.
int EffectSlot(std::string_view suffix);
// "Sounds\<set>_<suffix>.Q7V"; from take 2 on, the take's number follows the suffix.
std::string EffectFileName(std::string_view set, int slot, int take = 1);

void StartSound();
// Only with SoundAvailable. Slots 2, 3 and 11 come from the tile set, the others from the board;
// a missing file falls back to the "Default" set, which is not loaded again if the slot holds it.
// The takes that follow the set's file without a gap come with it.
void LoadEffectSet(std::string_view tileSetName, std::string_view boardName);
// Only with SoundAvailable. Opens the looping music; a missing piece becomes "Autumn", and
// musicName (the setting itself) with it. The music does not start here.
void LoadMusic(std::string& musicName);
// LoadEffectSet, and with musicName LoadMusic, on a thread of their own while the caller goes on,
// so that the start's pictures load meanwhile. Every call of this header waits for them first;
// Finish waits and passes on their error, and the end of the object's life waits (an error then
// goes unreported: one is on its way already).
class TSoundLoading {
 public:
  TSoundLoading(std::string_view tileSetName, std::string_view boardName, std::string* musicName);
  ~TSoundLoading();
  TSoundLoading(const TSoundLoading&) = delete;
  TSoundLoading& operator=(const TSoundLoading&) = delete;
  void Finish();
};
// With MusicOn and an open stream: plays it from the start at MusicVolume.
void StartMusic();

// Nothing while effects are off or sound is unavailable. A slot with takes draws one of them from
// the program's random generator.
void PlayEffect(int slot);
void StopEffect(int slot);
bool EffectPlaying(int slot);

void PauseSound();
// Restarts the music; with clockWarningShown (a timed game whose time bar last showed 15 % or
// less) also the time warning, unless it still sounds.
void ResumeSound(bool clockWarningShown);
// The first step of the end of the program: the music stops, and its device closes meanwhile.
// A failed loading is not reported any more.
void StopMusicForEnd();
void ReleaseSound();
// Released, with the flags and the music volume at their start values.
void ResetSoundState();
