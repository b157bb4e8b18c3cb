// The rules name effects by their file suffixes; the sound plays them by slot.
#include "sound/rule_hooks.h"

#include "game/game.h"
#include "sound/effects_music.h"

void InstallSoundHooks() {
  Hooks.PlayEffect = [](std::string_view effect) { PlayEffect(EffectSlot(effect)); };
  Hooks.StopEffect = [](std::string_view effect) { StopEffect(EffectSlot(effect)); };
  Hooks.EffectPlaying = [](std::string_view effect) { return EffectPlaying(EffectSlot(effect)); };
  // The effects' files are named after the tile set and the board, so they follow a new tile set;
  // a new board alone keeps them.
  Hooks.ReloadAssets = [pictures = Hooks.ReloadAssets](bool tileSet, bool board) {
    if (pictures) pictures(tileSet, board);
    if (tileSet) LoadEffectSet(Game.TileSetName, Game.BoardName);
  };
}
