// Tests of the sound: effect sets with the fallback to "Default", effects off and no device, the
// music read from its buffer, pause and resume, and the release, on the recording backend.
#include "sound/effects_music.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/audio_recorder.h"
#include "platform/errors.h"
#include "platform/random.h"
#include "tests/support/sound_fixture.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Effect sets

struct SetCase {
  const char* Name;
  std::vector<std::string> TileSetOwn;  // suffixes for which the tile set "Jade" has a file
  std::vector<std::string> BoardOwn;    // the same for the board "Lagoon"
  std::set<std::string> FromTileSet;    // slots expected from Jade
  std::set<std::string> FromBoard;      // slots expected from Lagoon; all others from Default
};

// GoogleTest prints a parameter through this function, so a failure shows the case's name instead
// of its raw bytes.
void PrintTo(const SetCase& c, std::ostream* out) { *out << c.Name; }

// SoundTest is already a complete fixture, so the parameter is added through WithParamInterface;
// TestWithParam would bring in a second Test base.
class SoundEffectSetChoice : public SoundTest, public ::testing::WithParamInterface<SetCase> {};

TEST_P(SoundEffectSetChoice, EachSlotFromItsSetOrTheDefault) {
  const SetCase& c = GetParam();
  for (const std::string& s : c.TileSetOwn) WriteEffect("Jade", s);
  for (const std::string& s : c.BoardOwn) WriteEffect("Lagoon", s);
  // The files have to exist before this call, since loading decides slot by slot whether the set
  // has its own.
  StartWithEffects("Jade", "Lagoon");
  for (int slot = 1; slot <= kEffectSlots; ++slot) {
    // Slots count from 1, the suffixes from 0.
    const std::string& suffix = kSuffixes[static_cast<std::size_t>(slot - 1)];
    const std::string set = c.FromTileSet.count(suffix) ? "Jade"
                            : c.FromBoard.count(suffix) ? "Lagoon"
                                                        : "Default";
    SCOPED_TRACE(suffix);
    // Wav makes its bytes from the set and the suffix, so the slot's content tells which file it
    // came from.
    EXPECT_EQ(SlotBytes(slot), Wav(set + suffix));
    EXPECT_EQ(EffectIsDefault[static_cast<std::size_t>(slot)], set == "Default");
    // -1 means that the slot has no channel: loading alone plays nothing.
    EXPECT_EQ(EffectChannels[static_cast<std::size_t>(slot)], -1);
  }
}

