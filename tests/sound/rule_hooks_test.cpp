// Tests of the effects that the rules ask for through the hooks: the looping time warning, and
// the effects that follow a restored tile set.
#include "sound/rule_hooks.h"

#include <gtest/gtest.h>

#include "game/game.h"
#include "platform/audio_recorder.h"
#include "platform/errors.h"
#include "sound/effects_music.h"
#include "tests/support/sound_fixture.h"

namespace {

TEST_F(SoundTest, SoundClockLoopsUntilStoppedThroughTheHooks) {
  StartWithEffects();
  ConnectSoundHooks();
  PlayEffect("Clack");
  // Nothing started the clock yet: asking for it and stopping it leave the other effect alone.
  EXPECT_FALSE(Hooks.EffectPlaying("Clock"));
  Hooks.StopEffect("Clock");
  EXPECT_TRUE(Sounding(2));

  PlayEffect("Clock");
  EXPECT_TRUE(Hooks.EffectPlaying("Clock"));
  EXPECT_TRUE(Rec->Channels.at(static_cast<std::size_t>(EffectChannels[kClockSlot])).Loop);
  Hooks.StopEffect("Clock");
  EXPECT_FALSE(Hooks.EffectPlaying("Clock"));
  EXPECT_TRUE(Sounding(2));
  EXPECT_THROW(PlayEffect("Whistle"), ERangeError);
}

TEST_F(SoundTest, SoundClockStartedByTheTimeBar) {
  StartWithEffects();
  ConnectSoundHooks();
  Game.BonusNormal = 1;  // timed
  Game.ScreenMode = ModePlaying;
  Game.ShownPercent = 20;
  Game.Deadline = Game.GameClock + 12000;  // 10 % of the two minutes
  TimeBarTick();
  EXPECT_TRUE(Sounding(kClockSlot));
  EXPECT_TRUE(EffectPlaying(kClockSlot));
}

TEST_F(SoundTest, SoundEffectSetFollowsARestoredTileSet) {
  WriteEffect("Jade", "Clack");
  StartWithEffects();
  Game.TileSetName = "Jade";
  Game.BoardName = "Plain";
  const int loads = Rec->SampleLoads;
  ReloadSoundAssets(false);  // a board alone keeps the effects
  EXPECT_EQ(SlotBytes(2), Wav("DefaultClack"));
  EXPECT_EQ(Rec->SampleLoads, loads);
  ReloadSoundAssets(true);
  EXPECT_EQ(SlotBytes(2), Wav("JadeClack"));
  EXPECT_EQ(Rec->SampleLoads, loads + 1);
}

}  // namespace
