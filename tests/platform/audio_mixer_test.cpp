// Tests of the audio backend over SDL2_mixer: its volume scale, and generated WAV files decoded
// through the mixer's dummy driver.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/audio.h"
#include "sound/effects_music.h"
#include "sound/u_Q7Sound.h"
#include "tests/support/sound_fixture.h"

namespace {

using namespace std::chrono_literals;

TEST(SoundMixerVolume, ScaleOf255OntoTheMixersScaleOf128) {
  const std::vector<std::pair<int, int>> cases = {{0, 0},    {1, 1},     {2, 1},     {127, 64},
                                                  {128, 64}, {204, 102}, {254, 127}, {255, 128}};
  for (const auto& [volume, mixer] : cases) {
    EXPECT_EQ(MixerVolume(static_cast<std::uint8_t>(volume)), mixer) << volume;
  }
}

// ---------------------------------------------------------------------------------------------
// The real mixer, headless

TEST_F(SoundTest, SoundMixerDecodesWithTheDummyDriver) {
  UseAudioBackend(MakeMixerBackend("dummy"));
  Rec = nullptr;
  WriteDefaults();
  WriteFile("Sounds\\Jade_Clack.Q7V",
            {'R', 'I', 'F', 'F', 9, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm'});
  // The mixer tells the format by its content: a WAV stands in for the Ogg piece here.
  WriteFile("Music\\Autumn.ogg", Wav("music", 22050));
  StartSound();
  if (!SoundAvailable) GTEST_SKIP() << "SDL's dummy audio driver could not be opened";
  LoadEffectSet("Jade", "Plain");
  EXPECT_EQ(EffectSamples[2], 0);  // the damaged own "Clack"
  for (int slot = 1; slot <= kEffectSlots; ++slot) {
    if (slot != 2) {
      EXPECT_NE(EffectSamples[static_cast<std::size_t>(slot)], 0) << slot;
    }
  }

  // A stopped channel that the next effect takes again no longer answers for the old one.
  PlayEffect(kClockSlot);
  const TAudioChannel first = EffectChannels[kClockSlot];
  EXPECT_TRUE(EffectPlaying(kClockSlot));
  StopEffect(kClockSlot);
  EXPECT_FALSE(EffectPlaying(kClockSlot));
  PlayEffect(kClockSlot);
  EXPECT_NE(EffectChannels[kClockSlot], first);
  StopChannel(first);
  EXPECT_FALSE(ChannelPlaying(first));
  EXPECT_TRUE(EffectPlaying(kClockSlot));

  std::string name = "Autumn";
  LoadMusic(name);
  ASSERT_NE(MusicStream, 0);
  StartMusic();
  EXPECT_TRUE(ChannelPlaying(MusicChannel));
  PauseSound();
  EXPECT_FALSE(ChannelPlaying(MusicChannel));
  EXPECT_FALSE(EffectPlaying(kClockSlot));
  ResumeSound(true);
  EXPECT_TRUE(ChannelPlaying(MusicChannel));
  EXPECT_TRUE(EffectPlaying(kClockSlot));
}

// SDL's audio threads now running in this process, by their names.
int AudioThreads() {
  int threads = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    if (std::getline(comm, name) && name.starts_with("SDLAudio")) ++threads;
  }
  return threads;
}

// Up to five seconds for the audio threads to end (the device closes after the quiet time, and
// a joined thread can still be listed for a moment), or
// for one to run (a new thread names itself soon after it starts).
bool AudioThreadsEnd() {
  for (int k = 0; k < 100 && AudioThreads() != 0; ++k) std::this_thread::sleep_for(50ms);
  return AudioThreads() == 0;
}
bool AudioThreadRuns() {
  for (int k = 0; k < 100 && AudioThreads() == 0; ++k) std::this_thread::sleep_for(50ms);
  return AudioThreads() != 0;
}

// The mixer on the dummy driver, closing its device after 20 quiet ms, with a music to play.
class QuickClosingMixerTest : public SoundTest {
 protected:
  void StartQuickClosingMixer() {
    UseAudioBackend(MakeMixerBackend("dummy", 20ms));
    Rec = nullptr;
    WriteDefaults();
    WriteFile("Music\\Autumn.ogg", Wav("music", 22050));
    StartSound();
  }
};

// A quiet game wakes no audio thread: once nothing sounds the device closes, and the next effect
// or the music opens it again.
TEST_F(QuickClosingMixerTest, SoundMixerClosesItsDeviceWhileNothingSounds) {
  StartQuickClosingMixer();
  if (!SoundAvailable) GTEST_SKIP() << "SDL's dummy audio driver could not be opened";
  LoadEffectSet("Jade", "Plain");
  std::string name = "Autumn";
  LoadMusic(name);
  EXPECT_TRUE(AudioThreadsEnd()) << "loaded, nothing sounds";

  // The dummy driver opens one device at a time: the music takes it while the mixer sleeps,
  // and gives it up to the mixer for the next effect, going on in the mixer's.
  StartMusic();
  EXPECT_TRUE(ChannelPlaying(MusicChannel));
  EXPECT_TRUE(AudioThreadRuns());
  PlayEffect(kClockSlot);  // it loops
  EXPECT_TRUE(EffectPlaying(kClockSlot));
  EXPECT_TRUE(ChannelPlaying(MusicChannel));
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(EffectPlaying(kClockSlot)) << "a sounding effect keeps the device";
  PauseSound();
  EXPECT_TRUE(AudioThreadsEnd()) << "paused";

  ResumeSound(true);
  EXPECT_TRUE(ChannelPlaying(MusicChannel));
  EXPECT_TRUE(EffectPlaying(kClockSlot));
  EXPECT_TRUE(AudioThreadRuns());
  ReleaseSound();
  EXPECT_TRUE(AudioThreadsEnd()) << "released";
}

// A resume right after a pause reopens the music while its last device may still be closing.
TEST_F(QuickClosingMixerTest, SoundMixerPlaysTheMusicAgainRightAfterAPause) {
  StartQuickClosingMixer();
  if (!SoundAvailable) GTEST_SKIP() << "SDL's dummy audio driver could not be opened";
  std::string name = "Autumn";
  LoadMusic(name);
  for (int round = 0; round < 3; ++round) {
    StartMusic();
    EXPECT_TRUE(ChannelPlaying(MusicChannel)) << "round " << round;
    PauseSound();
    EXPECT_FALSE(ChannelPlaying(MusicChannel)) << "round " << round;
  }
  ResumeSound(false);
  EXPECT_TRUE(ChannelPlaying(MusicChannel));
  ReleaseSound();
  EXPECT_TRUE(AudioThreadsEnd()) << "released";
}

}  // namespace