// The tile set supplies Clack, Move and TBack, the board the other ten slots. In the second case
// Jade's Hint and Clock and Lagoon's Move are therefore passed over: Hint and Clock belong to the
// board, which has no such files here, so they come from Default, as Move does.
INSTANTIATE_TEST_SUITE_P(
    SoundSets, SoundEffectSetChoice,
    ::testing::Values(
        SetCase{
            "TileSetOwnsItsThree", {"Clack", "Move", "TBack"}, {}, {"Clack", "Move", "TBack"}, {}},
        // Each set supplies only its own slots, whatever files it has.
        SetCase{"FilesOfTheOtherKindIgnored",
                {"Clack", "Hint", "Clock"},
                {"Move", "Button", "Error"},
                {"Clack"},
                {"Button", "Error"}},
        SetCase{"BoardOwnsEverythingElse",
                {},
                {"Button", "Reshuffl", "Clock", "Lost", "Solved", "NewHi", "Speed", "SSpeed",
                 "Hint", "Error"},
                {},
                {"Button", "Reshuffl", "Clock", "Lost", "Solved", "NewHi", "Speed", "SSpeed",
                 "Hint", "Error"}},
        SetCase{"NothingOwn", {}, {}, {}, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------------------------------------
// Takes: further files of one effect, played at random in turn with the slot's own

class SoundTakes : public SoundTest {
 protected:
  // The content ends in the take's number, for example "DefaultClack2", so each take can be told
  // from the others and from the slot's own file.
  static void WriteTake(const std::string& set, const std::string& suffix, int take) {
    WriteFile(EffectFileName(set, EffectSlot(suffix), take),
              Wav(set + suffix + std::to_string(take)));
  }
  // The bytes of every sample the slot played in `plays` plays, each once.
  std::set<std::vector<std::uint8_t>> HeardAfter(int slot, int plays) {
    std::set<std::vector<std::uint8_t>> heard;
    for (int i = 0; i < plays; ++i) {
      PlayEffect(slot);
      for (TAudioHandle sample : Rec->SoundingSamples())
        heard.insert(Rec->Samples.at(sample).Bytes);
      // Stopped before the next round, so that the sounding samples are those of one play only.
      StopEffect(slot);
    }
    return heard;
  }
};

TEST_F(SoundTakes, EveryTakeIsHeardAndTheDrawComesFromTheProgramsGenerator) {
  WriteTake("Default", "Clack", 2);
  WriteTake("Default", "Clack", 3);
  StartWithEffects();
  // Slot 2 is "Clack". Its own file is not counted among the takes, so the files numbered 2 and 3
  // make two.
  ASSERT_EQ(EffectTakes[2].size(), 2u);
  // A fixed seed gives the same 40 draws on each run, so the result does not depend on luck.
  SetRandomSeed(12345);
  const std::set<std::vector<std::uint8_t>> heard = HeardAfter(2, 40);
  EXPECT_EQ(heard, (std::set<std::vector<std::uint8_t>>{Wav("DefaultClack"), Wav("DefaultClack2"),
                                                        Wav("DefaultClack3")}));
  // A slot without takes draws nothing, so it leaves the deals' numbers alone.
  const std::uint32_t before = RandomSeed();
  PlayEffect(1);
  EXPECT_EQ(RandomSeed(), before);
}

TEST_F(SoundTakes, TakesFollowTheSetWhoseFileTheSlotHolds) {
  WriteTake("Default", "Clack", 2);
  WriteTake("Jade", "Clack", 2);  // no "Jade_Clack" itself: the default set and its takes play
  WriteEffect("Jade", "Move");
  WriteTake("Jade", "Move", 2);
  WriteTake("Jade", "Move", 4);  // after a gap: not a take
  StartWithEffects("Jade");
  // Slot 2 holds the default file, so it draws from the default takes, and Jade's second take is
  // never heard.
  EXPECT_EQ(HeardAfter(2, 30),
            (std::set<std::vector<std::uint8_t>>{Wav("DefaultClack"), Wav("DefaultClack2")}));
  EXPECT_EQ(HeardAfter(3, 30),
            (std::set<std::vector<std::uint8_t>>{Wav("JadeMove"), Wav("JadeMove2")}));
  // A tile set without takes of its own drops the ones before.
  LoadEffectSet("Plain", "Plain");
  // Slot 3 is "Move", which had a take of Jade's until this load.
  EXPECT_TRUE(EffectTakes[3].empty());
  ReleaseSound();
  // Takes are samples of their own beside the slot's, so the release has to free them as well.
  EXPECT_EQ(Rec->HandlesLeftAtClose, 0u);
  EXPECT_TRUE(EffectTakes[2].empty());
}

TEST_F(SoundTest, SoundEffectSetOnlyTheClockLoops) {
  StartWithEffects();
  for (int slot = 1; slot <= kEffectSlots; ++slot) {
    // Looping is a property of the loaded sample, so it can be checked without playing anything.
    EXPECT_EQ(Rec->Samples.at(EffectSamples[static_cast<std::size_t>(slot)]).Loop,
              slot == kClockSlot)
        << slot;
  }
}

TEST_F(SoundTest, SoundEffectSetDefaultsAreNotLoadedAgainButOwnFilesAre) {
  WriteEffect("Jade", "Clack");
  StartWithEffects();
  // No takes are written here, so there is one load for each slot.
  ASSERT_EQ(Rec->SampleLoads, kEffectSlots);
  const auto before = EffectSamples;

  struct Step {
    const char* TileSet;
    const char* Board;
    // The slots that must hold a new sample after the step; their number is also the number of
    // loads expected.
    std::set<int> Reloaded;
  };
  // The steps build on one another: each is compared with what the step before left, so their
  // order matters.
  const std::vector<Step> steps = {
      {"Other", "Elsewhere", {}},  // neither has own files: the defaults stay
      {"Jade", "Elsewhere", {2}},  // its own "Clack" replaces the default
      {"Jade", "Elsewhere", {2}},  // an own effect is always loaded afresh
      {"Other", "Plain", {2}},     // back to the default "Clack"
      {"Other", "Plain", {}},
  };
  auto held = before;
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.TileSet) + "/" + step.Board);
    // The recorder counts loads over the whole test, so each step looks at the difference.
    const int loads = Rec->SampleLoads;
    LoadEffectSet(step.TileSet, step.Board);
    EXPECT_EQ(Rec->SampleLoads - loads, static_cast<int>(step.Reloaded.size()));
    for (int slot = 1; slot <= kEffectSlots; ++slot) {
      const auto s = static_cast<std::size_t>(slot);
      // A new handle shows a reload, an unchanged one that the slot was left alone.
      EXPECT_EQ(EffectSamples[s] != held[s], step.Reloaded.count(slot) == 1) << slot;
      held[s] = EffectSamples[s];
    }
  }
  EXPECT_EQ(SlotBytes(2), Wav("DefaultClack"));
  // Replaced samples were freed: only the thirteen in the slots remain.
  EXPECT_EQ(Rec->Samples.size(), static_cast<std::size_t>(kEffectSlots));
}

