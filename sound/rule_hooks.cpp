// The rules name effects by their file suffixes; the sound plays them by slot.
#include "sound/rule_hooks.h"

#include "game/game.h"
#include "sound/effects_music.h"

void ConnectSoundHooks() {
  Hooks.PlayEffect = [](std::string_view effect) { PlayEffect(EffectSlot(effect)); };
  Hooks.StopEffect = [](std::string_view effect) { StopEffect(EffectSlot(effect)); };
  Hooks.EffectPlaying = [](std::string_view effect) { return EffectPlaying(EffectSlot(effect)); };
}

void ReloadSoundAssets(bool tileSet) {
  if (tileSet) LoadEffectSet(Game.TileSetName, Game.BoardName);
}