TEST_F(SoundTest, SoundEffectSetMissingDefaultNamesTheFile) {
  WriteDefaults();
  std::filesystem::remove(ResolveDataName("Sounds\\Default_Hint.Q7V"));
  StartSound();
  try {
    LoadEffectSet("Plain", "Plain");
    FAIL() << "a missing default effect must fail";
  } catch (const EFileOpenError& e) {
    EXPECT_NE(std::string(e.what()).find("Default_Hint.Q7V"), std::string::npos) << e.what();
  }
  // Slot 12 is "Hint". It stays empty and is not marked as a default, or the next load would take
  // it for one already in place and skip it.
  EXPECT_EQ(EffectSamples[12], 0);
  EXPECT_FALSE(EffectIsDefault[12]);
  // The slots before it were loaded; the failed one is tried again on the next load.
  EXPECT_NE(EffectSamples[11], 0);
  WriteEffect("Default", "Hint");
  LoadEffectSet("Plain", "Plain");
  EXPECT_EQ(SlotBytes(12), Wav("DefaultHint"));
}

TEST_F(SoundTest, SoundEffectSetDamagedFilesGiveSilentSlots) {
  // An empty file, a header cut off after three bytes, and 13 bytes that do not begin like a WAV
  // file.
  const std::vector<std::vector<std::uint8_t>> damaged = {
      {}, {'R', 'I', 'F'}, {'M', 'Z', 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}};
  for (const auto& bytes : damaged) {
    SCOPED_TRACE(bytes.size());
    WriteFile("Sounds\\Jade_Clack.Q7V", bytes);
    StartWithEffects("Jade", "Plain");
    // Only a missing file falls back to the default set; a damaged one leaves its slot silent.
    EXPECT_EQ(EffectSamples[2], 0);
    EXPECT_FALSE(EffectIsDefault[2]);
    PlayEffect(2);
    EXPECT_EQ(EffectChannels[2], -1);
    // The damage stays with its own slot: the next one still plays.
    PlayEffect(3);
    EXPECT_TRUE(Sounding(3));
    // Closes the sound, so that the next damaged file meets a fresh start.
    ReleaseSound();
  }
}

// ---------------------------------------------------------------------------------------------
// Playing effects

struct SilenceCase {
  const char* Name;
  bool Device;
  TAudioOpen Open;
  bool SwitchEffectsOff;
};

void PrintTo(const SilenceCase& c, std::ostream* out) { *out << c.Name; }

class SoundSilence : public SoundTest, public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(SoundSilence, NothingPlays) {
  const SilenceCase& c = GetParam();
  // Both answers must be set before the start, which is when the device is asked for and opened.
  Rec->DeviceAvailable = c.Device;
  Rec->OpenResult = c.Open;
  StartWithEffectsAndMusic();
  // Switched off after loading, so the samples are there and must still not play.
  if (c.SwitchEffectsOff) EffectsOn = false;
  ConnectSoundHooks();
  for (int slot = 1; slot <= kEffectSlots; ++slot) PlayEffect(slot);
  PlayEffect("Clack");  // the rules' way, through the hooks
  // True asks for the ticking clock as well, which must stay silent like the other effects.
  ResumeSound(true);
  EXPECT_TRUE(Rec->SoundingSamples().empty());
  EXPECT_EQ(EffectChannels[kClockSlot], -1);
  // Sound that is not available loads nothing at all; effects switched off keep the music.
  EXPECT_EQ(Rec->PlayingStream != 0, c.SwitchEffectsOff);
  EXPECT_EQ(Rec->SampleLoads == 0, !SoundAvailable);
  // The case with effects switched off is the only one whose device opens, so its flag also gives
  // the expected availability.
  EXPECT_EQ(SoundAvailable, c.SwitchEffectsOff);
  EXPECT_EQ(MusicOn, SoundAvailable);
}

INSTANTIATE_TEST_SUITE_P(
    SoundCases, SoundSilence,
    ::testing::Values(SilenceCase{"NoDevice", false, TAudioOpen::Started, false},
                      SilenceCase{"InitFails", true, TAudioOpen::Failed, false},
                      SilenceCase{"LibraryOutdated", true, TAudioOpen::Outdated, false},
                      SilenceCase{"EffectsSwitchedOff", true, TAudioOpen::Started, true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SoundTest, SoundStartSettings) {
  StartSound();
  EXPECT_TRUE(SoundAvailable && EffectsOn && MusicOn);
  // 204 of 255 is four fifths of full volume.
  EXPECT_EQ(MusicVolume, 204);
  EXPECT_EQ(Rec->MixRate, 44100);
  EXPECT_EQ(Rec->Channels.size(), 16u);
}

TEST_F(SoundTest, SoundEffectEveryPlayIsANewInstance) {
  StartWithEffects();
  PlayEffect(2);
  // Kept because the next play overwrites the slot's channel.
  const TAudioChannel first = EffectChannels[2];
  PlayEffect(2);
  EXPECT_NE(EffectChannels[2], first);
  // The same sample appears twice: the second play does not cut off the first.
  EXPECT_EQ(Rec->SoundingSamples(),
            (std::vector<TAudioHandle>{EffectSamples[2], EffectSamples[2]}));
}

// ---------------------------------------------------------------------------------------------
// Loading beside the caller

// What the loading leaves, whichever call comes first after it: the same effects, music and
// setting as the loading calls themselves.
struct LoadingCase {
  const char* Name;
  // A plain function pointer is enough, since the lambdas below capture nothing.
  void (*FirstCall)(TSoundLoading&);
};

void PrintTo(const LoadingCase& c, std::ostream* out) { *out << c.Name; }

class SoundLoadingBeside : public SoundTest, public ::testing::WithParamInterface<LoadingCase> {};

TEST_P(SoundLoadingBeside, LeavesWhatTheCallsWouldAndEffectsWaitForIt) {
  WriteDefaults();
  WriteEffect("Jade", "Clack");
  WriteFile("Music\\Autumn.ogg", OggLike("Autumn"));
  StartSound();
  std::string music = "Nocturne";  // missing: becomes Autumn
  {
    // The loading writes the piece it really opened back through this pointer, so the string must
    // outlive it. The surrounding block destroys the loading before the results are checked.
    TSoundLoading loading("Jade", "Plain", &music);
    GetParam().FirstCall(loading);
    EXPECT_TRUE(Sounding(2));
  }
  EXPECT_EQ(music, "Autumn");
  EXPECT_EQ(Rec->Streams.at(MusicStream).BytesAtOpen, OggLike("Autumn"));
  // One load for each slot: an effect asked for early waits for the loading and does not load its
  // file a second time.
  EXPECT_EQ(Rec->SampleLoads, kEffectSlots);
  for (int slot = 1; slot <= kEffectSlots; ++slot) {
    const std::string& suffix = kSuffixes[static_cast<std::size_t>(slot - 1)];
    EXPECT_EQ(SlotBytes(slot), Wav((slot == 2 ? "Jade" : "Default") + suffix)) << suffix;
  }
}

// The first case finishes the loading before it plays. The second plays at once, so PlayEffect
// itself has to wait until the slot is filled.
INSTANTIATE_TEST_SUITE_P(
    Loading, SoundLoadingBeside,
    ::testing::Values(LoadingCase{"Finished",
                                  [](TSoundLoading& loading) {
                                    loading.Finish();
                                    PlayEffect(2);
                                  }},
                      LoadingCase{"EffectAskedBeforeTheFinish",
                                  [](TSoundLoading&) { PlayEffect(2); }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SoundTest, SoundLoadingBesideWithoutMusicLeavesTheMusicAlone) {
  WriteDefaults();
  StartSound();
  // A null pointer asks for the effects alone; no stream is opened.
  TSoundLoading loading("Plain", "Plain", nullptr);
  loading.Finish();
  EXPECT_EQ(MusicStream, 0);
  EXPECT_TRUE(Rec->Streams.empty());
  EXPECT_NE(EffectSamples[1], 0);
}

TEST_F(SoundTest, SoundLoadingBesideNamesAnUnreadableFileAtTheFinish) {
  WriteDefaults();
  std::filesystem::remove(ResolveDataName("Sounds\\Default_Hint.Q7V"));
  StartSound();
  // Stands outside the try block: the missing file must not throw here but at Finish, where the
  // caller can catch it.
  TSoundLoading loading("Plain", "Plain", nullptr);
  try {
    loading.Finish();
    FAIL() << "a missing default effect must fail";
  } catch (const EFileOpenError& e) {
    EXPECT_NE(std::string(e.what()).find("Default_Hint.Q7V"), std::string::npos) << e.what();
  }
  // Told once: the sound goes on without the slot.
  EXPECT_EQ(EffectSamples[12], 0);
  // Playing must not throw the same error again.
  PlayEffect(1);
  EXPECT_TRUE(Sounding(1));
}

// ---------------------------------------------------------------------------------------------
// Music

TEST_F(SoundTest, SoundMusicReadFromItsBufferWhileOpen) {
  WriteFile("Music\\Rain.ogg", OggLike("Rain"));
  StartWithMusic();
  // The second round loads while the first stream is open, which tests the replacement.
  for (const std::string piece : {"Rain", "Autumn"}) {
    SCOPED_TRACE(piece);
    std::string name = piece;
    LoadMusic(name);
    EXPECT_EQ(name, piece);
    ASSERT_EQ(Rec->Streams.size(), 1u);  // the previous stream was closed
    const TAudioRecorder::TStream& stream = Rec->Streams.at(MusicStream);
    // The stream reads straight from MusicBuffer and has no copy of its own, so the buffer must be
    // neither changed nor freed while the stream is open.
    EXPECT_EQ(stream.Data, MusicBuffer.Bytes.data());
    EXPECT_EQ(stream.Size, MusicBuffer.Size());
    EXPECT_EQ(stream.BytesAtOpen, OggLike(piece));
    EXPECT_TRUE(stream.Loop);
    EXPECT_EQ(Rec->PlayingStream, 0);  // loading does not start it
    StartMusic();
    EXPECT_EQ(Rec->PlayingStream, MusicStream);
    EXPECT_TRUE(Rec->MusicLoop);
    // The buffer still holds the bytes seen at opening once the music plays.
    EXPECT_EQ(0, std::memcmp(stream.Data, stream.BytesAtOpen.data(), stream.Size));
  }
}

TEST_F(SoundTest, SoundMusicMissingPieceBecomesAutumn) {
  StartWithMusic();
  std::string name = "Nocturne";
  LoadMusic(name);
  // LoadMusic takes the name by reference and replaces it with that of the piece it loaded.
  EXPECT_EQ(name, "Autumn");
  EXPECT_EQ(Rec->Streams.at(MusicStream).BytesAtOpen, OggLike("Autumn"));
}

TEST_F(SoundTest, SoundMusicMissingAutumnNamesTheFile) {
  // No music file is written here, so the fallback piece is missing as well.
  StartSound();
  std::string name = "Nocturne";
  try {
    LoadMusic(name);
    FAIL() << "a missing fallback piece must fail";
  } catch (const EFileOpenError& e) {
    // The error names the fallback, the last file tried, not the "Nocturne" that was asked for.
    EXPECT_NE(std::string(e.what()).find("Autumn.ogg"), std::string::npos) << e.what();
  }
  EXPECT_EQ(MusicStream, 0);
}

TEST_F(SoundTest, SoundMusicDamagedPieceStaysSilent) {
  // The file exists but holds WAV data, which is no Ogg stream.
  WriteFile("Music\\Rain.ogg", Wav("not ogg"));
  StartWithMusic();
  StartMusic();
  std::string name = "Rain";
  LoadMusic(name);
  // The old stream is closed and nothing takes its place: Autumn stands in for a missing piece,
  // not for a damaged one.
  EXPECT_EQ(MusicStream, 0);
  EXPECT_TRUE(Rec->Streams.empty());
  // Starting without a stream must do nothing.
  StartMusic();
  EXPECT_EQ(Rec->PlayingStream, 0);
}

TEST_F(SoundTest, SoundMusicPlaysAtTheSetVolumeAndEffectsAtFull) {
  StartWithEffectsAndMusic();
  PlayEffect(2);
  // Both ends of the range and its middle; StartMusic applies the current volume on each call.
  for (const std::uint8_t volume : {std::uint8_t{0}, std::uint8_t{128}, std::uint8_t{255}}) {
    MusicVolume = volume;
    StartMusic();
    EXPECT_EQ(Rec->MusicVolume, volume);
    EXPECT_EQ(MusicChannel, Rec->MusicChannelNumber());
  }
  // The effect began before the volume changes and keeps its full level through them.
  EXPECT_EQ(Rec->Channels.at(static_cast<std::size_t>(EffectChannels[2])).Volume, 255);
}

// ---------------------------------------------------------------------------------------------
// Pause, resume, release

struct ResumeCase {
  const char* Name;
  bool Pause;
  // Handed to ResumeSound, which restarts the clock only when this is true.
  bool ClockWarningShown;
  bool ClockAfter;
};

void PrintTo(const ResumeCase& c, std::ostream* out) { *out << c.Name; }

class SoundResume : public SoundTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(SoundResume, MusicRestartsAndTheClockOnlyWhenDue) {
  const ResumeCase& c = GetParam();
  StartWithEffectsAndMusic();
  StartMusic();
  PlayEffect(kClockSlot);
  PlayEffect(2);
  // The case that skips the pause calls ResumeSound while the clock is still ticking.
  if (c.Pause) {
    PauseSound();
    EXPECT_TRUE(Rec->SoundingSamples().empty());
    EXPECT_EQ(Rec->PlayingStream, 0);
  }
  // Changed between pause and resume, so the resumed music must take the new volume and not the
  // one it started with.
  MusicVolume = 99;
  ResumeSound(c.ClockWarningShown);
  EXPECT_EQ(Rec->PlayingStream, MusicStream);
  EXPECT_EQ(Rec->MusicVolume, 99);
  const auto sounding = Rec->SoundingSamples();
  // Counts the instances, because EffectPlaying alone would not reveal a second clock started over
  // the first.
  EXPECT_EQ(std::count(sounding.begin(), sounding.end(), EffectSamples[kClockSlot]),
            c.ClockAfter ? 1 : 0);
  EXPECT_EQ(EffectPlaying(kClockSlot), c.ClockAfter);
}

INSTANTIATE_TEST_SUITE_P(SoundCases, SoundResume,
                         ::testing::Values(ResumeCase{"PausedInWarning", true, true, true},
                                           ResumeCase{"PausedAboveWarning", true, false, false},
                                           // A clock still sounding is not started a second time.
                                           ResumeCase{"StillTicking", false, true, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SoundTest, SoundPauseLeavesMusicAloneWhenMusicIsOff) {
  StartWithMusic();
  StartMusic();
  // Switched off while the stream plays: from here neither the pause nor the resume may touch it.
  MusicOn = false;
  PauseSound();
  EXPECT_EQ(Rec->PlayingStream, MusicStream);
  ResumeSound(false);
  EXPECT_EQ(Rec->PlayingStream, MusicStream);
}

// The end of the program goes on past a loading that failed beside it.
TEST_F(SoundTest, SoundStopMusicForEndStopsTheMusicPastAFailedLoading) {
  StartWithEffectsAndMusic();
  StartMusic();
  std::filesystem::remove(ResolveDataName("Sounds\\Default_Hint.Q7V"));
  TSoundLoading loading("Plain", "Plain", nullptr);
  StopMusicForEnd();
  EXPECT_EQ(Rec->PlayingStream, 0);
  // The music is stopped but its stream stays open; closing it is left to ReleaseSound.
  EXPECT_NE(MusicStream, 0);
}

TEST_F(SoundTest, SoundReleaseFreesEverything) {
  StartWithEffectsAndMusic();
  StartMusic();
  PlayEffect(kClockSlot);
  ReleaseSound();
  EXPECT_FALSE(Rec->IsOpen);
  // Counted as the device closes, so samples and streams must be freed before that.
  EXPECT_EQ(Rec->HandlesLeftAtClose, 0u);
  EXPECT_EQ(MusicStream, 0);
  // Capacity, not size: a vector that was merely cleared would keep its memory.
  EXPECT_EQ(MusicBuffer.Bytes.capacity(), 0u);
  for (int slot = 1; slot <= kEffectSlots; ++slot) {
    EXPECT_EQ(EffectSamples[static_cast<std::size_t>(slot)], 0) << slot;
    // The marks must go with the samples, or a later start would take the empty slots for defaults
    // already loaded.
    EXPECT_FALSE(EffectIsDefault[static_cast<std::size_t>(slot)]) << slot;
  }
}

}  // namespace
